#include "shell/pdfform_dlg.h"

#include "framework/cfile.h"
#include "framework/exceptions.h"
#include "framework/os/osfile.h"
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
    if (!file.OpenWhenFree(path, CFile::modeRead | CFile::shareDenyNone, &error))
        return error.m_cause == CFileException::pathTooLong ? FileCheck::pathTooLong : FileCheck::missing;
    return file.GetLength() == 0 ? FileCheck::empty : FileCheck::found;
}

CString DataFileArgument() {
    CCommandLineInfo info;
    if (CWinApp* app = AfxGetApp()) app->ParseCommandLine(info);
    return info.m_strFileName;
}

}  // namespace

CPdfFormDlg::CPdfFormDlg(desktop::Desktop& desktop) : m_desktop(desktop) {}

void CPdfFormDlg::OnInitDialog(desktop::ProgressWindow& window) {
    try {
        FindDataFile(DataFileArgument(), window);
    } catch (const CException& e) {
        // A path the document refuses, or memory exhaustion: nothing may
        // be written or launched for this data file.
        m_bReady = FALSE;
        ReportFailure(e.GetErrorMessage());
    }
}

void CPdfFormDlg::FindDataFile(const CString& path, desktop::ProgressWindow& window) {
    switch (CheckFile(path)) {
        case FileCheck::missing: ReportMissingFile(IDS_DATA_FILE_NOT_FOUND, path); return;
        case FileCheck::pathTooLong: ReportMissingFile(IDS_PATH_TOO_LONG, path); return;
        case FileCheck::empty: ReportMissingFile(IDS_DATA_FILE_EMPTY, path); return;
        case FileCheck::found: break;
    }
    m_strDataFile = path;
    ReadDataFile();
    FindPdfForm(window);
}

void CPdfFormDlg::ReadDataFile() {
    m_doc.SetPathName(m_strDataFile, FALSE);
    m_doc.OpenDataFile();  // failures are reported by the document
    m_strXfdfFile = m_doc.m_strXfdfPath;
    m_strPdfFile = m_doc.m_strPdfPath;
}

// An empty form counts as found: the viewer tells what is wrong with it.
void CPdfFormDlg::FindPdfForm(desktop::ProgressWindow& window) {
    switch (CheckFile(m_strPdfFile)) {
        case FileCheck::missing: ReportMissingFile(IDS_PDF_FORM_NOT_FOUND, m_strPdfFile); return;
        case FileCheck::pathTooLong: ReportMissingFile(IDS_PATH_TOO_LONG, m_strPdfFile); return;
        case FileCheck::empty:
        case FileCheck::found: break;
    }
    if (!CheckXfdfTarget()) return;
    window.ShowPaths(m_strDataFile, m_strXfdfFile, m_strPdfFile);
}

// The XFDF file may not be the form or the data file, by any name or link:
// the save would put the XFDF in its place. The message names both.
bool CPdfFormDlg::CheckXfdfTarget() {
    const std::string xfdf = m_strXfdfFile.Str();
    unsigned messageId = 0;
    CString other;
    if (os::SameFile(xfdf, m_strDataFile.Str())) {
        messageId = IDS_XFDF_IS_DATA_FILE;
        other = m_strDataFile;
    } else if (os::SameFile(xfdf, m_strPdfFile.Str())) {
        messageId = IDS_XFDF_IS_PDF_FORM;
        other = m_strPdfFile;
    } else {
        return true;
    }
    ReportMissingFile(messageId, PrintableName(m_strXfdfFile) + "\r\n" + PrintableName(other));
    return false;
}

void CPdfFormDlg::ReportMissingFile(unsigned messageId, const CString& path) {
    const CString text = m_desktop.LoadText(messageId) + path;
    m_bReady = FALSE;
    AfxMessageBox(text, desktop::MessageIcon::error);
}
