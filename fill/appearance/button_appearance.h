// Drawing check boxes and radio buttons whose widgets lack the appearances
// of their states: the mark their look (/MK /CA) names, a ZapfDingbats
// character, in the colour and size of their default appearance, on their
// background and border (/MK /BG, /BC), as viewers draw them.
#pragma once

#include "fill/appearance/appearance_stream.h"
#include "fill/plan/form_inspect.h"

#include <qpdf/QPDF.hh>

#include <string>

namespace pdfform {

class ButtonAppearanceWriter {
public:
    explicit ButtonAppearanceWriter(QPDF& document);

    // Gives every widget of the button field the normal appearances it lacks:
    // its on state (where one is named: see OnStateOf, else fallbackOnState)
    // and Off. Widgets whose appearances are all there stay as they are.
    void DrawMissing(const FormField& field, const FieldObjects& objects, const std::string& fallbackOnState);

private:
    void DrawWidget(bool radio, QPDFObjectHandle holder, QPDFObjectHandle widget, const std::string& onState);
    QPDFObjectHandle Font();

    QPDF& document_;
    QPDFObjectHandle font_;  // ZapfDingbats, made once
};

// The content of a button's appearance of size width x height: the
// background and border of look (round for a radio button) and, when on,
// the mark (a ZapfDingbats character code) at fontSize (0: as large as
// fits) in colour, drawn with the font resource fontName.
struct ButtonDrawing {
    bool radio = false;
    char mark = '4';
    double fontSize = 0;
    std::string color = "0 g";
};
std::string ButtonContent(const ButtonDrawing& button, const WidgetLook& look, double width, double height,
                          bool on, const std::string& fontName);

}  // namespace pdfform
