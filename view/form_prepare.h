// Changes to the PDF form made with qpdf around poppler's filling.
//
// Poppler draws the appearance of a filled text field with a font that has
// every character of the value, embedding one when the field's own font
// lacks some (Helvetica has no "ř"); for choice fields it does not. So the
// filling first lets poppler fill a hidden probe text field with the text
// the choice fields will show, then gives the choice fields the font that
// poppler embedded for it, and removes the probe.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pdfform {

// The name of the probe field.
inline constexpr const char* kFontProbeField = "pdfform font probe";

struct PreparedForm {
    std::string pdf;
    std::vector<std::string> fontsBefore;  // the form's font resource names
};

// The form without its NeedAppearances flag, which would stop poppler from
// writing appearance streams. When probeAppearance is not empty, a hidden
// text field named kFontProbeField, with probeAppearance as its default
// appearance, is added on the first page. Throws ViewError formNotPdf.
PreparedForm PrepareForm(std::string_view pdf, const std::string& path,
                         const std::string& probeAppearance);

// Gives the fields named in fields the first font that was added to the
// form's font resources since fontsBefore (nothing changes when none was),
// and removes the probe field. Throws ViewError formNotPdf.
std::string AdoptProbeFont(std::string_view pdf, const std::string& path,
                           const std::vector<std::string>& fontsBefore,
                           const std::vector<std::string>& fields);

// The default appearance da with its font (the operand before "Tf")
// replaced by font; "/font 0 Tf " is put in front when da sets no font.
std::string ReplaceAppearanceFont(const std::string& da, const std::string& font);

}  // namespace pdfform
