#include "shell/winapp.h"

#include "framework/user_feedback.h"
#include "shell/command_line.h"
#include "shell/dialog.h"

namespace {

CWinApp* g_app = nullptr;

void InstallFrameworkHooks(os::Platform& platform) {
    SetFailureReporter([](const CString& message) {
        AfxMessageBox(message, os::MessageIcon::warning);
    });
    SetWaitCursorHooks({[&platform] { platform.BeginWaitCursor(); },
                        [&platform] { platform.RestoreWaitCursor(); },
                        [&platform] { platform.EndWaitCursor(); }});
}

void RemoveFrameworkHooks() {
    SetFailureReporter(nullptr);
    SetWaitCursorHooks({});
}

}  // namespace

void CCommandLineInfo::ParseParam(const CString& param, BOOL flag, BOOL /*last*/) {
    if (!flag && m_strFileName.IsEmpty()) m_strFileName = param;
}

CWinApp::CWinApp(os::Platform& platform) : m_platform(platform) {
    g_app = this;
    InstallFrameworkHooks(platform);
}

CWinApp::~CWinApp() {
    RemoveFrameworkHooks();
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
        m_platform.SlashStartsOption() ? OptionStyle::windows : OptionStyle::posix;
    const std::vector<CommandArgument> args = ClassifyArguments(m_platform.GetArguments(), style);
    for (std::size_t i = 0; i < args.size(); ++i)
        info.ParseParam(args[i].text, args[i].flag, i + 1 == args.size());
}

os::WindowHandle CWinApp::MainWindowHandle() const {
    return m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

void AfxMessageBox(const CString& text, os::MessageIcon icon) {
    CWinApp* app = AfxGetApp();
    if (app)
        app->Platform().MessageBox(app->MainWindowHandle(), text, icon);
    else
        ReportFailure(text);  // no application: standard error
}
