// Text and paths between Windows and the rest of the program. Windows
// speaks UTF-16; inside, text and paths are UTF-8 strings (or bytes of a
// code page), and files are opened through std::filesystem::path, which
// reaches the system in UTF-16 whatever the ANSI code page.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace os::win32 {

// The UTF-16 form of bytes of the code page codePage (an ANSI code page
// such as 1250, CP_ACP, or CP_UTF8), and back. Unpaired surrogates and
// malformed sequences become U+FFFD; characters the code page lacks become
// its default character. A text longer than an int counts is cut there.
std::wstring WideFromCodePage(std::string_view bytes, unsigned codePage);
std::string CodePageFromWide(std::wstring_view text, unsigned codePage);

// UTF-8 and the ANSI code page, the forms the program uses most.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view text);
std::wstring WideFromAnsi(std::string_view ansi);
std::string AnsiFromWide(std::wstring_view text);

// The UTF-16 form of a UTF-8 name, or an empty one (which names no file)
// when the bytes are no UTF-8: a name is never guessed at.
std::wstring WideFromStrictUtf8(std::string_view utf8);

// Bytes of the code page codePage as UTF-8.
std::string Utf8OfCodePage(std::string_view bytes, unsigned codePage);

// A path from its UTF-8 text, and the UTF-8 text of a path (with the
// path's own separators).
std::filesystem::path PathOfUtf8(std::string_view utf8);
std::string Utf8OfPath(const std::filesystem::path& path);

}  // namespace os::win32
