// The entry of pdfform.exe: the Windows back end runs the desktop program.
#include "platform/win32/win32_platform.h"
#include "shell/pdfform_app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    win32::Win32Platform platform(instance);
    return RunPdfForm(platform);
}
