// CPdfFormDlg: the progress window "PDF tiskopisy". Its initialization finds
// the data file named on the command line, has the form document read it
// and checks that the PDF form exists; ShowForm then writes the XFDF file
// and opens it in the PDF viewer.
#pragma once

#include "convert/xmldoc.h"
#include "framework/cstring.h"
#include "framework/types.h"
#include "platform/platform.h"
#include "shell/dialog.h"

class CPdfFormDlg : public CDialog {
public:
    // Loads the application icon. parent is not used: the dialog has none.
    explicit CPdfFormDlg(os::Platform& platform, CWnd* parent = nullptr);
    ~CPdfFormDlg() override = default;

    // Writes the XFDF file and opens it in the viewer, once, when the checks
    // of the initialization passed (m_bReady):
    //   1. the document's path becomes the XFDF path, and it is saved; when
    //      the save fails (the framework has said why), nothing is opened;
    //   2. the shell opens the XFDF file at the path the save wrote (the
    //      qualified path), shown maximized; done on success;
    //   3. else, when the registered PDF handler is Adobe Acrobat, its open
    //      command is run with that path in place of every "%1", under the
    //      wait cursor. When it starts nothing, the user is told why:
    //      message 151 when there is no command, 152 when the command or its
    //      key name is over a buffer's limit (before or after the
    //      substitution), 153 followed by the command line when the program
    //      could not be started;
    //   4. else message 148 with the error icon.
    // An XFDF path that the document refuses (it cannot be qualified, or has
    // 260 characters or more) is reported with the framework's message for
    // the file error; then nothing is written or launched.
    void ShowForm();

    // TRUE when the display name of the PDF class (the class named by the
    // default value of ".pdf") contains "Adobe Acrobat"; FALSE otherwise and
    // on every failure to read the registry.
    BOOL IsAcrobatPdfHandler();

    // Fills buffer (at least kRegValueLimit bytes) with the PDF class's open
    // command, the default value of "<class>\shell\open\command". Leaves it
    // empty when a step fails: a missing key or value, a value over the
    // limit, and a class name too long for the key name (over 240 bytes).
    void GetPdfOpenCommand(char* buffer);

    os::IconHandle m_hIcon;  // the application icon, resource 135
    CXmlDoc m_doc;           // reads the data file, writes the XFDF file
    // TRUE while the launch may still run: cleared by a failed check and
    // when the launch starts.
    BOOL m_bReady;
    // The data file path as the command line gave it, once it was found.
    CString m_strDataFile;  // hidden edit 1000
    // The document's XFDF and PDF paths as the data file gave them (on
    // Linux as the system names the files: UTF-8, and the form found with
    // its extension in another case); the launch opens m_strXfdfFile.
    CString m_strXfdfFile;  // hidden edit 1001
    CString m_strPdfFile;   // hidden edit 1002

protected:
    // The checks, in order; always TRUE: the icon and the wait text, then
    // the data file named on the command line must open for reading and not
    // be empty, is read by the document, and the PDF form it names must open
    // for reading; then the three paths go into the hidden edits. A failed
    // check clears m_bReady and then shows message 146 (data file) or 147
    // (PDF form), 149 for an empty data file, or 150 for a path of either
    // that is too long (260 characters or more once qualified), with the
    // path appended as it stands. A framework failure (a data file the
    // document cannot take) is shown with the framework's message and also
    // leaves the dialog not ready.
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Draws the icon centred in the minimized window; else the platform's
    // own painting.
    void OnPaint() override;
    os::IconHandle OnQueryDragIcon() override;

private:
    void FindDataFile(const CString& path);
    void ReadDataFile();
    void FindPdfForm();
    void ReportMissingFile(unsigned messageId, const CString& path);
    bool SaveXfdf();
    void RunPdfOpenCommand(const CString& file);
    bool StartPdfOpenCommand(const os::CommandLaunch& launch);
    void ReportLaunchFailure(unsigned messageId, const CString& detail = CString());
    long ReadPdfOpenCommand(char* buffer);
    long ReadDefaultValue(os::RegKey key, char* buffer);
};
