// The desktop's handlers of file types on Linux, through GIO: opening a
// file with the default application for its type, and what the default
// PDF application is called and how it is started.
#pragma once

#include "framework/cstring.h"
#include "platform/desktop.h"

#include <gio/gio.h>

#include <optional>
#include <string>

namespace gtkui {

// Opens file (which must exist) with the desktop's default application for
// kXfdfType, given explicitly: guessed from its content, an XFDF file would
// be plain XML. Waits until the launch itself has completed (not for the
// application). False when the file does not exist, no application is
// registered for the type, or the launch failed. context may be null.
bool OpenXfdfWithDefaultApplication(const CString& file, GAppLaunchContext* context);

// The display name of the default application for kPdfType; nullopt when
// there is none.
std::optional<std::string> DefaultPdfApplicationName();

// The Exec line of the default application for kPdfType as an open command
// template (see desktop_entry::ExecToOpenTemplate): missing when there is
// no such application, it is not a desktop entry, or its Exec line is not
// valid; too long when the template is longer than kLongestOpenCommand.
desktop::OpenCommandLookup DefaultPdfOpenCommand();

// Starts the open command template for file (an absolute path), never
// through a shell: the template is split into arguments with the quoting of
// desktop entries, "%1" and "%u" are replaced inside each argument (see
// desktop_entry::OpenCommandArguments), and the program (looked up on PATH)
// is started without waiting for it. Where a code stands inside a longer
// argument, a file whose path is not inert is given by its alias (see
// InertAliasOf). Returns whether it was started: false for an empty
// template, one the file cannot be put into safely, no alias, and a
// program that cannot be run.
bool StartOpenCommand(const CString& templ, const CString& file);

}  // namespace gtkui
