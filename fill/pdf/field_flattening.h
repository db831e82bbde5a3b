// Flattening a filled form: the appearances of its fields become part of
// the pages, and the form has no fields left, for printing and archiving.
#pragma once

#include <qpdf/QPDF.hh>

namespace pdfform {

// Draws every visible widget's normal appearance into its page's content
// and removes the widgets and the form dictionary (/AcroForm), and the
// structure tree's references to the widgets (/OBJR kids, and the parent
// tree's entries keyed by their /StructParent). Other
// annotations (comments, links) stay as they are. qpdf's exceptions pass
// through.
void FlattenFields(QPDF& document);

}  // namespace pdfform
