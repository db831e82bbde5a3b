/*
 * Keeps the one live application object in a file-scope pointer that AfxGetApp returns, sends
 * message boxes through that object's desktop or to the failure reporter when none is alive, and
 * hands the classified process arguments to a command-line receiver one by one.
 */
#include "shell/winapp.h"

#include "framework/user_feedback.h"
#include "shell/command_line.h"

namespace {

CWinApp* g_app = nullptr;

}  // namespace

void CCommandLineInfo::ParseParam(const CString& param, BOOL flag, BOOL /*last*/) {
    if (!flag && m_strFileName.IsEmpty()) m_strFileName = param;
}

CWinApp::CWinApp(desktop::Desktop& desktop) : m_desktop(desktop) {
    g_app = this;
    SetFailureReporter([](const CString& message) {
        AfxMessageBox(message, desktop::MessageIcon::warning);
    });
}

CWinApp::~CWinApp() {
    SetFailureReporter(nullptr);
    // Clears the pointer only if no later application has replaced it.
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

int CWinApp::Run() {
    InitInstance();
    return ExitInstance();
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    const OptionStyle style =
        m_desktop.SlashStartsOption() ? OptionStyle::windows : OptionStyle::posix;
    const std::vector<CommandArgument> args = ClassifyArguments(m_desktop.Arguments(), style);
    // last is TRUE only for the final argument, where i + 1 equals the count.
    for (std::size_t i = 0; i < args.size(); ++i)
        info.ParseParam(args[i].text, args[i].flag, i + 1 == args.size());
}

CWinApp* AfxGetApp() { return g_app; }

void AfxMessageBox(const CString& text, desktop::MessageIcon icon) {
    if (CWinApp* app = AfxGetApp())
        app->Desktop().ShowMessage(text, icon);
    else
        ReportFailure(text);  // no application: standard error
}
