// Windows and modeless dialogs of the application layer (see winapp.h):
// a dialog is created from a template by the platform, which calls back
// into it for its initialization and painting.
#pragma once

#include "framework/cstring.h"
#include "framework/types.h"
#include "platform/platform.h"

// A window of the platform, held by handle.
class CWnd {
public:
    explicit CWnd(os::Platform& platform) : m_platform(platform) {}
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    // Destroys the window when it still exists, and stops being the
    // application's main window.
    virtual ~CWnd();

    os::WindowHandle GetSafeHwnd() const { return m_hWnd; }
    void ShowWindow(int showCommand);
    // Destroys the window; when it is the application's main window, the
    // application's m_pMainWnd becomes null. FALSE when there was none.
    BOOL DestroyWindow();
    void SetIcon(os::IconHandle icon, BOOL bigIcon);
    void SetDlgItemText(int controlId, const CString& text);
    BOOL IsIconic();

protected:
    os::Platform& m_platform;
    os::WindowHandle m_hWnd = nullptr;

private:
    // Resets the application's m_pMainWnd when it is this window.
    void ForgetAsMainWindow();
};

// The direction and window of one data exchange.
class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
};

// Towards the controls (m_bSaveAndValidate FALSE): sets the text of control
// controlId to value. The other direction is not supported by the platform
// and leaves value as it is.
void DDX_Text(CDataExchange* pDX, int controlId, CString& value);

// A modeless dialog made from a dialog template of the platform.
class CDialog : public CWnd {
public:
    explicit CDialog(os::Platform& platform);

    // Creates the window from the template; OnInitDialog runs inside this
    // call. FALSE when the platform could not make the window.
    BOOL Create(unsigned templateId, CWnd* parent = nullptr);

    // Exchanges the members with the controls through DoDataExchange.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

protected:
    // The base transfers the members into the controls once (UpdateData
    // with FALSE) and returns TRUE.
    virtual BOOL OnInitDialog();
    // The base exchanges nothing.
    virtual void DoDataExchange(CDataExchange* pDX);
    // The base leaves painting to the platform's dialog painting.
    virtual void OnPaint();
    // The base returns no icon.
    virtual os::IconHandle OnQueryDragIcon();

private:
    // Routes the platform's calls to the dialog.
    class Events : public os::DialogEvents {
    public:
        explicit Events(CDialog& dialog) : m_dialog(dialog) {}
        BOOL OnInitDialog(os::WindowHandle self) override;
        void OnPaint() override { m_dialog.OnPaint(); }
        os::IconHandle OnQueryDragIcon() override { return m_dialog.OnQueryDragIcon(); }

    private:
        CDialog& m_dialog;
    };

    Events m_events{*this};
};
