// Signs of the everyday mistakes in a data file, which the conversion itself
// takes as they stand: lines ended by LF alone, text in another code page
// than the one the file is read in (UTF-16 without its byte order mark
// included), values of a UTF-8 file that are not XML text, and names in one
// line that a space in a folder's name splits in the wrong place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How much of a data file the checks look at: its beginning, so that they
// cost next to nothing on a large file.
inline constexpr std::size_t kCheckedBytes = 1024 * 1024;

// Checks start, the first bytes of a data file (the whole file when complete
// is true). Returns one English sentence for each mistake found, saying what
// to do about it; empty when nothing looks wrong. Values are named by field
// and line, at most kMostValueWarnings of them, then one line saying that
// there are more. The check of the names looks them up in the file system,
// relative names from the current folder, as the conversion does.
std::vector<std::string> CheckDataFile(std::string_view start, bool complete);

inline constexpr std::size_t kMostValueWarnings = 10;
