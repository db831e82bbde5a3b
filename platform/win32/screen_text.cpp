#include "platform/win32/screen_text.h"

#include "platform/win32/windows_api.h"

#include <climits>

namespace win32 {
namespace {

// Texts longer than an int counts cannot be converted in one call; the
// program never shows such a text, and shows it cut there.
int CountOf(std::size_t size) {
    return size > INT_MAX ? INT_MAX : static_cast<int>(size);
}

std::wstring WideFrom(UINT codePage, std::string_view text) {
    if (text.empty()) return {};
    const int count = CountOf(text.size());
    const int needed = ::MultiByteToWideChar(codePage, 0, text.data(), count, nullptr, 0);
    if (needed <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    ::MultiByteToWideChar(codePage, 0, text.data(), count, wide.data(), needed);
    return wide;
}

std::string BytesFrom(UINT codePage, std::wstring_view text) {
    if (text.empty()) return {};
    const int count = CountOf(text.size());
    const int needed =
        ::WideCharToMultiByte(codePage, 0, text.data(), count, nullptr, 0, nullptr, nullptr);
    if (needed <= 0) return {};
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    ::WideCharToMultiByte(codePage, 0, text.data(), count, bytes.data(), needed, nullptr, nullptr);
    return bytes;
}

}  // namespace

std::wstring WideFromAnsi(std::string_view text) {
    return WideFrom(CP_ACP, text);
}

std::string AnsiFromWide(std::wstring_view text) {
    return BytesFrom(CP_ACP, text);
}

std::wstring WideFromUtf8(std::string_view text) {
    return WideFrom(CP_UTF8, text);
}

std::string Utf8FromWide(std::wstring_view text) {
    return BytesFrom(CP_UTF8, text);
}

std::string ScreenText::Remember(std::wstring_view wide) {
    std::string ansi = AnsiFromWide(wide);
    if (!ansi.empty()) m_known.push_back({ansi, std::wstring(wide)});
    return ansi;
}

std::wstring ScreenText::ToWide(std::string_view text) const {
    const Known* best = nullptr;
    for (const Known& known : m_known) {
        const bool begins = text.substr(0, known.ansi.size()) == known.ansi;
        if (begins && (!best || known.ansi.size() > best->ansi.size())) best = &known;
    }
    if (!best) return WideFromAnsi(text);
    return best->wide + WideFromAnsi(text.substr(best->ansi.size()));
}

}  // namespace win32
