// The calls of pdfform-view.exe in WindowsSystemCalls (its message box is
// beside the others, in system_calls_windows.cpp): the wide calls, with
// UTF-8 texts and paths.
#include "platform/win32/system_calls_windows.h"

#include "framework/os/win32/handles.h"
#include "framework/os/win32/system_text.h"
#include "framework/os/win32/wide_text.h"

// after windows.h
#include <shellapi.h>
#include <shlobj.h>

namespace win32 {

using os::win32::Utf8FromWide;
using os::win32::WideFromUtf8;

// Asks twice. The call with no buffer gives the size including the terminating zero, and the
// second call gives the length without it. An unset variable yields 0 and an empty one 1, so both
// come back as nullopt. Example: an 8-character value gives size 9, then length 8, and the string
// is cut to 8.
std::optional<std::string> WindowsSystemCalls::EnvironmentVariable(const std::string& name) {
    const std::wstring wideName = WideFromUtf8(name);
    const DWORD size = ::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (size <= 1) return std::nullopt;
    std::wstring value(size, L'\0');
    const DWORD length = ::GetEnvironmentVariableW(wideName.c_str(), value.data(), size);
    // A length of size or more means the value grew between the two calls, and it is then treated
    // as absent.
    if (length == 0 || length >= size) return std::nullopt;
    value.resize(length);
    return Utf8FromWide(value);
}

std::optional<std::string> WindowsSystemCalls::LocalAppDataFolder() {
    os::win32::CoTaskMemory<wchar_t> known;
    if (FAILED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, known.Put())) || !known)
        return std::nullopt;
    return Utf8FromWide(known.Get());
}

// Uses the same two-call pattern as EnvironmentVariable. On any failure the argument comes back
// unchanged rather than empty.
std::string WindowsSystemCalls::FullPathName(const std::string& path) {
    const std::wstring wide = WideFromUtf8(path);
    const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    if (length == 0 || length >= size) return path;
    full.resize(length);
    return Utf8FromWide(full);
}

std::string WindowsSystemCalls::ProgramPath() { return Utf8FromWide(os::win32::ModulePath()); }

// Only a file or folder that is not found counts as missing. Any other failure of
// GetFileAttributesW, such as a denied access, gives false.
bool WindowsSystemCalls::FileIsMissing(const std::string& path) {
    if (::GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    const DWORD error = ::GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::string WindowsSystemCalls::Utf8OfAnsi(std::string_view bytes) { return Utf8FromWide(os::win32::WideFromAnsi(bytes)); }

bool WindowsSystemCalls::ShellExecuteExOpen(const std::string& file, int showCommand, unsigned long& error) {
    const std::wstring path = WideFromUtf8(file);
    SHELLEXECUTEINFOW launch{};
    launch.cbSize = sizeof launch;
    // NOASYNC makes the call finish the launch before it returns. FLAG_NO_UI keeps the system from
    // showing its own error boxes, so the report is left to the caller.
    launch.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    launch.lpVerb = L"open";
    launch.lpFile = path.c_str();
    launch.nShow = showCommand;
    if (::ShellExecuteExW(&launch)) return true;
    error = ::GetLastError();
    // A missing association is reported through hInstApp, so it replaces the last error with
    // ERROR_NO_ASSOCIATION, which callers can tell apart from other failures.
    if (reinterpret_cast<INT_PTR>(launch.hInstApp) == SE_ERR_NOASSOC) error = ERROR_NO_ASSOCIATION;
    return false;
}

std::string WindowsSystemCalls::ErrorText(unsigned long error) {
    return Utf8FromWide(os::win32::SystemErrorText(error));
}

}  // namespace win32
