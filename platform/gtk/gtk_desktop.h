// The desktop on Linux: GTK 3 for the progress window and the message
// boxes, GIO for the handlers of file types and the launch. Where GTK cannot
// open a display the program runs the same flow without a window and
// writes every message to standard error, prefixed with the program's name.
#pragma once

#include "platform/desktop.h"

#include <memory>

namespace gtkui {

// The desktop for the process whose arguments are argv. GTK takes none of
// the arguments: they are all the program's.
std::unique_ptr<desktop::Desktop> CreateGtkDesktop(int argc, char** argv);

}  // namespace gtkui
