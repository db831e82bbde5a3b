/*
 * Drives the Win32 progress dialog through SystemCalls: OnInitDialog records the window handle and
 * fills the dialog, then ShowPaths and painting act on it until Destroy clears it; ShowPaths,
 * OnPaint and Destroy do nothing while no handle is recorded.
 */
#include "platform/win32/progress_dialog.h"

#include "res/resource.h"

namespace win32 {

ProgressDialog::ProgressDialog(SystemCalls& calls, Icon icon, desktop::ProgressEvents& events)
    : m_calls(calls), m_icon(icon), m_events(events) {}

void ProgressDialog::Destroy() {
    if (!m_window) return;
    m_calls.DestroyWindow(m_window);
    // Cleared so that a second Destroy does not destroy the window twice.
    m_window = nullptr;
}

// The window is stored first since ShowPaths ignores calls without one; OnCreated runs last so the
// program's checks see a set-up dialog.
bool ProgressDialog::OnInitDialog(Window dialog) {
    m_window = dialog;
    ShowPaths(CString(), CString(), CString());
    m_calls.SetIcon(m_window, m_icon, true);
    m_calls.SetIcon(m_window, m_icon, false);
    m_calls.SetDlgItemText(m_window, IDC_WAIT_TEXT, m_calls.LoadString(IDS_WAIT_TEXT));
    m_events.OnCreated(*this);
    return true;
}

void ProgressDialog::ShowPaths(const CString& dataFile, const CString& xfdfFile,
                               const CString& pdfFile) {
    if (!m_window) return;
    m_calls.SetDlgItemText(m_window, IDC_DATA_FILE, dataFile);
    m_calls.SetDlgItemText(m_window, IDC_XFDF_FILE, xfdfFile);
    m_calls.SetDlgItemText(m_window, IDC_PDF_FILE, pdfFile);
}

void ProgressDialog::OnPaint() {
    if (!m_window) return;
    if (m_calls.IsIconic(m_window)) {
        PaintIcon();
        return;
    }
    // What the default window procedure does for a dialog: the background
    // is erased inside BeginPaint, the controls paint themselves.
    m_calls.EndPaint(m_window, m_calls.BeginPaint(m_window));
}

void ProgressDialog::PaintIcon() {
    const PaintDc dc = m_calls.BeginPaint(m_window);
    m_calls.SendIconEraseBackground(m_window, dc);
    int iconWidth = 0;
    int iconHeight = 0;
    m_calls.GetIconSize(iconWidth, iconHeight);
    const ClientRect rect = m_calls.GetClientRect(m_window);
    // Centred, rounding up: a 33-pixel-wide client and a 32-pixel icon give x = (33 - 32 + 1) / 2
    // = 1.
    const int x = (rect.right - rect.left - iconWidth + 1) / 2;
    const int y = (rect.bottom - rect.top - iconHeight + 1) / 2;
    m_calls.DrawIcon(dc, x, y, m_icon);
    m_calls.EndPaint(m_window, dc);
}

}  // namespace win32
