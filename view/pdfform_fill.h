// pdfform_fill: showing the values of an XFDF file in its PDF form. Reads the
// XFDF file, fills a copy of the form and writes it as a new PDF file whose
// fields carry their appearance, drawn in a font that has their letters, so
// that any PDF viewer and printer shows the values. No toolkit is needed: pdfform-view puts a desktop around it,
// and pdfform-convert --pdf uses it from the command line.
#pragma once

#include "view/fill_problem.h"
#include "view/view_error.h"
#include "view/xfdf_reader.h"

#include <string>
#include <vector>

namespace pdfform {

// The path of the PDF form that the XFDF file at xfdfPath names (see
// ResolveFormPath). Throws ViewError noFormNamed when it names none.
std::string FormPathOf(const std::string& xfdfPath, const XfdfData& xfdf);

// Fills a copy of the form at formPath with values and writes it to outPath,
// which must not be the form. Returns the values that did not go in as they
// stand (fields the form lacks, values a field cannot take), in the order of
// values, then the fields shown with characters drawn as "?". Throws ViewError: formMissing, formUnreadable, formNotPdf (naming
// formPath) or outputFailed (naming outPath).
std::vector<FieldProblem> FillForm(const std::string& formPath, const std::vector<XfdfField>& values,
                                   const std::string& outPath);

}  // namespace pdfform
