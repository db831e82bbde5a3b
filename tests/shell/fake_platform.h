// A recording fake of os::Platform: it plays the operating system for the
// shell from a few settings (arguments, string table, the shell's open, the
// registry) and writes down every call, in order, as one line of text.
#pragma once

#include "platform/platform.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class FakePlatform : public os::Platform {
public:
    // What the fake answers.
    std::vector<CString> arguments;
    bool slashStartsOption = false;
    std::map<unsigned, CString> strings;  // the Czech table by default
    long shellOpenResult = 2;             // a failure, as ShellExecute gives it
    bool commandStarts = true;            // what StartCommand answers
    // Keys under HKEY_CLASSES_ROOT by name; a key without a default value
    // maps to nullopt.
    std::map<std::string, std::optional<std::string>> registry;
    bool iconic = false;
    os::ClientRect clientRect{0, 0, 318, 58};

    // What the fake saw.
    struct Message {
        std::string text;
        os::MessageIcon icon;
        bool ownedByDialog;
    };
    std::vector<std::string> calls;
    std::vector<Message> messages;
    std::vector<os::CommandLaunch> launches;
    std::map<int, std::string> controls;  // the texts of the dialog's controls
    os::DialogEvents* events = nullptr;   // of the dialog being created
    int openKeys = 0;
    int waitCursorDepth = 0;

    FakePlatform();

    // The recorded calls whose line starts with prefix.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;

    void InitCommonControls() override;
    std::vector<CString> GetArguments() override { return arguments; }
    bool SlashStartsOption() const override { return slashStartsOption; }
    CString LoadString(unsigned id) override;
    os::IconHandle LoadIcon(unsigned id) override;
    os::WindowHandle CreateDialogFromTemplate(unsigned templateId, os::DialogEvents& dialogEvents) override;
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
    bool StartCommand(const os::CommandLaunch& launch, int showCommand) override;

    // Stand-ins for the handles.
    int window = 0;
    int icon = 0;
    int paintContext = 0;

private:
    void Record(std::string call) { calls.push_back(std::move(call)); }
    std::vector<std::string> m_keyNames;  // indexed by key handle - 1
    std::set<std::size_t> m_openHandles;
};
