// Text for a message box that must fit the screen. A box is as wide as its
// longest line, and a line breaks only at spaces, so a long path (a folder
// of 267 characters, say) would make it wider than the screen. Such a run
// of text is broken into lines after its folder separators, and one too
// long even for that is shortened in the middle ("C:\Users\…\tiskopis.PDF"),
// keeping its beginning and its file name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How wide a line of a box may be, in characters, and how many lines one
// run of text may take.
inline constexpr std::size_t kBoxLineWidth = 80;
inline constexpr std::size_t kBoxMostLinesOfARun = 5;

// text (UTF-8, lines ended by CR LF or LF) with every run of characters
// other than spaces and line breaks that is longer than lineWidth broken
// into lines of at most lineWidth characters: after a "\" or "/" where the
// line has one, else after lineWidth characters. A run that would take more
// than mostLines lines is first cut to lineWidth * mostLines characters,
// "…" in the middle. Inserted line breaks are CR LF; the rest stays as it is.
std::string FitForMessageBox(std::string_view text, std::size_t lineWidth = kBoxLineWidth,
                             std::size_t mostLines = kBoxMostLinesOfARun);
