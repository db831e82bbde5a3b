// Filling a PDF form with poppler, which draws the appearance of every field
// it fills and embeds fonts for characters the form's fonts lack.
#pragma once

#include "view/fill_plan.h"

#include <string>
#include <string_view>

namespace pdfform {

// The PDF after poppler has filled the field kFontProbeField with text.
// Throws ViewError formNotPdf (path names the form).
std::string FillProbeField(std::string_view pdf, const std::string& path, const std::string& text);

// Carries out plan.actions on the PDF and writes the result to outPath (to a
// new file beside it first, which then takes its place, so that a failure
// leaves no half-written file). Throws ViewError formNotPdf, or outputFailed
// naming outPath.
void FillAndSave(std::string_view pdf, const std::string& path, const FillPlan& plan,
                 const std::string& outPath);

}  // namespace pdfform
