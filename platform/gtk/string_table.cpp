#include "platform/gtk/string_table.h"

#include "res/resource.h"
#include "res/texts.h"

namespace gtkui {

CString LoadStringResource(unsigned id) {
    switch (id) {
    case IDS_WAIT_TEXT: return PDFFORM_TEXT_145;
    case IDS_DATA_FILE_NOT_FOUND: return PDFFORM_TEXT_146;
    case IDS_PDF_FORM_NOT_FOUND: return PDFFORM_TEXT_147;
    case IDS_ACROBAT_NOT_FOUND: return PDFFORM_TEXT_148;
    case IDS_DATA_FILE_EMPTY: return PDFFORM_TEXT_149;
    case IDS_PATH_TOO_LONG: return PDFFORM_TEXT_150;
    case IDS_ACROBAT_COMMAND_NOT_FOUND: return PDFFORM_TEXT_151;
    case IDS_ACROBAT_COMMAND_TOO_LONG: return PDFFORM_TEXT_152;
    case IDS_ACROBAT_NOT_STARTED: return PDFFORM_TEXT_153;
    default: return CString();
    }
}

CString DialogCaption() { return PDFFORM_TEXT_CAPTION; }

}  // namespace gtkui
