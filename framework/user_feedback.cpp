/*
 * Keeps the installed reporters and wait-cursor hooks in function-local statics, so each exists on
 * first use whatever the order of static initialisation. Each report or cursor call checks whether
 * a hook is set, and otherwise falls back.
 */
#include "framework/user_feedback.h"

#include <cstdio>

namespace {

FailureReporter& Reporter() {
    static FailureReporter reporter;
    return reporter;
}

WarningReporter& WarningReporterSlot() {
    static WarningReporter reporter;
    return reporter;
}

WaitCursorHooks& WaitHooks() {
    static WaitCursorHooks hooks;
    return hooks;
}

// An unset hook does nothing, which is how CWaitCursor behaves before the front end installs its
// hooks.
void Call(const std::function<void()>& hook) {
    if (hook) hook();
}

}  // namespace

void SetFailureReporter(FailureReporter reporter) {
    Reporter() = std::move(reporter);
}

void SetWarningReporter(WarningReporter reporter) {
    WarningReporterSlot() = std::move(reporter);
}

void SetWaitCursorHooks(WaitCursorHooks hooks) {
    WaitHooks() = std::move(hooks);
}

void ReportFailure(const CString& message) {
    if (Reporter()) {
        Reporter()(message);
        return;
    }
    // The message's bytes are written with its length, so an embedded zero byte does not cut the
    // message short.
    std::fwrite(message.GetString(), 1, static_cast<std::size_t>(message.GetLength()), stderr);
    std::fputc('\n', stderr);
}

void ReportWarning(const CString& message) {
    if (WarningReporterSlot()) {
        WarningReporterSlot()(message);
        return;
    }
    ReportFailure(message);
}

CWaitCursor::CWaitCursor() {
    Call(WaitHooks().begin);
}

CWaitCursor::~CWaitCursor() {
    try {
        Call(WaitHooks().end);
    } catch (...) {
        // Ending the wait cursor must not end the program.
    }
}

void CWaitCursor::Restore() {
    Call(WaitHooks().restore);
}
