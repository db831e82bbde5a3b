// Drawing the widgets of text, combo and list box fields as they hold their
// values: the text between "/Tx BMC" and "EMC" is drawn anew in each
// widget's normal appearance; the form's own drawing around it (background,
// border) stays.
#pragma once

#include "fill/appearance/appearance_fonts.h"
#include "fill/appearance/appearance_stream.h"
#include "fill/plan/form_inspect.h"

#include <qpdf/QPDF.hh>

#include <map>
#include <string>

namespace pdfform {

// What a widget's /MK and /BS (or /Border) ask to be drawn under its content.
WidgetLook LookOf(QPDFObjectHandle widget);

// The width of the border drawn along the widget's edge: none without a
// border colour.
double DrawnBorder(const WidgetLook& look);

// What the widgets of a field show of its value.
struct FieldDrawing {
    std::u32string missing;  // characters no font had, drawn as "?" (each once)
    bool cut = false;        // a widget shows only part of the value, even at the smallest size
    std::string text;        // the value as it was to be shown (UTF-8), when cut
    int hiddenLines = 0;     // of several lines: the most lines a widget leaves out
    std::string tooLarge;    // the form's font, when its program was too large to use
};

// A field drawn in the embedded font gets a default appearance (/DA) that
// names it, and the form's resources (/AcroForm /DR) hold it, so that a
// viewer that draws the field again keeps its letters. Fields drawn in the
// form's own fonts keep their default appearance.
class AppearanceWriter {
public:
    explicit AppearanceWriter(QPDF& document);

    // Draws every widget of the field as it holds its value now.
    FieldDrawing DrawField(const FormField& field, const FieldObjects& objects);

private:
    struct Shown;  // what a field shows
    Shown ShownBy(const FormField& field, QPDFObjectHandle holder) const;
    FontChoice FontFor(const Shown& shown, const DefaultAppearance& da, QPDFObjectHandle oldResources);
    TextLayout LayOut(const Shown& shown, const FontChoice& choice, const FieldBox& box,
                      const DefaultAppearance& da, int quadding) const;
    void DrawWidget(const Shown& shown, QPDFObjectHandle holder, QPDFObjectHandle widget, FieldDrawing& drawing);
    void NameEmbeddedFont(QPDFObjectHandle holder, QPDFObjectHandle widget, const DefaultAppearance& da,
                          QPDFObjectHandle font, const std::string& baseName);

    QPDF& document_;
    FontShelf fonts_;
    QPDFObjectHandle formFonts_;  // the form's font resources (/DR /Font)
    std::map<QPDFObjGen, std::string> formFontNames_;  // the embedded fonts' names there, once in
};

}  // namespace pdfform
