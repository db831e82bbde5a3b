/*
 * Windows form of the process interface: arguments come from the wide command line as UTF-8,
 * standard input and output turn binary, error lines go to a console as UTF-16 or elsewhere in the
 * ANSI code page, and private paths take numbered folders under the temporary path.
 */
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
#include <string>

namespace {

bool g_inputClosed = false;

}  // namespace

std::vector<std::string> PrepareProcess(int /*argc*/, char** /*argv*/) {
    os::UseUtf8FileNames();
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    g_inputClosed = input == nullptr || input == INVALID_HANDLE_VALUE;
    // Binary mode keeps the C runtime from turning LF into CR LF or stopping at Ctrl+Z.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    int count = 0;
    const os::win32::LocalMemory<wchar_t*> list(::CommandLineToArgvW(::GetCommandLineW(), &count));
    std::vector<std::string> arguments;
    // Index 0 is the program name; a failed CommandLineToArgvW yields no arguments at all.
    for (int i = 1; list && i < count; ++i) arguments.push_back(os::win32::Utf8FromWide(list.Get()[i]));
    return arguments;
}

bool StandardInputIsClosed() {
    return g_inputClosed;
}

void PrintErrorLine(const std::string& text) {
    const std::wstring wide = os::win32::WideFromUtf8(text) + L"\n";
    HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle.
    if (error != nullptr && error != INVALID_HANDLE_VALUE && ::GetConsoleMode(error, &mode)) {
        DWORD written = 0;
        ::WriteConsoleW(error, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    const std::string ansi = os::win32::AnsiFromWide(wide);
    std::fwrite(ansi.data(), 1, ansi.size(), stderr);
    std::fflush(stderr);
}

// The folder inherits the permissions of the user's own folder for
// temporary files (under %LOCALAPPDATA%), which others cannot open.
std::string PrivateFilePath(const std::string& name) {
    wchar_t temp[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
    // A length above MAX_PATH is the size the path would need, so it did not fit.
    if (length == 0 || length > MAX_PATH) return {};
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::wstring folder = std::wstring(temp, length) + L"pdfform-" +
                                    std::to_wstring(::GetCurrentProcessId()) + L"-" +
                                    std::to_wstring(attempt);
        if (::CreateDirectoryW(folder.c_str(), nullptr))
            return os::win32::Utf8FromWide(folder) + "\\" + name;
        // An existing folder moves on to the next number, as in pdfform-4242-0 then
        // pdfform-4242-1; any other failure ends the search.
        if (::GetLastError() != ERROR_ALREADY_EXISTS) return {};
    }
    return {};
}
