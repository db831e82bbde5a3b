// The English words of the filling's failures and problems, as the programs
// write them on standard error.
#pragma once

#include "fill/fill_error.h"
#include "fill/fill_problem.h"

#include <cstdio>
#include <string>
#include <vector>

namespace pdfform {

// One English line: "FILE: what failed[ at line L, column C][: detail]".
std::string EnglishMessage(const FillError& error);

// The most problems that a message lists one by one.
inline constexpr std::size_t kMaxProblemsShown = 30;

// One English line per problem: "field "NAME": what is wrong", for the
// first kMaxProblemsShown, then "and N more values not filled in".
std::vector<std::string> EnglishProblems(const std::vector<FieldProblem>& problems);

// A name or value as a message shows it: at most 100 bytes (not cutting a
// UTF-8 character), then "…" when there was more.
std::string ShortenedForMessage(const std::string& text);

// Characters (UTF-8) as a message names them: each printable one between
// open and close with its code point, control characters by their code
// point alone: "\"日\" (U+65E5), U+0081".
std::string CharactersForMessage(const std::string& utf8, const char* open = "\"", const char* close = "\"");

// printf-style formatting into a string.
template <typename... Args>
std::string FormatText(const char* format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length <= 0) return {};
    std::string out(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, args...);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

}  // namespace pdfform
