// A small application layer of our own in the manner of the class library
// the program was designed on: the application object, its command-line
// parsing and its message boxes, all over os::Platform.
#pragma once

#include "framework/cstring.h"
#include "framework/types.h"
#include "platform/platform.h"

class CWnd;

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
    // the framework's failure reporter (a message box with the warning icon,
    // owned by the main window) and wait cursor (the platform's).
    explicit CWinApp(os::Platform& platform);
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

    // Hands every argument of the process to info, by the platform's rules.
    void ParseCommandLine(CCommandLineInfo& info);

    os::Platform& Platform() const { return m_platform; }
    // The main window's handle, or null when there is no main window or its
    // window does not exist.
    os::WindowHandle MainWindowHandle() const;

    // The main window; reset to null when its window is destroyed.
    CWnd* m_pMainWnd = nullptr;

private:
    os::Platform& m_platform;
};

// The application object that is alive, or null.
CWinApp* AfxGetApp();

// A modal message box with an OK button, owned by the application's main
// window, captioned with the program's name.
void AfxMessageBox(const CString& text, os::MessageIcon icon);
