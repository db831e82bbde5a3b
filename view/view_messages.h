// The words of pdfform-view's messages: Czech for the person at the desktop,
// English for standard error.
#pragma once

#include "view/fill_problem.h"
#include "view/view_error.h"

#include <string>
#include <vector>

namespace pdfform {

// The Czech message for a failure: its sentence, two CR LF pairs and the
// file's path, then (for malformed XML) the line and column.
std::string CzechMessage(const ViewError& error);

// One English line: "FILE: what failed[ at line L, column C][: detail]".
std::string EnglishMessage(const ViewError& error);

// The Czech message listing every problem, one line each; CR LF between
// lines. Empty when there are none.
std::string CzechProblems(const std::vector<FieldProblem>& problems);

// One English line per problem: "field "NAME": what is wrong".
std::vector<std::string> EnglishProblems(const std::vector<FieldProblem>& problems);

}  // namespace pdfform
