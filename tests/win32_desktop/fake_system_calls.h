// A recording fake of win32::SystemCalls: it plays Windows for the back end
// from a few settings (arguments, the string table, the shell's open, the
// registry of PDF files, WinExec) and writes down every call, in order, as
// one line of text.
#pragma once

#include "platform/win32/system_calls.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class FakeSystemCalls : public win32::SystemCalls {
public:
    // What the fake answers.
    std::vector<CString> arguments;
    std::map<unsigned, CString> strings;  // the Czech table by default
    long shellExecuteResult = 2;          // a failure: file not found
    unsigned winExecResult = 33;          // started
    // Keys under HKEY_CLASSES_ROOT by name; a key without a default value
    // maps to nullopt.
    std::map<std::string, std::optional<std::string>> registry;
    // The keys of the user's (HKEY_CURRENT_USER) and the machine's
    // (HKEY_LOCAL_MACHINE) registry, as "HKCU\\path" and "HKLM\\path" in
    // lower case, each with its text values by lower-case name ("": the
    // default value). HKEY_CLASSES_ROOT reads the user's classes, then the
    // machine's. A root in deniedRoots refuses every change (access denied);
    // failingKey, when set, refuses to be written (an error of its own).
    std::map<std::string, std::map<std::string, std::string>> keys;
    std::set<std::string> deniedRoots;  // "HKCU", "HKLM"
    std::string failingKey;
    bool iconic = false;
    bool dialogFails = false;              // CreateDialog gives no window
    std::function<void()> onCreateDialog;  // run at the end of CreateDialog
    win32::ClientRect clientRect{0, 0, 318, 58};
    // pdfform-view.exe's calls: the environment (by name), the shell's
    // known local application data folder, the current folder that
    // relative paths count from, the program's path, and the shell's open
    // (started, or the error it fails with).
    std::map<std::string, std::string> environment;
    std::optional<std::string> localAppData;
    std::string currentFolder = "C:\\Users\\jana";
    std::string programPath = "C:\\Program Files\\pdfform\\pdfform-view.exe";
    std::set<std::string> missingFiles;  // FileIsMissing says so of these
    bool shellExecuteExStarts = true;
    unsigned long shellExecuteExError = 0;

    // What the fake saw.
    struct Message {
        std::string text;
        win32::BoxIcon icon;
        bool ownedByDialog;
    };
    std::vector<std::string> calls;
    std::vector<Message> messages;
    std::vector<std::string> commandLines;  // given to WinExec
    std::map<int, std::string> controls;   // the texts of the dialog's controls
    win32::DialogMessages* dialog = nullptr;  // of the dialog made, until destroyed
    int openKeys = 0;
    int pumps = 0;  // calls of PumpMessages (not recorded: there are many)

    FakeSystemCalls();

    // The recorded calls whose line starts with prefix.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;
    // Whether the cursor now shown is the wait cursor.
    bool WaitCursorShown() const { return m_cursor == &m_waitCursor; }

    std::vector<CString> Arguments() override { return arguments; }
    void InitCommonControls() override;
    CString LoadString(unsigned id) override;
    win32::Icon LoadIcon(unsigned id) override;
    win32::Window CreateDialog(unsigned templateId, win32::DialogMessages& messages) override;
    void ShowWindow(win32::Window window, int showCommand) override;
    void UpdateWindow(win32::Window window) override;
    void DestroyWindow(win32::Window window) override;
    void PumpMessages() override { ++pumps; }
    void SetIcon(win32::Window window, win32::Icon icon, bool big) override;
    void SetDlgItemText(win32::Window window, int controlId, const CString& text) override;
    bool IsIconic(win32::Window window) override;
    win32::PaintDc BeginPaint(win32::Window window) override;
    void EndPaint(win32::Window window, win32::PaintDc dc) override;
    void SendIconEraseBackground(win32::Window window, win32::PaintDc dc) override;
    void GetIconSize(int& width, int& height) override;
    win32::ClientRect GetClientRect(win32::Window window) override;
    void DrawIcon(win32::PaintDc dc, int x, int y, win32::Icon icon) override;
    void MessageBox(win32::Window owner, const CString& text, win32::BoxIcon icon) override;
    win32::Cursor LoadWaitCursor() override;
    win32::Cursor SetCursor(win32::Cursor cursor) override;
    long ShellExecuteOpen(const CString& file, int showCommand) override;
    long RegOpenKey(const char* name, win32::RegKey& key) override;
    long RegQueryDefaultValue(win32::RegKey key, char* buffer, unsigned long& size) override;
    void RegCloseKey(win32::RegKey key) override;
    bool Mbsstr(const char* text, const char* sub) override;
    unsigned WinExec(const char* commandLine, int showCommand) override;
    std::optional<std::string> RegReadText(win32::RegRoot root, const std::string& key,
                                           const std::string& name) override;
    long RegWriteDefault(win32::RegRoot root, const std::string& key, const std::string& text) override;
    long RegDeleteDefault(win32::RegRoot root, const std::string& key, bool& empty) override;
    long RegDeleteKey(win32::RegRoot root, const std::string& key) override;
    long RegDeleteTree(win32::RegRoot root, const std::string& key) override;
    void NotifyAssociationsChanged() override;
    std::optional<std::string> EnvironmentVariable(const std::string& name) override;
    std::optional<std::string> LocalAppDataFolder() override;
    std::string FullPathName(const std::string& path) override;
    std::string ProgramPath() override { return programPath; }
    bool FileIsMissing(const std::string& path) override { return missingFiles.contains(path); }
    std::string Utf8OfAnsi(std::string_view bytes) override;
    bool ShellExecuteExOpen(const std::string& file, int showCommand, unsigned long& error) override;
    std::string ErrorText(unsigned long error) override;
    void MessageBoxToFront(const std::string& text, win32::BoxIcon icon) override;

    // The default value of a key of keys ("HKCU\\software\\classes\\.xfdf"),
    // or nothing when the key or its default value is missing.
    std::optional<std::string> DefaultOf(const std::string& fullKey) const;

    // Stand-ins for the handles.
    int window = 0;
    int icon = 0;
    int paintDc = 0;

private:
    void Record(std::string call) { calls.push_back(std::move(call)); }
    bool HasKeysBelow(const std::string& fullKey) const;
    std::string CursorName(win32::Cursor cursor) const;

    std::vector<std::string> m_keyNames;  // indexed by key handle - 1
    std::set<std::size_t> m_openHandles;
    int m_arrowCursor = 0;
    int m_waitCursor = 0;
    win32::Cursor m_cursor = &m_arrowCursor;
};
