// Filling a PDF form held in memory with qpdf: the values go into the
// fields, every widget of a text, combo or list box field that changed is
// drawn anew, check boxes and radio buttons get the appearances they lack,
// and the form no longer asks viewers to draw its fields once every widget
// has an appearance.
#pragma once

#include "fill/fill_form.h"
#include "fill/fill_problem.h"
#include "fill/xfdf/xfdf_reader.h"

#include <string>
#include <string_view>
#include <vector>

namespace pdfform {

struct FilledPdf {
    std::string pdf;
    std::vector<FieldProblem> problems;  // as FillForm reports them
};

// Fills the form in `pdf` (path names it in errors). Throws FillError
// formNotPdf when it cannot be read.
FilledPdf FillPdf(std::string_view pdf, const std::string& path, const std::vector<XfdfField>& values,
                  const FillOptions& options = {});

}  // namespace pdfform
