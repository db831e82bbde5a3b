// A form's own embedded font: a simple TrueType font (/Subtype /TrueType)
// whose program the form holds (/FontDescriptor /FontFile2). A character is
// drawn with it only where every viewer draws it the same: the font's
// /Encoding gives it a code, the character map that viewers take for that
// font (Windows Unicode for an ordinary font, by code for a symbolic one,
// else Mac Roman) gives the code a glyph with an outline in the program, and
// /Widths a width for the code.
#pragma once

#include "fill/appearance/appearance_fonts.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace pdfform {

struct EmbeddedFormFont {
    std::shared_ptr<const ByteEncoding> encoding;
    std::array<bool, 256> drawable{};  // by code
    std::array<double, 256> widths{};  // by code, thousandths of the size
    std::array<int, 256> tops{};       // by code: the ink of the glyph
    std::array<int, 256> bottoms{};
    int ascent = 750;    // the ink of the plain letters and digits it has
    int descent = -250;  // (else the descriptor's Ascent and Descent)
    std::vector<fontdata::CodeValue> codes;  // character -> the lowest code that draws it, sorted


    // The code of c, when the font draws c; false when it does not.
    bool CodeOf(char32_t c, std::uint8_t& code) const;
};

// The font of that dictionary, when it is an embedded simple TrueType font
// with an /Encoding drawn with here (a base encoding's name, or a
// dictionary with /Differences) and a program that can be read; else null.
std::shared_ptr<const EmbeddedFormFont> ReadEmbeddedFormFont(QPDFObjectHandle font);

}  // namespace pdfform
