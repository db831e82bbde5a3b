/*
 * Runs a piece of work on a thread started by std::async while this thread handles the program's
 * messages, checking every kPollInterval whether the work has ended. Once delay has passed, a
 * ShownDialog is made: it loads the icon, creates the IDD_PDFFORM_DIALOG window and shows it, and
 * its WaitText puts the caller's text into IDC_WAIT_TEXT when the window reports it was created.
 * The dialog is released before the work's result is taken, so a thrown exception comes out only
 * after the window is gone.
 */
#include "platform/win32/work_progress.h"

#include "platform/win32/progress_dialog.h"
#include "res/resource.h"

#include <future>
#include <memory>
#include <system_error>

namespace win32 {

namespace {

// The window can appear up to one interval later than the delay, and messages are handled at least
// this often.
constexpr std::chrono::milliseconds kPollInterval{20};

// The dialog's own text replaces the wait text of pdfform's string table.
class WaitText : public desktop::ProgressEvents {
public:
    WaitText(SystemCalls& calls, const std::string& text) : m_calls(calls), m_text(text) {}
    void Attach(const ProgressDialog& dialog) { m_dialog = &dialog; }
    void OnCreated(desktop::ProgressWindow&) override {
        if (m_dialog && m_dialog->Handle())
            m_calls.SetDlgItemText(m_dialog->Handle(), IDC_WAIT_TEXT, m_text);
    }
    void OnShown() override {}

private:
    SystemCalls& m_calls;
    CString m_text;
    const ProgressDialog* m_dialog = nullptr;
};

// The dialog on the screen, destroyed on every path out.
class ShownDialog {
public:
    ShownDialog(SystemCalls& calls, const std::string& text)
        : m_events(calls, text), m_dialog(calls, calls.LoadIcon(IDR_MAINFRAME), m_events) {
        // Attached before CreateDialog so that OnCreated finds the dialog. Unattached, OnCreated
        // sets no text.
        m_events.Attach(m_dialog);
        calls.InitCommonControls();
        if (const Window window = calls.CreateDialog(IDD_PDFFORM_DIALOG, m_dialog)) {
            calls.ShowWindow(window, kShowNormal);
            calls.UpdateWindow(window);
        } else {
            // The ShownDialog still exists, so the loop does not try again and the work goes on
            // without a window.
            m_dialog.Forget();
        }
    }
    ~ShownDialog() { m_dialog.Destroy(); }
    ShownDialog(const ShownDialog&) = delete;
    ShownDialog& operator=(const ShownDialog&) = delete;

private:
    // Declared before m_dialog, which holds a reference to it: it is built first and destroyed
    // last.
    WaitText m_events;
    ProgressDialog m_dialog;
};

}  // namespace

void RunShowingProgress(SystemCalls& calls, const std::function<void()>& work,
                        const std::string& text, std::chrono::milliseconds delay) {
    std::future<void> done;
    try {
        // With std::launch::async, std::async throws std::system_error when no thread can be
        // started.
        done = std::async(std::launch::async, work);
    } catch (const std::system_error&) {
        work();  // no thread to be had: the work runs here, without the window
        return;
    }
    // With a delay of 500 ms, work that ends after 300 ms never shows the window.
    const auto showAt = std::chrono::steady_clock::now() + delay;
    std::unique_ptr<ShownDialog> dialog;
    while (done.wait_for(kPollInterval) != std::future_status::ready) {
        if (!dialog && std::chrono::steady_clock::now() >= showAt)
            dialog = std::make_unique<ShownDialog>(calls, text);
        calls.PumpMessages();
    }
    // The window goes before get() rethrows what the work threw.
    dialog.reset();
    done.get();
}

}  // namespace win32
