/*
 * Plays the desktop for the shell. It answers each question from its public settings and appends
 * one text line per task to calls. The constructor fills the string table and installs wait-cursor
 * hooks that record and count depth, and the destructor replaces those hooks. ShowProgressWindow
 * runs the shell's OnCreated and OnShown callbacks synchronously, one after the other. While they
 * run, m_windowUp is true, so ShowMessage can tell whether a message came above the window.
 */
#include "tests/shell/fake_desktop.h"

#include "framework/user_feedback.h"
#include "res/string_table.h"

#include <filesystem>

FakeDesktop::FakeDesktop() {
    // Assignment means a later entry with the same id wins; tests erase ids afterwards to make a
    // string missing.
    for (const ProgramText& entry : kProgramTexts) strings[entry.id] = entry.text;
    // The hooks are given in the order begin, restore, end. Begin adds one to waitCursorDepth, end
    // takes one away and restore leaves it alone, so a balanced run ends at 0.
    SetWaitCursorHooks({[this] {
                            Record("BeginWaitCursor");
                            ++waitCursorDepth;
                        },
                        [this] { Record("RestoreWaitCursor"); },
                        [this] {
                            Record("EndWaitCursor");
                            --waitCursorDepth;
                        }});
}

// The installed lambdas capture this, so they are replaced with empty hooks before the object goes
// away.
FakeDesktop::~FakeDesktop() { SetWaitCursorHooks({}); }

std::vector<std::string> FakeDesktop::CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    // rfind(prefix, 0) can only match at position 0, so this is a starts-with test; an empty
    // prefix matches every call.
    for (const std::string& call : calls)
        if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
}

CString FakeDesktop::LoadText(unsigned id) {
    const auto it = strings.find(id);
    // An id not in the table, such as an erased one, gives an empty CString rather than an error.
    return it == strings.end() ? CString() : it->second;
}

void FakeDesktop::ShowProgressWindow(desktop::ProgressEvents& events) {
    Record("ShowProgressWindow");
    m_windowUp = true;
    events.OnCreated(*this);
    Record("WindowShown");
    events.OnShown();
    m_windowUp = false;
    Record("WindowDestroyed");
}

void FakeDesktop::ShowPaths(const CString& dataFile, const CString& xfdfFile, const CString& pdfFile) {
    Record("ShowPaths " + dataFile.Str() + " " + xfdfFile.Str() + " " + pdfFile.Str());
    // Assigns the whole map, so hiddenFields stays empty in any run that never reaches ShowPaths.
    hiddenFields = {{IDC_DATA_FILE, dataFile.Str()}, {IDC_XFDF_FILE, xfdfFile.Str()}, {IDC_PDF_FILE, pdfFile.Str()}};
}

void FakeDesktop::ShowMessage(const CString& text, desktop::MessageIcon icon) {
    Record("ShowMessage " + text.Str());
    messages.push_back({text.Str(), icon, m_windowUp});
}

bool FakeDesktop::OpenWithHandler(const CString& file) {
    std::error_code error;
    // The error_code overload reports an unreadable path as false instead of throwing; the result
    // only decorates the recorded line, and the answer is always handlerOpens.
    const bool exists = std::filesystem::exists(file.Str(), error);
    Record("OpenWithHandler " + file.Str() + (exists ? " (file there)" : " (no file)"));
    return handlerOpens;
}

bool FakeDesktop::PdfHandlerNameContains(const char* name) {
    Record(std::string("PdfHandlerNameContains ") + name);
    // With no handler name the answer is false; otherwise the search is a case-sensitive substring
    // find.
    return pdfHandlerName && pdfHandlerName->find(name) != std::string::npos;
}

desktop::OpenCommandLookup FakeDesktop::FindPdfOpenCommand() {
    Record("FindPdfOpenCommand");
    return openCommand;
}

desktop::LaunchResult FakeDesktop::RunOpenCommand(const desktop::OpenCommand& command) {
    Record("RunOpenCommand " + command.line.Str());
    launches.push_back(command);
    return launchResult;
}
