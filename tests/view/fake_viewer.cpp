/*
 * Implements FakeViewer's recording methods. Each one appends a line naming the task to tasks, in
 * call order, then answers from the settings the test put in its public fields. ShowMessage and
 * Register also keep the whole message or command in messages and registrations, so a test can
 * check the order of tasks and their details separately.
 */
#include "tests/view/fake_viewer.h"

namespace {

const char* UsageName(viewer::Usage why) {
    switch (why) {
        case viewer::Usage::asked: return "asked";
        case viewer::Usage::wrongArguments: return "wrong arguments";
        case viewer::Usage::wrongRegistration: return "wrong registration";
    }
    // Reached only for a value outside the listed enumerators.
    return "";
}

const char* KindName(viewer::MessageKind kind) {
    switch (kind) {
        case viewer::MessageKind::error: return "error";
        case viewer::MessageKind::warning: return "warning";
        case viewer::MessageKind::information: return "information";
    }
    return "";
}

}  // namespace

bool FakeViewer::ShowUsage(viewer::Usage why, bool quiet) {
    // Usage::asked shown quietly records "usage asked quietly".
    tasks.push_back(std::string("usage ") + UsageName(why) + (quiet ? " quietly" : ""));
    return true;
}

bool FakeViewer::ShowVersion(const std::string& text) {
    tasks.push_back("version " + text);
    return true;
}

void FakeViewer::ShowMessage(viewer::MessageKind kind, const std::string& czech, const std::string& english) {
    tasks.push_back(std::string("message ") + KindName(kind));
    messages.push_back({kind, czech, english});
}

void FakeViewer::RunShowingProgress(const std::function<void()>& work, const std::string& text) {
    tasks.push_back("progress " + text);
    // The work runs at once, inside the call, so its effects are already there when the call
    // returns.
    work();
}

viewer::OpenResult FakeViewer::OpenPdf(const std::string& path) {
    tasks.push_back("open " + path);
    return openResult;
}

viewer::CacheHome FakeViewer::FindCacheHome() {
    tasks.push_back("cache home");
    return cacheHome;
}

viewer::XfdfArgument FakeViewer::XfdfPathOf(const std::string& argument) {
    tasks.push_back("xfdf " + argument);
    // Answers with the argument itself as the path and the tooLong setting.
    return {argument, tooLong};
}

viewer::RegistrationOutcome FakeViewer::Register(const viewer::RegistrationCommand& command) {
    tasks.push_back(command.unregister ? "unregister" : "register");
    registrations.push_back(command);
    return registrationOutcome;
}
