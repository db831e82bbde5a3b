// A form's own embedded font: a simple font (/Subtype /TrueType, /Type1 or
// /MMType1) whose program the form holds (/FontDescriptor /FontFile,
// /FontFile2 or /FontFile3), read by FreeType (see font_program.h). A
// character is drawn with it only where every viewer draws it the same: the
// font's /Encoding gives it a code, the program a glyph for that code with a
// whole outline, and /Widths a width for the code (the program's own widths
// where the font has no /Widths). A TrueType font finds the glyph through
// the character map that viewers take for it (Windows Unicode for an
// ordinary font, by code for a symbolic one, else Mac Roman); a Type 1 or
// CFF font by the glyph's name.
#pragma once

#include "fill/appearance/appearance_fonts.h"

#include <qpdf/QPDFObjectHandle.hh>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace pdfform {

class FontProgram;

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

// The stream of the font's program, when the dictionary is a simple font
// with an embedded program and an /Encoding drawn with here (a base
// encoding's name, or a dictionary with /Differences); else null.
QPDFObjectHandle FormFontProgram(QPDFObjectHandle font);

// The font of that dictionary drawn with its program (FormFontProgram's
// stream, opened); null when it draws none of its codes.
std::shared_ptr<const EmbeddedFormFont> ReadEmbeddedFormFont(QPDFObjectHandle font, const FontProgram& program);

// Both steps at once; null also when the program cannot be used.
std::shared_ptr<const EmbeddedFormFont> ReadEmbeddedFormFont(QPDFObjectHandle font);

}  // namespace pdfform
