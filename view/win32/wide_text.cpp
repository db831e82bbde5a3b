/*
 * Converts text between UTF-16 and UTF-8 or an ANSI code page with the usual two calls of the
 * Windows converters. The first call, with no buffer, measures the result, and the second fills a
 * string of exactly that length. Empty input, and any input the converter rejects, yields an empty
 * string.
 */
#include "view/win32/wide_text.h"

#include "platform/win32/windows_api.h"

#include <algorithm>
#include <climits>

namespace pdfform::win32 {

namespace {

// MultiByteToWideChar over the whole text (which fits an int by the callers'
// sizes; longer texts are cut to INT_MAX bytes).
std::wstring ToWide(std::string_view bytes, UINT codePage) {
    // Zero-length input would make the converter fail, so it returns early.
    if (bytes.empty()) return {};
    const int length = static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX));
    const int size = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    // A failed measuring call, such as for an unknown code page, gives empty output.
    if (size <= 0) return {};
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), length, out.data(), size);
    return out;
}

}  // namespace

std::string Utf8(std::wstring_view text) {
    if (text.empty()) return {};
    const int length = static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring Wide(std::string_view utf8) { return ToWide(utf8, CP_UTF8); }

std::filesystem::path PathOfUtf8(std::string_view utf8) { return std::filesystem::path(Wide(utf8)); }

std::string Utf8OfPath(const std::filesystem::path& path) { return Utf8(path.native()); }

std::string Utf8OfCodePage(std::string_view bytes, unsigned codePage) {
    return Utf8(ToWide(bytes, codePage));
}

}  // namespace pdfform::win32
