// pdfform-view --register [--force] [--quiet] and --unregister [--quiet] on
// Linux: pdfform-view as the user's application for XFDF files, set through
// GIO in the user's mimeapps.list.
#pragma once

#include "platform/viewer.h"

namespace gtkui {

// The desktop entry that pdfform-view installs.
inline constexpr const char* kDesktopEntry = "pdfform-view.desktop";

// Runs the registration that command asks for:
//   --register:   makes pdfform-view the default for XFDF files in the
//                 user's mimeapps.list, unless GIO, in the current desktop's
//                 view (XDG_CURRENT_DESKTOP's lists, the user's and the
//                 system's mimeapps.list, the installed entries), gives
//                 another application as the default: that one stays
//                 (keptOther), unless command.force is set.
//   --unregister: removes from the user's mimeapps.list what --register
//                 writes there (pdfform-view.desktop as the default and as
//                 an added association for XFDF files), and nothing else
//                 but the groups of those that are left empty (a second
//                 --register leaves one so); the file, when nothing is left.
// Says what it did on standard output (nothing when quiet) and why it
// failed on standard error.
viewer::RegistrationOutcome RunRegistration(const viewer::RegistrationCommand& command);

}  // namespace gtkui
