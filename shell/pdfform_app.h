// CPdfFormApp: the desktop program's application object, and the entry
// that a desktop's main() calls.
#pragma once

#include "framework/types.h"
#include "platform/desktop.h"
#include "shell/winapp.h"

class CPdfFormApp : public CWinApp {
public:
    using CWinApp::CWinApp;

    // The whole job: the progress window, in whose making the checks of the
    // data file and the PDF form run, and once it is shown, ShowForm.
    // Returns FALSE: there is no message loop.
    BOOL InitInstance() override;
};

// Runs the desktop program on the desktop's back end and returns its exit
// status, which is always 0. A framework failure that would end the program
// is shown with the framework's message instead.
int RunPdfForm(desktop::Desktop& desktop);
