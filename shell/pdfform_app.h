// CPdfFormApp: the desktop program's application object, and the entry
// that a platform's main() calls.
#pragma once

#include "framework/types.h"
#include "platform/platform.h"
#include "shell/winapp.h"

class CPdfFormApp : public CWinApp {
public:
    using CWinApp::CWinApp;

    // The whole job, in this order: common controls, the base start-up, the
    // progress dialog as main window, created from template 102 (its checks
    // run here), shown, ShowForm, destroyed. Returns FALSE: there is no
    // message loop.
    BOOL InitInstance() override;
};

// Runs the desktop program on platform and returns its exit status, which
// is always 0. A framework failure that would end the program is shown
// with the framework's message instead.
int RunPdfForm(os::Platform& platform);
