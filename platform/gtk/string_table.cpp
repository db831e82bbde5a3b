/*
 * Looks program texts up by id, empty when unknown, and gives the dialog's caption.
 */
#include "platform/gtk/string_table.h"

#include "res/string_table.h"

namespace gtkui {

CString LoadStringResource(unsigned id) {
    const char* text = FindProgramText(id);
    return text ? CString(text) : CString();
}

CString DialogCaption() { return PDFFORM_TEXT_CAPTION; }

}  // namespace gtkui
