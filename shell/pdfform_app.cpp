#include "shell/pdfform_app.h"

#include "framework/exceptions.h"
#include "res/resource.h"
#include "shell/pdfform_dlg.h"

#include <new>

BOOL CPdfFormApp::InitInstance() {
    Platform().InitCommonControls();
    CWinApp::InitInstance();
    CPdfFormDlg dlg(Platform());
    m_pMainWnd = &dlg;
    dlg.Create(IDD_PDFFORM_DIALOG);
    dlg.ShowWindow(os::kShowNormal);
    dlg.ShowForm();
    dlg.DestroyWindow();
    return FALSE;
}

int RunPdfForm(os::Platform& platform) {
    CPdfFormApp app(platform);
    try {
        app.Run();
    } catch (const CException& e) {
        AfxMessageBox(e.GetErrorMessage(), os::MessageIcon::warning);
    } catch (const std::bad_alloc&) {
        AfxMessageBox(CMemoryException().GetErrorMessage(), os::MessageIcon::warning);
    }
    return 0;
}
