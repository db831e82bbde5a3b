/*
 * Puts pdfform-view.exe on the Windows desktop. ShowMessage echoes English text to standard error
 * and shows the Czech text in a message box. DesktopCalls hands out one shared SystemCalls object,
 * and OpenPdf launches a file through the shell, turning a failure into ViewerError with the
 * system's own error text.
 */
#include "view/win32/windows_front.h"

#include "view/viewer_error.h"

#include "framework/os/win32/system_text.h"
#include "framework/os/win32/wide_text.h"
#include "platform/win32/system_calls_windows.h"
#include "platform/win32/windows_api.h"
// after windows.h
#include <shellapi.h>

#include <cstdio>

namespace pdfform::win32 {

namespace {

// The system's own words for error, in UTF-8.
std::string SystemText(DWORD error) {
    // An error code with no system text still yields a readable message, e.g. "system error 1234".
    const std::wstring words = os::win32::SystemErrorText(error);
    return words.empty() ? "system error " + std::to_string(error) : os::win32::Utf8FromWide(words);
}

UINT IconStyle(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::error: return MB_ICONERROR;
        case BoxIcon::exclamation: return MB_ICONWARNING;
        case BoxIcon::information: return MB_ICONINFORMATION;
    }
    return MB_ICONERROR;
}

}  // namespace

::win32::SystemCalls& DesktopCalls() {
    // A function-local static: built on the first call and reused by every later one.
    static ::win32::WindowsSystemCalls calls(::GetModuleHandleW(nullptr),
                                             ::win32::WindowsSystemCalls::TextForm::utf8);
    return calls;
}

void ShowMessage(BoxIcon icon, const std::string& czech, const std::string& english) {
    std::fprintf(stderr, "pdfform-view: %s\n", english.c_str());
    // Flushed before the modal box, so the English line is out while the box waits.
    std::fflush(stderr);
    MessageBoxW(nullptr, os::win32::WideFromUtf8(czech).c_str(), L"pdfform-view",
                MB_OK | MB_SETFOREGROUND | IconStyle(icon));
}

void OpenPdf(const std::filesystem::path& path) {
    SHELLEXECUTEINFOW launch{};
    launch.cbSize = sizeof launch;
    // The program ends right after: the launch must be done when this returns.
    // No dialog of the shell's own: a missing viewer is told in Czech.
    launch.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    launch.lpVerb = L"open";
    launch.lpFile = path.c_str();
    launch.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&launch)) return;
    const DWORD error = GetLastError();
    // hInstApp holds an SE_ERR code on failure, and either it or the last error may report a
    // missing association, so both are checked.
    const auto result = reinterpret_cast<INT_PTR>(launch.hInstApp);
    const std::string name = os::win32::Utf8OfPath(path);
    if (error == ERROR_NO_ASSOCIATION || result == SE_ERR_NOASSOC)
        throw ViewerError(ViewerError::Kind::missing, name, SystemText(ERROR_NO_ASSOCIATION));
    throw ViewerError(ViewerError::Kind::failed, name, SystemText(error));
}

}  // namespace pdfform::win32
