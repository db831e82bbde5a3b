// pdfform-view --register [--force] [--quiet] and --unregister [--quiet]:
// pdfform-view as the user's application for XFDF files, set through GIO
// in the user's mimeapps.list.
#pragma once

namespace pdfform {

// The exit statuses of the registration.
inline constexpr int kRegistrationDone = 0;       // registered, or removed
inline constexpr int kRegistrationFailed = 1;     // could not be written or removed
inline constexpr int kRegistrationUsage = 2;      // the arguments are not a registration
inline constexpr int kRegistrationKeptOther = 3;  // another application keeps XFDF files

// Whether argv[1] is --register or --unregister.
bool IsRegistrationCommand(int argc, char** argv);

// Runs the registration that the arguments ask for; returns its exit status.
//   --register:   makes pdfform-view the default for XFDF files in the
//                 user's mimeapps.list, unless GIO, in the current desktop's
//                 view (XDG_CURRENT_DESKTOP's lists, the user's and the
//                 system's mimeapps.list, the installed entries), gives
//                 another application as the default: that one stays
//                 (status 3), unless --force is given.
//   --unregister: removes from the user's mimeapps.list what --register
//                 writes there (pdfform-view.desktop as the default and as
//                 an added association for XFDF files), and nothing else.
// Says what it did on standard output (nothing with --quiet) and why it
// failed on standard error; the usage on standard error.
int RunRegistration(int argc, char** argv);

}  // namespace pdfform
