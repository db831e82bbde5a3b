// The progress dialog on Windows, made from dialog IDD_PDFFORM_DIALOG: its
// initialization (the hidden fields, the icons, the wait text, then the
// program's checks), the painting of the minimized window, and its drag
// icon.
#pragma once

#include "platform/desktop.h"
#include "platform/win32/system_calls.h"

namespace win32 {

class ProgressDialog : public DialogMessages, public desktop::ProgressWindow {
public:
    // icon: the application icon (IDR_MAINFRAME), loaded by the caller.
    ProgressDialog(SystemCalls& calls, Icon icon, desktop::ProgressEvents& events);

    // The dialog's window once its initialization has begun; null before,
    // and after Destroy.
    Window Handle() const { return m_window; }
    // Destroys the window, when there is one.
    void Destroy();
    // Forgets a window whose creation failed: the system has destroyed it.
    void Forget() { m_window = nullptr; }

    // In this order: the hidden fields get their empty texts, the window
    // gets the icon (big, then small) and the wait text (IDS_WAIT_TEXT in
    // IDC_WAIT_TEXT), and the program's checks run (OnCreated).
    bool OnInitDialog(Window dialog) override;
    // The minimized window shows the icon centred; otherwise the dialog
    // paints as any dialog does.
    void OnPaint() override;
    Icon OnQueryDragIcon() override { return m_icon; }

    void ShowPaths(const CString& dataFile, const CString& xfdfFile, const CString& pdfFile) override;

private:
    void PaintIcon();

    SystemCalls& m_calls;
    Icon m_icon;
    desktop::ProgressEvents& m_events;
    Window m_window = nullptr;
};

}  // namespace win32
