// The content of a field's appearance stream: the marked text section that
// the filling writes, the default appearance it takes its font and colour
// from, and the form's own drawing around it.
#pragma once

#include "fill/appearance/appearance_layout.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pdfform {

// What a field's default appearance (/DA) says: "/Helv 10 Tf 0 g".
struct DefaultAppearance {
    std::string font;           // the font resource's name, without "/"; empty when none
    double size = 0;            // 0: as large as fits
    std::string color = "0 g";  // the colour operator with its operands
};
// Read with a PDF tokenizer, whatever the locale: the last "Tf" and the last
// colour operator count ("0 g/Helv 10 Tf" names /Helv).
DefaultAppearance ParseDefaultAppearance(std::string_view da);

// A default appearance of that font resource, with da's size and colour.
std::string WithFont(const DefaultAppearance& da, const std::string& font);

// A number as content streams write it, whatever the locale: at most two
// decimals, no trailing zeros ("12", "-0.5", "3.14").
std::string Number(double value);

// The text section "/Tx BMC ... EMC" drawing layout in the font named
// fontName with colour, each run's text written as encode gives it (a PDF
// string operand). The text is clipped to layout.clip.
std::string TextSection(const TextLayout& layout, const std::string& fontName, const std::string& color,
                        const std::function<std::string(const std::u32string&)>& encode);

// content with its text section (from "/Tx BMC" to its "EMC") replaced by
// section. Returns false, leaving out as it was, when content has none.
bool ReplaceTextSection(std::string_view content, std::string_view section, std::string& out);

// Does content draw text (a BT operator)?
bool DrawsText(std::string_view content);

// What a widget's look (/MK, /BS) asks to be drawn under its text.
struct WidgetLook {
    std::vector<double> background;  // 0 (none), 1 (grey), 3 (RGB) or 4 (CMYK) components
    std::vector<double> borderColor;
    double borderWidth = 1;
    char borderStyle = 'S';  // S solid, D dashed, B beveled, I inset, U underline
};

// The operator setting a colour of 1 (grey), 3 (RGB) or 4 (CMYK)
// components, for filling or stroking ("0 0 1 rg"); empty for other counts.
std::string ColorOperator(const std::vector<double>& components, bool stroke);

// The background and border of a widget of size width x height.
std::string BoxDrawing(const WidgetLook& look, double width, double height);

}  // namespace pdfform
