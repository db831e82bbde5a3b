// The entry of pdfform.exe: the Windows back end runs the desktop program.
#include "platform/win32/system_calls_windows.h"
#include "platform/win32/win32_desktop.h"
#include "shell/pdfform_app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    win32::WindowsSystemCalls calls(instance);
    win32::Win32Desktop desktop(calls);
    return RunPdfForm(desktop);
}
