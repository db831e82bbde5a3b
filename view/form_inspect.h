// Reading a PDF form's fields (with qpdf).
#pragma once

#include "view/form_model.h"

#include <string>
#include <string_view>

namespace pdfform {

// The fields of the PDF in `pdf`; path names the file in errors. A PDF
// without a form gives a model without fields. Throws ViewError formNotPdf
// when the bytes are not a PDF that can be read.
FormModel InspectForm(std::string_view pdf, const std::string& path);

}  // namespace pdfform
