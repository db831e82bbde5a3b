#include "shell/pdfform_dlg.h"

#include "framework/cfile.h"
#include "framework/exceptions.h"
#include "framework/user_feedback.h"
#include "res/resource.h"
#include "shell/winapp.h"

namespace {

// What the check of a file found.
enum class FileCheck { found, empty, missing, pathTooLong };

// Whether path can be opened for reading while others may read and write
// it, and whether it holds anything; the file is closed again at once. A
// path too long to be qualified is told apart from a missing file.
FileCheck CheckFile(const CString& path) {
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone, &error))
        return error.m_cause == CFileException::pathTooLong ? FileCheck::pathTooLong : FileCheck::missing;
    return file.GetLength() == 0 ? FileCheck::empty : FileCheck::found;
}

CString DataFileArgument() {
    CCommandLineInfo info;
    if (CWinApp* app = AfxGetApp()) app->ParseCommandLine(info);
    return info.m_strFileName;
}

}  // namespace

CPdfFormDlg::CPdfFormDlg(os::Platform& platform, CWnd* /*parent*/)
    : CDialog(platform),
      m_hIcon(platform.LoadIcon(IDR_MAINFRAME)),
      m_bReady(TRUE) {}

BOOL CPdfFormDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    SetDlgItemText(IDC_WAIT_TEXT, m_platform.LoadString(IDS_WAIT_TEXT));
    try {
        FindDataFile(DataFileArgument());
    } catch (const CException& e) {
        // A path the document refuses, or memory exhaustion: nothing may
        // be written or launched for this data file.
        m_bReady = FALSE;
        ReportFailure(e.GetErrorMessage());
    }
    return TRUE;
}

void CPdfFormDlg::FindDataFile(const CString& path) {
    switch (CheckFile(path)) {
        case FileCheck::missing: ReportMissingFile(IDS_DATA_FILE_NOT_FOUND, path); return;
        case FileCheck::pathTooLong: ReportMissingFile(IDS_PATH_TOO_LONG, path); return;
        case FileCheck::empty: ReportMissingFile(IDS_DATA_FILE_EMPTY, path); return;
        case FileCheck::found: break;
    }
    m_strDataFile = path;
    ReadDataFile();
    FindPdfForm();
}

void CPdfFormDlg::ReadDataFile() {
    m_doc.SetPathName(m_strDataFile, FALSE);
    m_doc.OpenDataFile();  // failures are reported by the document
    m_strXfdfFile = m_doc.m_strXfdfPath;
    m_strPdfFile = m_doc.m_strPdfPath;
}

// An empty form counts as found: the viewer tells what is wrong with it.
void CPdfFormDlg::FindPdfForm() {
    switch (CheckFile(m_strPdfFile)) {
        case FileCheck::missing: ReportMissingFile(IDS_PDF_FORM_NOT_FOUND, m_strPdfFile); return;
        case FileCheck::pathTooLong: ReportMissingFile(IDS_PATH_TOO_LONG, m_strPdfFile); return;
        case FileCheck::empty:
        case FileCheck::found: UpdateData(FALSE); return;
    }
}

void CPdfFormDlg::ReportMissingFile(unsigned messageId, const CString& path) {
    const CString text = m_platform.LoadString(messageId) + path;
    m_bReady = FALSE;
    AfxMessageBox(text, os::MessageIcon::error);
}

void CPdfFormDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_DATA_FILE, m_strDataFile);
    DDX_Text(pDX, IDC_XFDF_FILE, m_strXfdfFile);
    DDX_Text(pDX, IDC_PDF_FILE, m_strPdfFile);
}

void CPdfFormDlg::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    const os::PaintContext dc = m_platform.BeginPaint(m_hWnd);
    m_platform.SendIconEraseBackground(m_hWnd, dc);
    int iconWidth = 0;
    int iconHeight = 0;
    m_platform.GetIconSize(iconWidth, iconHeight);
    const os::ClientRect rect = m_platform.GetClientRect(m_hWnd);
    const int x = (rect.right - rect.left - iconWidth + 1) / 2;
    const int y = (rect.bottom - rect.top - iconHeight + 1) / 2;
    m_platform.DrawIcon(dc, x, y, m_hIcon);
    m_platform.EndPaint(m_hWnd, dc);
}

os::IconHandle CPdfFormDlg::OnQueryDragIcon() { return m_hIcon; }
