// SystemCalls on Windows: the system's own calls. Texts for the screen go
// through ScreenText, so that a Czech text of the resources reaches the
// window whole whatever the ANSI code page lacks.
#pragma once

#include "platform/win32/screen_text.h"
#include "platform/win32/system_calls.h"
#include "platform/win32/windows_api.h"

#include <map>
#include <string>

namespace win32 {

class WindowsSystemCalls : public SystemCalls {
public:
    // instance: the module whose resources are used (the program's own).
    // With texts of TextForm::utf8, every text and path (arguments, string
    // resources, registry values, the file to open, the command to run) is
    // UTF-8 and reaches the system through its wide calls, so that a name
    // the ANSI code page lacks stays whole; with TextForm::ansi they are
    // bytes of the ANSI code page.
    enum class TextForm { ansi, utf8 };
    explicit WindowsSystemCalls(HINSTANCE instance, TextForm texts = TextForm::ansi);

    std::vector<CString> Arguments() override;
    void InitCommonControls() override;
    CString LoadString(unsigned id) override;
    Icon LoadIcon(unsigned id) override;
    Window CreateDialog(unsigned templateId, DialogMessages& messages) override;
    void ShowWindow(Window window, int showCommand) override;
    void UpdateWindow(Window window) override;
    void DestroyWindow(Window window) override;
    void PumpMessages() override;
    void SetIcon(Window window, Icon icon, bool big) override;
    void SetDlgItemText(Window window, int controlId, const CString& text) override;
    bool IsIconic(Window window) override;
    PaintDc BeginPaint(Window window) override;
    void EndPaint(Window window, PaintDc dc) override;
    void SendIconEraseBackground(Window window, PaintDc dc) override;
    void GetIconSize(int& width, int& height) override;
    ClientRect GetClientRect(Window window) override;
    void DrawIcon(PaintDc dc, int x, int y, Icon icon) override;
    void MessageBox(Window owner, const CString& text, BoxIcon icon) override;
    Cursor LoadWaitCursor() override;
    Cursor SetCursor(Cursor cursor) override;
    long ShellExecuteOpen(const CString& file, int showCommand) override;
    long RegOpenKey(const char* name, RegKey& key) override;
    long RegQueryDefaultValue(RegKey key, char* buffer, unsigned long& size) override;
    void RegCloseKey(RegKey key) override;
    bool Mbsstr(const char* text, const char* sub) override;
    unsigned WinExec(const char* commandLine, int showCommand) override;
    std::optional<std::string> RegReadText(RegRoot root, const std::string& key,
                                           const std::string& name) override;
    long RegWriteDefault(RegRoot root, const std::string& key, const std::string& text) override;
    long RegDeleteDefault(RegRoot root, const std::string& key, bool& empty) override;
    long RegDeleteKey(RegRoot root, const std::string& key) override;
    long RegDeleteTree(RegRoot root, const std::string& key) override;
    void NotifyAssociationsChanged() override;
    std::optional<std::string> EnvironmentVariable(const std::string& name) override;
    std::optional<std::string> LocalAppDataFolder() override;
    std::string FullPathName(const std::string& path) override;
    std::string ProgramPath() override;
    bool FileIsMissing(const std::string& path) override;
    std::string Utf8OfAnsi(std::string_view bytes) override;
    bool ShellExecuteExOpen(const std::string& file, int showCommand, unsigned long& error) override;
    std::string ErrorText(unsigned long error) override;
    void MessageBoxToFront(const std::string& text, BoxIcon icon) override;

private:
    std::wstring ToWide(const CString& text) const;
    CString FromAnsi(const char* bytes, std::size_t count) const;

    HINSTANCE m_instance;
    bool m_utf8;
    std::wstring m_caption;  // the program's file name without its extension
    ScreenText m_texts;
    std::map<HDC, PAINTSTRUCT> m_paints;
};

// The program's file name without folder and extension ("pdfform").
std::wstring ProgramName();

}  // namespace win32
