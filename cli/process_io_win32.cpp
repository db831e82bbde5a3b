#include "cli/process_io.h"

#include "framework/os/osfile.h"
#include "framework/os/win32/handles.h"
#include "framework/os/win32/wide_text.h"
#include "framework/os/win32/windows_headers.h"
// after windows.h
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

std::vector<std::string> PrepareProcess(int /*argc*/, char** /*argv*/) {
    os::UseUtf8FileNames();
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    int count = 0;
    const os::win32::LocalMemory<wchar_t*> list(::CommandLineToArgvW(::GetCommandLineW(), &count));
    std::vector<std::string> arguments;
    for (int i = 1; list && i < count; ++i) arguments.push_back(os::win32::Utf8FromWide(list.Get()[i]));
    return arguments;
}

void PrintErrorLine(const std::string& text) {
    const std::wstring wide = os::win32::WideFromUtf8(text) + L"\n";
    HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (error != nullptr && error != INVALID_HANDLE_VALUE && ::GetConsoleMode(error, &mode)) {
        DWORD written = 0;
        ::WriteConsoleW(error, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    const std::string ansi = os::win32::AnsiFromWide(wide);
    std::fwrite(ansi.data(), 1, ansi.size(), stderr);
    std::fflush(stderr);
}
