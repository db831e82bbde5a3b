// The entry of pdfform.exe: the Windows back end runs the desktop program.
// Texts and paths are kept in UTF-8 and reach the system through its wide
// calls, so that the names a data file means (Czech folders, whatever the
// ANSI code page lacks) are the names of the files used.
#include "framework/os/osfile.h"
#include "platform/win32/system_calls_windows.h"
#include "platform/win32/win32_desktop.h"
#include "shell/pdfform_app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    os::UseUtf8FileNames();
    win32::WindowsSystemCalls calls(instance, win32::WindowsSystemCalls::TextForm::utf8);
    win32::Win32Desktop desktop(calls);
    return RunPdfForm(desktop);
}
