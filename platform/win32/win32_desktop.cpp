/*
 * Carries out the desktop tasks through SystemCalls: the progress dialog, message boxes owned by
 * it while it is up, the shell's open, the registry's PDF handler and WinExec of an open command.
 * ShowProgressWindow publishes the dialog in m_dialog through a DialogScope for as long as the
 * method runs, and ShowMessage takes that window as owner. The WaitCursor member is built from the
 * same calls, so the CWaitCursor in RunOpenCommand goes through them too.
 */
#include "platform/win32/win32_desktop.h"

#include "framework/os/osfile.h"
#include "framework/user_feedback.h"
#include "platform/win32/pdf_registry.h"
#include "platform/win32/progress_dialog.h"
#include "platform/win32/registry_value.h"
#include "res/resource.h"

#include <array>
#include <cstring>

namespace win32 {

namespace {

// ShellExecute's results up to this value are failures.
constexpr long kShellExecuteFailureMax = 32;
// WinExec's results up to this value are failures.
constexpr unsigned kWinExecFailureMax = 31;

// The progress dialog while it is up: known to the desktop (message boxes
// are owned by it) and destroyed on every path out.
class DialogScope {
public:
    DialogScope(ProgressDialog*& current, ProgressDialog& dialog) : m_current(current), m_dialog(dialog) {
        m_current = &dialog;
    }
    ~DialogScope() {
        m_dialog.Destroy();
        m_current = nullptr;
    }
    DialogScope(const DialogScope&) = delete;
    DialogScope& operator=(const DialogScope&) = delete;

private:
    ProgressDialog*& m_current;
    ProgressDialog& m_dialog;
};

}  // namespace

Win32Desktop::Win32Desktop(SystemCalls& calls) : m_calls(calls), m_waitCursor(calls) {}

void Win32Desktop::ShowProgressWindow(desktop::ProgressEvents& events) {
    m_calls.InitCommonControls();
    ProgressDialog dialog(m_calls, m_calls.LoadIcon(IDR_MAINFRAME), events);
    // Declared after dialog, so its destructor runs before the dialog's. Destroy and the clearing
    // of m_dialog therefore happen on every way out of the method.
    const DialogScope scope(m_dialog, dialog);
    if (const Window window = m_calls.CreateDialog(IDD_PDFFORM_DIALOG, dialog)) {
        m_calls.ShowWindow(window, kShowNormal);
        m_calls.UpdateWindow(window);
    } else {
        dialog.Forget();
    }
    events.OnShown();
}

void Win32Desktop::ShowMessage(const CString& text, desktop::MessageIcon icon) {
    const Window owner = m_dialog ? m_dialog->Handle() : nullptr;
    m_calls.MessageBox(owner, text,
                       icon == desktop::MessageIcon::error ? BoxIcon::error : BoxIcon::exclamation);
}

bool Win32Desktop::OpenWithHandler(const CString& file) {
    if (os::HoldsZeroByte(file.View())) return false;
    // ShellExecute reports success with a value above 32. Example: 33 counts as opened, while 32
    // or less counts as failed.
    return m_calls.ShellExecuteOpen(file, kShowMaximized) > kShellExecuteFailureMax;
}

bool Win32Desktop::PdfHandlerNameContains(const char* name) {
    return PdfRegistry(m_calls).DisplayNameContains(name);
}

desktop::OpenCommandLookup Win32Desktop::FindPdfOpenCommand() {
    using Result = desktop::OpenCommandLookup::Result;
    std::array<char, kCommandBufferSize> command{};
    const long read = PdfRegistry(m_calls).GetPdfOpenCommand(command.data());
    // Only success copies the zero-filled buffer into the result. kRegMoreData reports tooLong,
    // and every other code reports missing.
    if (read == kRegSuccess) return {Result::found, CString(command.data())};
    return {read == kRegMoreData ? Result::tooLong : Result::missing, CString()};
}

desktop::LaunchResult Win32Desktop::RunOpenCommand(const desktop::OpenCommand& command) {
    // Checked before the copy so that memcpy stays inside the fixed buffer.
    if (!FitsCommandBuffer(command.line)) return desktop::LaunchResult::tooLong;
    std::array<char, kCommandBufferSize> buffer{};
    std::memcpy(buffer.data(), command.line.GetString(), static_cast<std::size_t>(command.line.GetLength()));
    // When runnable is false, the wait cursor is still shown and ended, but the && keeps WinExec
    // from being called.
    const bool runnable = !command.file.Contains("\"") && !os::HoldsZeroByte(command.line.View());
    CWaitCursor wait;
    const bool started = runnable && m_calls.WinExec(buffer.data(), kShowDefault) > kWinExecFailureMax;
    wait.Restore();
    return started ? desktop::LaunchResult::started : desktop::LaunchResult::failed;
}

}  // namespace win32
