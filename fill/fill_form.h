// The filling of PDF forms: reads the values of an XFDF document, fills a
// copy of the form and writes it as a new PDF file whose fields carry their
// appearance, drawn in a font that has their letters, so that any PDF viewer
// and printer shows the values. No toolkit is needed; the programs run it in
// a worker process (see fill/process/isolated_fill.h).
#pragma once

#include "fill/fill_problem.h"
#include "fill/fill_error.h"
#include "fill/xfdf/xfdf_reader.h"

#include <string>
#include <vector>

namespace pdfform {

// The path of the PDF form that the XFDF file at xfdfPath names (see
// ResolveFormPath). Throws FillError noFormNamed when it names none.
std::string FormPathOf(const std::string& xfdfPath, const XfdfData& xfdf);

// How the copy is made.
struct FillOptions {
    // The fields' appearances become part of the pages and the copy has no
    // fields left (see FlattenFields in fill/pdf/field_flattening.h).
    bool flatten = false;
};

// Fills a copy of the form at formPath with values and writes it to outPath,
// which must not be the form. Returns the values that did not go in as they
// stand (fields the form lacks, values a field cannot take), in the order of
// values, then the fields shown with characters drawn as "?", then the
// values not shown whole (cutOff, or linesHidden for several lines); fields
// the values do not name are never reported. Throws FillError: formMissing,
// formUnreadable, formNotPdf (naming formPath) or outputFailed (naming
// outPath).
std::vector<FieldProblem> FillForm(const std::string& formPath, const std::vector<XfdfField>& values,
                                   const std::string& outPath, const FillOptions& options = {});

}  // namespace pdfform
