/*
 * Asks Windows for the executable's path and for the text of an error code, each in UTF-16, giving
 * an empty string when the call fails.
 */
#include "framework/os/win32/system_text.h"

#include "framework/os/win32/handles.h"
#include "framework/os/win32/windows_headers.h"

namespace os::win32 {

std::wstring ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) return path.substr(0, length);
        // A result equal to the buffer's size means the path was cut, so the buffer doubles (260,
        // 520, 1040 characters) and the call repeats until the path fits.
        path.resize(path.size() * 2);
    }
}

std::wstring SystemErrorText(unsigned long error) {
    LocalMemory<wchar_t> text;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(text.Put()), 0, nullptr);
    std::wstring words = length > 0 && text ? std::wstring(text.Get(), length) : std::wstring();
    while (!words.empty() &&
           std::wstring_view(L" .\r\n").find(words.back()) != std::wstring_view::npos)
        words.pop_back();
    return words;
}

}  // namespace os::win32
