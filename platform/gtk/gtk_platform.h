// The desktop program's platform on Linux: GTK 3 for the window and the
// message boxes, GIO for file types and launching. Where GTK cannot open a
// display the program runs the same flow without a window and writes every
// message to standard error, prefixed with the program's name.
#pragma once

#include "platform/platform.h"

#include <memory>

namespace gtkui {

// The platform for the process whose arguments are argv. GTK takes none of
// the arguments: they are all the program's.
std::unique_ptr<os::Platform> CreateGtkPlatform(int argc, char** argv);

}  // namespace gtkui
