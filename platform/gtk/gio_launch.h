// Starting the viewer on Linux: the shell's open of an XFDF file with the
// desktop's application for its type, and the start of an open command.
#pragma once

#include "framework/cstring.h"
#include "platform/file_types.h"

#include <gio/gio.h>

namespace gtkui {

// Opens file with the desktop's default application for kXfdfType and
// waits until the launch itself has completed (not for the application).
// Returns a value over 32 on success; 2 when the file does not exist, 31
// when no application is registered for the type, 5 when the launch
// failed. context may be null.
long OpenXfdfWithDefaultApplication(const CString& file, GAppLaunchContext* context);

// Starts the open command template for file (an absolute path), never
// through a shell: the template is split into arguments with the quoting of
// desktop entries, "%1" and "%u" are replaced inside each argument (see
// desktop::OpenCommandArguments), and the program (looked up on PATH) is
// started without waiting for it. Returns whether it was started: false for
// an empty template, one the file cannot be put into safely, and a program
// that cannot be run.
bool StartOpenCommand(const CString& templ, const CString& file);

}  // namespace gtkui
