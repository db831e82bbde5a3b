// Paths of the filling are UTF-8 strings on every system; the standard
// library reads a plain string in the ANSI code page on Windows. PathOf
// takes the bytes as UTF-8 there, and as they are elsewhere.
#pragma once

#include <filesystem>
#include <string>

namespace pdfform {

inline std::filesystem::path PathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace pdfform
