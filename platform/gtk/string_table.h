// The string table of the desktop program on Linux.
#pragma once

#include "framework/cstring.h"

namespace gtkui {

// The text of string id (UTF-8), or an empty text when there is none.
CString LoadStringResource(unsigned id);
// The caption of dialog IDD_PDFFORM_DIALOG.
CString DialogCaption();

}  // namespace gtkui
