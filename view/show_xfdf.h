// pdfform-view's flow, written once for every desktop over the tasks of
// platform/viewer.h: the command line, the exit statuses, the folder of the
// filled copies, the fill, the messages about it and the viewer's launch.
#pragma once

#include "platform/viewer.h"

namespace pdfform {

// The exit statuses of pdfform-view.
inline constexpr int kViewOk = 0;         // shown, registered or removed; the usage or version shown
inline constexpr int kViewFailed = 1;     // nothing shown (the message said why), or not registered
inline constexpr int kViewUsage = 2;      // a command line the program does not take
inline constexpr int kViewKeptOther = 3;  // --register: another program keeps XFDF files

// Runs pdfform-view on the back end's arguments:
//   FILE.xfdf             fills a copy of the form that FILE.xfdf names, in
//                         the cache folder, and opens it in the PDF viewer;
//                         lists the values not filled in after the viewer
//                         has started
//   --help, -h (/?)       the usage; --version the version
//   --register, --unregister [--quiet] [--force] [--all-users] [--purge]
//                         the registration for XFDF files; the options
//                         may come in any order, each once (--force only with
//                         --register; --force and --all-users, and the "/"
//                         forms, where the back end takes them). --unregister
//                         also removes the user's listed copies, the list,
//                         and the folder when it is then empty; --purge (only
//                         with --unregister) every copy of the program's
//                         naming there too. Copies that stay make the status
//                         kViewFailed.
// A registration of the user's that points at a program no longer there
// is removed first, on every start.
// Returns the exit status.
int RunPdfformView(viewer::Viewer& viewer);

}  // namespace pdfform
