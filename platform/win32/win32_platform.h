// os::Platform on Windows: each operation is the Win32 call of the same
// name, or its direct equivalent. Paths and commands go to the system as
// bytes of the ANSI code page (the A functions); only text shown to a
// person is converted, to Unicode (see screen_text.h).
#pragma once

#include "platform/platform.h"
#include "platform/win32/screen_text.h"
#include "platform/win32/windows_api.h"

#include <map>
#include <string>
#include <vector>

namespace win32 {

class Win32Platform : public os::Platform {
public:
    // instance: the module whose resources are used (the program's own).
    explicit Win32Platform(HINSTANCE instance);

    void InitCommonControls() override;
    std::vector<CString> GetArguments() override;
    bool SlashStartsOption() const override { return true; }

    CString LoadString(unsigned id) override;
    os::IconHandle LoadIcon(unsigned id) override;

    os::WindowHandle CreateDialogFromTemplate(unsigned templateId,
                                              os::DialogEvents& events) override;
    void ShowWindow(os::WindowHandle window, int showCommand) override;
    void DestroyWindow(os::WindowHandle window) override;
    void SetIcon(os::WindowHandle window, os::IconHandle icon, BOOL bigIcon) override;
    void SetDlgItemText(os::WindowHandle window, int controlId, const CString& text) override;

    bool IsIconic(os::WindowHandle window) override;
    os::PaintContext BeginPaint(os::WindowHandle window) override;
    void EndPaint(os::WindowHandle window, os::PaintContext dc) override;
    void SendIconEraseBackground(os::WindowHandle window, os::PaintContext dc) override;
    void GetIconSize(int& width, int& height) override;
    os::ClientRect GetClientRect(os::WindowHandle window) override;
    void DrawIcon(os::PaintContext dc, int x, int y, os::IconHandle icon) override;
    void DefaultPaint(os::WindowHandle window) override;

    void MessageBox(os::WindowHandle owner, const CString& text, os::MessageIcon icon) override;

    void BeginWaitCursor() override;
    void RestoreWaitCursor() override;
    void EndWaitCursor() override;

    long ShellOpen(const CString& file, int showCommand) override;

    long RegOpenKey(const CString& subKey, os::RegKey& key) override;
    long RegQueryDefaultValue(os::RegKey key, char* buffer, unsigned long& size) override;
    void RegCloseKey(os::RegKey key) override;

    bool ContainsText(const char* text, const char* sub) override;

    // Runs the command line with WinExec, except when the file inserted into
    // it holds a double quote: no Windows file name does, and inside the
    // command such a quote would end the argument and let the rest of the
    // name add arguments of its own. Then nothing is started. True when
    // WinExec started the program.
    bool StartCommand(const os::CommandLaunch& launch, int showCommand) override;

private:
    HINSTANCE m_instance;
    std::wstring m_caption;  // the program's file name without its extension
    ScreenText m_texts;
    std::map<HDC, PAINTSTRUCT> m_paints;
    int m_waitCount = 0;
    HCURSOR m_cursorBeforeWait = nullptr;
};

// The program's file name without folder and extension ("pdfform").
std::wstring ProgramName();

}  // namespace win32
