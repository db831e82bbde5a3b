// pdfform-view's tasks on Linux (platform/viewer.h): GTK 3 for the message
// dialogs and the progress window where there is a display, GIO for the PDF
// viewer and the registration; the command line's answers on the standard
// streams.
#pragma once

#include "platform/viewer.h"

#include <memory>

namespace gtkui {

// Initialises GTK where there is a display (it takes its own options out of
// argv) and makes the back end on the arguments that are left.
std::unique_ptr<viewer::Viewer> CreateGtkViewer(int argc, char** argv);

}  // namespace gtkui
