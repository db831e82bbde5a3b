// A small application layer of our own in the manner of the class library
// the program was designed on: the application object, its command-line
// parsing and its message boxes, over the desktop interface.
#pragma once

#include "framework/cstring.h"
#include "framework/types.h"
#include "platform/desktop.h"

// Receives the arguments of the command line one by one.
class CCommandLineInfo {
public:
    virtual ~CCommandLineInfo() = default;
    // param is an option without its leading "-" or "/" when flag is TRUE,
    // else a plain argument; last is TRUE for the final argument. The first
    // plain argument that is not empty becomes m_strFileName; options and
    // further plain arguments change nothing.
    virtual void ParseParam(const CString& param, BOOL flag, BOOL last);

    CString m_strFileName;
};

class CWinApp {
public:
    // Becomes the application of AfxGetApp() for its lifetime; it installs
    // the framework's failure reporter: a message box with the warning icon.
    explicit CWinApp(desktop::Desktop& desktop);
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    // The application's start-up; TRUE would ask for a message loop, which
    // this layer does not have. The base does nothing and returns TRUE.
    virtual BOOL InitInstance();
    // The end of the application; returns the exit status, 0.
    virtual int ExitInstance();
    // Runs InitInstance, then ExitInstance; returns the exit status.
    int Run();

    // Hands every argument of the process to info, by the desktop's rules.
    void ParseCommandLine(CCommandLineInfo& info);

    desktop::Desktop& Desktop() const { return m_desktop; }

private:
    desktop::Desktop& m_desktop;
};

// The application object that is alive, or null.
CWinApp* AfxGetApp();

// A modal message box with an OK button, kept above the progress window,
// captioned with the program's name. Without an application object the text
// goes to standard error.
void AfxMessageBox(const CString& text, desktop::MessageIcon icon);
