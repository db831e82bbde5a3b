/*
 * CWnd forwards each call to the platform only while it holds a window handle. CDialog has the
 * platform build its window from a template and receives the platform's calls through Events.
 * Events stores the handle before the virtual OnInitDialog runs, so the text exchange made during
 * creation reaches the controls.
 */
#include "shell/dialog.h"

#include "shell/winapp.h"

// DestroyWindow forgets the main window only when a handle exists, so the second call also covers
// a window that had none.
CWnd::~CWnd() {
    DestroyWindow();
    ForgetAsMainWindow();
}

void CWnd::ForgetAsMainWindow() {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
}

void CWnd::ShowWindow(int showCommand) {
    if (m_hWnd) m_platform.ShowWindow(m_hWnd, showCommand);
}

BOOL CWnd::DestroyWindow() {
    // A second call finds no handle and returns FALSE.
    if (!m_hWnd) return FALSE;
    m_platform.DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    ForgetAsMainWindow();
    return TRUE;
}

void CWnd::SetIcon(os::IconHandle icon, BOOL bigIcon) {
    if (m_hWnd) m_platform.SetIcon(m_hWnd, icon, bigIcon);
}

void CWnd::SetDlgItemText(int controlId, const CString& text) {
    if (m_hWnd) m_platform.SetDlgItemText(m_hWnd, controlId, text);
}

BOOL CWnd::IsIconic() {
    return m_hWnd && m_platform.IsIconic(m_hWnd) ? TRUE : FALSE;
}

void DDX_Text(CDataExchange* pDX, int controlId, CString& value) {
    if (!pDX->m_bSaveAndValidate) pDX->m_pDlgWnd->SetDlgItemText(controlId, value);
}

CDialog::CDialog(os::Platform& platform) : CWnd(platform) {}

BOOL CDialog::Create(unsigned templateId, CWnd* /*parent*/) {
    // OnInitDialog has seen the handle already; the platform's answer wins.
    m_hWnd = m_platform.CreateDialogFromTemplate(templateId, m_events);
    return m_hWnd ? TRUE : FALSE;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange* /*pDX*/) {}

void CDialog::OnPaint() {
    if (m_hWnd) m_platform.DefaultPaint(m_hWnd);
}

os::IconHandle CDialog::OnQueryDragIcon() { return nullptr; }

BOOL CDialog::Events::OnInitDialog(os::WindowHandle self) {
    // Without this, the derived OnInitDialog's SetDlgItemText calls would be dropped by the
    // null-handle check.
    m_dialog.m_hWnd = self;
    return m_dialog.OnInitDialog();
}
