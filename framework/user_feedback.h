// What the framework needs from the front end: a way to tell the user of a
// failure or of a warning, and the wait cursor. The front end installs them
// once at start; until then failures go to standard error, warnings go
// where failures go, and the wait cursor does nothing.
#pragma once

#include "framework/cstring.h"

#include <functional>

// Shows one failure message (English, naming the file and what went wrong).
using FailureReporter = std::function<void(const CString& message)>;
// Tells the user of something that went wrong although the work was done
// (English, naming the file).
using WarningReporter = std::function<void(const CString& message)>;

struct WaitCursorHooks {
    std::function<void()> begin;    // show the wait cursor
    std::function<void()> restore;  // show it again after something changed it
    std::function<void()> end;      // restore the previous cursor
};

void SetFailureReporter(FailureReporter reporter);
void SetWarningReporter(WarningReporter reporter);
void SetWaitCursorHooks(WaitCursorHooks hooks);

// Sends message to the installed reporter.
void ReportFailure(const CString& message);
// Sends message to the installed warning reporter; without one, to
// ReportFailure.
void ReportWarning(const CString& message);

// The wait cursor for the lifetime of the object, ended on every path out.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();
};
