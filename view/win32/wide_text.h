// Text and paths between Windows and the rest of pdfform-view. Windows
// hands the program UTF-16; inside, text and paths are UTF-8 strings, and
// files are opened through std::filesystem::path, which reaches the system
// in UTF-16 whatever the ANSI code page.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace pdfform::win32 {

// UTF-16 to UTF-8 and back. Unpaired surrogates and malformed UTF-8 become
// U+FFFD.
std::string Utf8(std::wstring_view text);
std::wstring Wide(std::string_view utf8);

// A path from its UTF-8 text, and the UTF-8 text of a path (with the
// path's own separators).
std::filesystem::path PathOfUtf8(std::string_view utf8);
std::string Utf8OfPath(const std::filesystem::path& path);

// Bytes of the code page codePage (an ANSI code page such as 1250) as UTF-8.
std::string Utf8OfCodePage(std::string_view bytes, unsigned codePage);

}  // namespace pdfform::win32
