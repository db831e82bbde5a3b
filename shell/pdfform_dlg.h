// CPdfFormDlg: what the program does in its progress window "PDF
// tiskopisy". While the window is made, it finds the data file named on the
// command line, has the form document read it and checks that the PDF form
// exists; once the window is shown, ShowForm writes the XFDF file and opens
// it in the PDF viewer.
#pragma once

#include "convert/xmldoc.h"
#include "framework/cstring.h"
#include "framework/types.h"
#include "platform/desktop.h"

class CPdfFormDlg : public desktop::ProgressEvents {
public:
    explicit CPdfFormDlg(desktop::Desktop& desktop);

    // Writes the XFDF file and opens it in the viewer, once, when the checks
    // of the initialization passed (m_bReady):
    //   1. the document's path becomes the XFDF path, and it is saved; when
    //      the save fails (the framework has said why), nothing is opened;
    //   2. the desktop opens the XFDF file at the path the save wrote (the
    //      qualified path) with its handler, shown maximized; done on
    //      success;
    //   3. else, when the default PDF handler is Adobe Acrobat
    //      (IsAcrobatPdfHandler), its open command is run with that path in
    //      place of every "%1". When it starts nothing, the user is told
    //      why: IDS_ACROBAT_COMMAND_NOT_FOUND when there is no command,
    //      IDS_ACROBAT_COMMAND_TOO_LONG when the command is over its limit
    //      (before or after the substitution), IDS_ACROBAT_NOT_STARTED
    //      followed by the command line when the program could not be
    //      started;
    //   4. else IDS_ACROBAT_NOT_FOUND with the error icon.
    // An XFDF path that the document refuses (it cannot be qualified, or is
    // longer than the system's limit: 259 bytes on Windows) is reported with the framework's message for
    // the file error; then nothing is written or launched. A warning of the
    // save (a file saved whose folder could not be synced to the disk) is
    // shown with the warning icon after the launch, so that it holds up
    // neither the viewer nor the file, which is saved.
    void ShowForm();

    // TRUE when the display name of the default PDF handler contains
    // "Adobe Acrobat"; FALSE otherwise and when it cannot be read.
    BOOL IsAcrobatPdfHandler();

    CXmlDoc m_doc;  // reads the data file, writes the XFDF file
    // TRUE while the launch may still run: cleared by a failed check and
    // when the launch starts.
    BOOL m_bReady = TRUE;
    // The data file path as the command line gave it, once it was found.
    CString m_strDataFile;  // hidden field IDC_DATA_FILE
    // The document's XFDF and PDF paths as the data file gave them (on
    // Linux as the system names the files: UTF-8, and the form found with
    // its extension in another case).
    CString m_strXfdfFile;  // hidden field IDC_XFDF_FILE
    CString m_strPdfFile;   // hidden field IDC_PDF_FILE

protected:
    void OnCreated(desktop::ProgressWindow& window) override { OnInitDialog(window); }
    void OnShown() override { ShowForm(); }

    // The checks, in order: the data file named on the command line must
    // open for reading and not be empty, is read by the document, and the
    // PDF form it names must open for reading; then the three paths go into
    // the window's hidden fields. A failed check clears m_bReady and then
    // shows IDS_DATA_FILE_NOT_FOUND (data file) or IDS_PDF_FORM_NOT_FOUND
    // (PDF form), IDS_DATA_FILE_EMPTY for an empty data file, or
    // IDS_PATH_TOO_LONG for a path of either that is too long (over the
    // system's limit once qualified, or for the system), with the path appended as it
    // stands. Last, the XFDF file must not be the data file or the form (by
    // any name or link): IDS_XFDF_IS_DATA_FILE or IDS_XFDF_IS_PDF_FORM,
    // followed by the XFDF path and that file's path, one a line. A
    // framework failure (a data file the document cannot take) is shown with
    // the framework's message and also leaves the dialog not ready.
    void OnInitDialog(desktop::ProgressWindow& window);

private:
    void FindDataFile(const CString& path, desktop::ProgressWindow& window);
    void ReadDataFile();
    void FindPdfForm(desktop::ProgressWindow& window);
    bool CheckXfdfTarget();
    void ReportMissingFile(unsigned messageId, const CString& path);
    bool SaveAtXfdfPath();
    void OpenInViewer(const CString& xfdf);
    void RunPdfOpenCommand(const CString& file);
    void ReportLaunchFailure(unsigned messageId, const CString& detail = CString());

    desktop::Desktop& m_desktop;
};
