// A recording fake of desktop::Desktop: it plays the desktop for the shell
// from a few settings (arguments, texts, the handlers and what they do) and
// writes down every task asked of it, in order, as one line of text. Like
// every back end, it installs the framework's wait cursor, which it records
// too.
#pragma once

#include "platform/desktop.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class FakeDesktop : public desktop::Desktop, private desktop::ProgressWindow {
public:
    // What the fake answers.
    std::vector<CString> arguments;
    bool slashStartsOption = false;
    std::map<unsigned, CString> strings;  // the Czech table by default
    bool handlerOpens = false;            // what OpenWithHandler answers
    // The display name of the default PDF handler; nullopt: none.
    std::optional<std::string> pdfHandlerName;
    desktop::OpenCommandLookup openCommand;  // missing by default
    desktop::LaunchResult launchResult = desktop::LaunchResult::started;

    // What the fake saw.
    struct Message {
        std::string text;
        desktop::MessageIcon icon;
        bool aboveWindow;  // shown while the progress window was up
    };
    std::vector<std::string> calls;
    std::vector<Message> messages;
    std::vector<desktop::OpenCommand> launches;
    std::map<int, std::string> hiddenFields;  // by control id, once ShowPaths ran
    int waitCursorDepth = 0;

    FakeDesktop();
    ~FakeDesktop() override;

    // The recorded calls whose line starts with prefix.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const;

    std::vector<CString> Arguments() override { return arguments; }
    bool SlashStartsOption() const override { return slashStartsOption; }
    CString LoadText(unsigned id) override;
    // Records "ShowProgressWindow", runs OnCreated, records "WindowShown",
    // runs OnShown, records "WindowDestroyed".
    void ShowProgressWindow(desktop::ProgressEvents& events) override;
    void ShowMessage(const CString& text, desktop::MessageIcon icon) override;
    bool OpenWithHandler(const CString& file) override;
    bool PdfHandlerNameContains(const char* name) override;
    desktop::OpenCommandLookup FindPdfOpenCommand() override;
    desktop::LaunchResult RunOpenCommand(const desktop::OpenCommand& command) override;

private:
    void ShowPaths(const CString& dataFile, const CString& xfdfFile, const CString& pdfFile) override;
    void Record(std::string call) { calls.push_back(std::move(call)); }

    bool m_windowUp = false;
};
