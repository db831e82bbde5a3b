// The desktop on Windows: each task of desktop::Desktop done with the Win32
// calls the program has always made, in the same order, through
// SystemCalls (the system's in pdfform.exe, a recording fake in the tests).
#pragma once

#include "platform/desktop.h"
#include "platform/win32/system_calls.h"
#include "platform/win32/wait_cursor.h"

namespace win32 {

class ProgressDialog;

class Win32Desktop : public desktop::Desktop {
public:
    explicit Win32Desktop(SystemCalls& calls);

    std::vector<CString> Arguments() override { return m_calls.Arguments(); }
    bool SlashStartsOption() const override { return true; }
    CString LoadText(unsigned id) override { return m_calls.LoadString(id); }

    // InitCommonControls, the icon, CreateDialog (the initialization and the
    // program's checks run inside it), ShowWindow normal and UpdateWindow
    // (there is no message loop: the window is painted now), OnShown,
    // DestroyWindow. A window that could not be made is neither shown nor
    // destroyed; OnShown runs all the same.
    void ShowProgressWindow(desktop::ProgressEvents& events) override;
    // MessageBox owned by the progress dialog while it exists; the
    // framework's messages (warning) carry the exclamation icon.
    void ShowMessage(const CString& text, desktop::MessageIcon icon) override;
    // ShellExecute "open", maximized; a path holding a zero byte is not
    // asked for (the system would open the file its first part names).
    bool OpenWithHandler(const CString& file) override;
    // The registry's PDF class (see pdf_registry.h).
    bool PdfHandlerNameContains(const char* name) override;
    desktop::OpenCommandLookup FindPdfOpenCommand() override;
    // WinExec with SW_SHOWDEFAULT of the command line copied into the
    // 520-byte command buffer, under the wait cursor (restored after the
    // call and ended on every path out). Too long for the buffer: nothing
    // is run. A file holding a double quote is not run either: no Windows
    // file name does, and inside the command such a quote would end the
    // argument and let the rest of the name add arguments of its own.
    desktop::LaunchResult RunOpenCommand(const desktop::OpenCommand& command) override;

private:
    SystemCalls& m_calls;
    WaitCursor m_waitCursor;
    ProgressDialog* m_dialog = nullptr;  // while the progress window is up
};

}  // namespace win32
