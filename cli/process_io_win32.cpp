#include "cli/process_io.h"

#include "framework/os/osfile.h"
#include "framework/os/win32/windows_headers.h"
// after windows.h
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <climits>
#include <cstdio>

namespace {

std::string Utf8Of(const wchar_t* text) {
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string utf8(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back();  // the terminating zero
    return utf8;
}

std::wstring WideOf(const std::string& utf8) {
    if (utf8.empty() || utf8.size() > INT_MAX) return {};
    const int count = static_cast<int>(utf8.size());
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), count, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), count, wide.data(), size);
    return wide;
}

}  // namespace

std::vector<std::string> PrepareProcess(int /*argc*/, char** /*argv*/) {
    os::UseUtf8FileNames();
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    int count = 0;
    wchar_t** list = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; list && i < count; ++i) arguments.push_back(Utf8Of(list[i]));
    if (list) ::LocalFree(list);
    return arguments;
}

void PrintErrorLine(const std::string& text) {
    const std::wstring wide = WideOf(text) + L"\n";
    HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (error != nullptr && error != INVALID_HANDLE_VALUE && ::GetConsoleMode(error, &mode)) {
        DWORD written = 0;
        ::WriteConsoleW(error, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    const int count = static_cast<int>(wide.size());
    const int size = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), count, nullptr, 0, nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) ::WideCharToMultiByte(CP_ACP, 0, wide.data(), count, ansi.data(), size, nullptr, nullptr);
    std::fwrite(ansi.data(), 1, ansi.size(), stderr);
    std::fflush(stderr);
}
