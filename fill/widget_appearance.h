// Drawing the widgets of text, combo and list box fields as they hold their
// values: the text between "/Tx BMC" and "EMC" is drawn anew in each
// widget's normal appearance; the form's own drawing around it (background,
// border) stays.
#pragma once

#include "fill/appearance_fonts.h"
#include "fill/appearance_stream.h"
#include "fill/form_inspect.h"

#include <qpdf/QPDF.hh>

#include <string>

namespace pdfform {

class AppearanceWriter {
public:
    explicit AppearanceWriter(QPDF& document);

    // Draws every widget of the field as it holds its value now. Returns the
    // characters that no font had, drawn as "?" (each once).
    std::u32string DrawField(const FormField& field, const FieldObjects& objects);

private:
    struct Shown;  // what a field shows
    Shown ShownBy(const FormField& field, QPDFObjectHandle holder) const;
    FontChoice FontFor(const Shown& shown, const DefaultAppearance& da, QPDFObjectHandle oldResources);
    TextLayout LayOut(const Shown& shown, const FontChoice& choice, const FieldBox& box,
                      const DefaultAppearance& da, int quadding) const;
    void DrawWidget(const Shown& shown, QPDFObjectHandle holder, QPDFObjectHandle widget,
                    std::u32string& missing);

    QPDF& document_;
    FontShelf fonts_;
    QPDFObjectHandle formFonts_;  // the form's font resources (/DR /Font)
};

}  // namespace pdfform
