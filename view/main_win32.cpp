// pdfform-view.exe: shows the PDF form that an XFDF file names, filled with
// the file's values, in the user's PDF viewer (see show_xfdf.h). Paths come
// in as UTF-16 and are kept as UTF-8: the file layer takes them so,
// whatever the ANSI code page.
#include "fill/process/fill_worker.h"
#include "fill/process/isolated_fill.h"
#include "framework/os/osfile.h"
#include "platform/win32/system_calls_windows.h"
#include "platform/win32/win32_viewer.h"
#include "view/show_xfdf.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    os::UseUtf8FileNames();
    win32::WindowsSystemCalls calls(instance, win32::WindowsSystemCalls::TextForm::utf8);
    const std::vector<CString> arguments = calls.Arguments();
    if (arguments.size() == 1 && arguments[0].Str() == pdfform::kFillWorkerOption) {
        // The worker's request and reply travel as bytes, never as text with line ends changed.
        _setmode(_fileno(stdin), _O_BINARY);
        _setmode(_fileno(stdout), _O_BINARY);
        return pdfform::RunFillWorker();
    }
    win32::Win32Viewer viewer(calls);
    return pdfform::RunPdfformView(viewer);
}
