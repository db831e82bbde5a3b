/*
 * Converts between UTF-16 and bytes of a code page with the Windows conversion calls. Each
 * conversion first asks for the size the result needs, then converts into a string of exactly that
 * size. The named forms (UTF-8, ANSI, strict UTF-8, paths) only choose the code page or the flags
 * for these two routes.
 */
#include "framework/os/win32/wide_text.h"

#include "framework/os/win32/windows_headers.h"

#include <algorithm>
#include <climits>

namespace os::win32 {

namespace {

// The conversion calls take an int count, so a size above INT_MAX is cut to INT_MAX rather than
// wrapping to a negative count.
int CountOf(std::size_t size) {
    return static_cast<int>(std::min<std::size_t>(size, INT_MAX));
}

std::wstring ToWide(std::string_view bytes, UINT codePage, DWORD flags) {
    if (bytes.empty()) return {};
    const int length = CountOf(bytes.size());
    const int size = ::MultiByteToWideChar(codePage, flags, bytes.data(), length, nullptr, 0);
    // Zero means the conversion failed. With MB_ERR_INVALID_CHARS, one malformed UTF-8 byte fails
    // the whole text, so the result is empty.
    if (size <= 0) return {};
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(codePage, flags, bytes.data(), length, out.data(), size);
    return out;
}

}  // namespace

std::wstring WideFromCodePage(std::string_view bytes, unsigned codePage) {
    return ToWide(bytes, codePage, 0);
}

std::string CodePageFromWide(std::wstring_view text, unsigned codePage) {
    if (text.empty()) return {};
    const int length = CountOf(text.size());
    const int size =
        ::WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(codePage, 0, text.data(), length, out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring WideFromUtf8(std::string_view utf8) {
    return WideFromCodePage(utf8, CP_UTF8);
}

std::string Utf8FromWide(std::wstring_view text) {
    return CodePageFromWide(text, CP_UTF8);
}

std::wstring WideFromAnsi(std::string_view ansi) {
    return WideFromCodePage(ansi, CP_ACP);
}

std::string AnsiFromWide(std::wstring_view text) {
    return CodePageFromWide(text, CP_ACP);
}

std::wstring WideFromStrictUtf8(std::string_view utf8) {
    return ToWide(utf8, CP_UTF8, MB_ERR_INVALID_CHARS);
}

std::string Utf8OfCodePage(std::string_view bytes, unsigned codePage) {
    return Utf8FromWide(WideFromCodePage(bytes, codePage));
}

std::filesystem::path PathOfUtf8(std::string_view utf8) {
    return std::filesystem::path(WideFromUtf8(utf8));
}

std::string Utf8OfPath(const std::filesystem::path& path) {
    // On Windows, native() is already the UTF-16 form, so only the step to UTF-8 is needed.
    return Utf8FromWide(path.native());
}

}  // namespace os::win32
