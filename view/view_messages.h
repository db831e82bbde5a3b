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

// The most problems that a message lists one by one.
inline constexpr std::size_t kMaxProblemsShown = 30;

// The Czech message listing the problems, one line each (CR LF between
// lines): the first kMaxProblemsShown, then a line that counts the others.
// Empty when there are none. Names and values over 100 bytes are cut short
// with "…".
std::string CzechProblems(const std::vector<FieldProblem>& problems);

// One English line per problem: "field "NAME": what is wrong", for the
// first kMaxProblemsShown, then "and N more values not filled in".
std::vector<std::string> EnglishProblems(const std::vector<FieldProblem>& problems);

}  // namespace pdfform
