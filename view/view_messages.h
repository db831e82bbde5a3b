// The words of pdfform-view's messages: Czech for the person at the desktop,
// English for standard error (the filling's own English words are in
// fill/fill_messages.h).
#pragma once

#include "fill/fill_error.h"
#include "fill/fill_messages.h"
#include "fill/fill_problem.h"
#include "view/viewer_error.h"

#include <string>
#include <vector>

namespace pdfform {

// The Czech message for a failure: its sentence, two CR LF pairs and the
// file's path, then (for malformed XML) the line and column.
std::string CzechMessage(const FillError& error);
std::string CzechMessage(const ViewerError& error);

// One English line: "FILE: what failed[: detail]".
std::string EnglishMessage(const ViewerError& error);

// The Czech message listing the problems, one line each (CR LF between
// lines): the first kMaxProblemsShown, then a line that counts the others.
// Empty when there are none. Names and values over 100 bytes are cut short
// with "…".
std::string CzechProblems(const std::vector<FieldProblem>& problems);

}  // namespace pdfform
