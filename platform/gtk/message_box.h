// The program's message boxes on Linux: a modal GTK message dialog, or a
// line on standard error where there is no display.
#pragma once

#include "framework/cstring.h"
#include "platform/desktop.h"

#include <gtk/gtk.h>

#include <cstdio>

namespace gtkui {

// text with each CR LF pair (and any lone CR) as a plain line break.
CString PlainLineBreaks(const CString& text);

// A modal dialog with the text beside the icon (its long paths broken into
// lines, or cut in the middle, so that it fits the screen) and one OK
// button (also taken by Enter), captioned title, kept above owner (may be null); returns
// when it has been dismissed and is gone from the screen.
void ShowMessageDialog(GtkWindow* owner, const CString& title, const CString& text,
                       desktop::MessageIcon icon);

// Writes "<program>: <text>" and a line break to out, with plain line
// breaks in text.
void PrintMessage(std::FILE* out, const CString& program, const CString& text);

}  // namespace gtkui
