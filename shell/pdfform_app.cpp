/*
 * Builds the dialog and hands it to the desktop's progress window. Framework failures and
 * exhausted memory are turned into warning messages, and the exit status stays 0.
 */
#include "shell/pdfform_app.h"

#include "framework/exceptions.h"
#include "shell/pdfform_dlg.h"

#include <new>

BOOL CPdfFormApp::InitInstance() {
    CWinApp::InitInstance();
    // dlg is destroyed when InitInstance returns.
    CPdfFormDlg dlg(Desktop());
    Desktop().ShowProgressWindow(dlg);
    return FALSE;
}

int RunPdfForm(desktop::Desktop& desktop) {
    CPdfFormApp app(desktop);
    try {
        app.Run();
    } catch (const CException& e) {
        AfxMessageBox(e.GetErrorMessage(), desktop::MessageIcon::warning);
    } catch (const std::bad_alloc&) {
        // Exhausted memory is reported with the framework's memory message.
        AfxMessageBox(CMemoryException().GetErrorMessage(), desktop::MessageIcon::warning);
    }
    return 0;
}
