// The fonts that field appearances are drawn in. A standard font of the form
// (Helvetica, Times, Courier, not embedded) is used where its encoding has
// every character of the text: the encoding its dictionary names, or
// WinAnsiEncoding added to a copy of it where it names none. Otherwise the
// embedded font is used, added to the document once and shared by every
// appearance; characters it lacks are drawn as "?".
#pragma once

#include "fill/appearance_layout.h"
#include "fill/font_data.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <string>

namespace pdfform {

// A font chosen to draw one text.
class DrawingFont : public TextMeasure {
public:
    double Advance(char32_t c) const override;
    int Ascent() const override;
    int Descent() const override;

    // The font dictionary to put in the appearance's resources.
    QPDFObjectHandle Object() const { return object_; }
    bool IsEmbedded() const { return standard_ == nullptr; }

    // text as a string operand of this font (every character drawable).
    std::string Encode(const std::u32string& text) const;

private:
    friend class FontShelf;
    QPDFObjectHandle object_;
    const fontdata::StandardFont* standard_ = nullptr;  // null: the embedded font
    const fontdata::CodeValue* encoding_ = nullptr;     // a standard font's: character -> byte
    std::size_t encodingSize_ = 0;
};

// The text to draw and the font to draw it in.
struct FontChoice {
    DrawingFont font;
    std::u32string text;     // what was asked, with characters no font has as "?"
    std::u32string missing;  // those characters, each once, in order
};

class FontShelf {
public:
    explicit FontShelf(QPDF& document) : document_(document) {}

    // The font for text in an appearance whose default appearance names
    // formFont (null when it names none, or none that the form has).
    FontChoice Choose(QPDFObjectHandle formFont, const std::u32string& text);

private:
    QPDFObjectHandle EmbeddedFont();
    QPDFObjectHandle WithEncoding(QPDFObjectHandle formFont);

    QPDF& document_;
    QPDFObjectHandle embedded_;
    std::map<QPDFObjGen, QPDFObjectHandle> withEncoding_;
};

// The glyph of the embedded font for c; false when it has none.
bool EmbeddedGlyph(char32_t c, std::uint16_t& glyph);

// The standard font of that BaseFont name (without "/"), or nullptr.
const fontdata::StandardFont* FindStandardFont(const std::string& baseFont);

}  // namespace pdfform
