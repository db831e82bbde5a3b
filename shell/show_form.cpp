// The viewer launch of the progress dialog: ShowForm and the Acrobat test.
#include "shell/pdfform_dlg.h"

#include "framework/exceptions.h"
#include "framework/user_feedback.h"
#include "res/resource.h"
#include "shell/viewer_command.h"
#include "shell/winapp.h"

#include <vector>

namespace {

// The framework's warnings, kept from the start until Show (or the end).
class HeldWarnings {
public:
    HeldWarnings() {
        SetWarningReporter([this](const CString& message) { m_messages.push_back(message); });
    }
    ~HeldWarnings() { SetWarningReporter(nullptr); }
    HeldWarnings(const HeldWarnings&) = delete;
    HeldWarnings& operator=(const HeldWarnings&) = delete;

    void Show() {
        SetWarningReporter(nullptr);
        for (const CString& message : m_messages) AfxMessageBox(message, desktop::MessageIcon::warning);
        m_messages.clear();
    }

private:
    std::vector<CString> m_messages;
};

}  // namespace

void CPdfFormDlg::ShowForm() {
    if (!m_bReady) return;
    HeldWarnings warnings;
    const bool saved = SaveAtXfdfPath();
    m_bReady = FALSE;
    // A file that was not written is not opened: an old one at the path
    // would show another person's data.
    if (saved) OpenInViewer(m_doc.GetPathName());  // the path the save wrote
    warnings.Show();
}

void CPdfFormDlg::OpenInViewer(const CString& xfdf) {
    if (m_desktop.OpenWithHandler(xfdf)) return;
    if (IsAcrobatPdfHandler()) {
        RunPdfOpenCommand(xfdf);
        return;
    }
    AfxMessageBox(m_desktop.LoadText(IDS_ACROBAT_NOT_FOUND), desktop::MessageIcon::error);
}

BOOL CPdfFormDlg::IsAcrobatPdfHandler() {
    return m_desktop.PdfHandlerNameContains(kAcrobatName) ? TRUE : FALSE;
}

// False when nothing was written: after the framework's message when the
// document refuses the XFDF path, or after the document's own message when
// the save failed (the document then stays modified).
bool CPdfFormDlg::SaveAtXfdfPath() {
    try {
        m_doc.SetPathName(m_doc.m_strXfdfPath, FALSE);
    } catch (const CFileException& e) {
        ReportFailure(e.GetErrorMessage());
        return false;
    }
    m_doc.SaveXfdf();
    return !m_doc.IsModified();
}

void CPdfFormDlg::RunPdfOpenCommand(const CString& file) {
    using Lookup = desktop::OpenCommandLookup::Result;
    const desktop::OpenCommandLookup lookup = m_desktop.FindPdfOpenCommand();
    if (lookup.result == Lookup::tooLong) {
        ReportLaunchFailure(IDS_ACROBAT_COMMAND_TOO_LONG);
        return;
    }
    if (lookup.result == Lookup::missing || lookup.command.IsEmpty()) {
        ReportLaunchFailure(IDS_ACROBAT_COMMAND_NOT_FOUND);
        return;
    }
    const desktop::OpenCommand command{lookup.command, file, SubstituteFile(lookup.command, file)};
    switch (m_desktop.RunOpenCommand(command)) {
        case desktop::LaunchResult::started: return;
        case desktop::LaunchResult::tooLong: ReportLaunchFailure(IDS_ACROBAT_COMMAND_TOO_LONG); return;
        case desktop::LaunchResult::failed: ReportLaunchFailure(IDS_ACROBAT_NOT_STARTED, command.line); return;
    }
}

void CPdfFormDlg::ReportLaunchFailure(unsigned messageId, const CString& detail) {
    AfxMessageBox(m_desktop.LoadText(messageId) + detail, desktop::MessageIcon::error);
}
