// The fonts that field appearances are drawn in. A standard font of the form
// (Helvetica, Times, Courier, not embedded) is used where its encoding has
// every character of the text: the encoding its dictionary names (a base
// encoding with the glyphs its /Differences put in), or WinAnsiEncoding
// added to a copy of it where it names none. A font embedded in the form
// (TrueType, Type 1, CFF, OpenType) is used where its encoding and its
// program draw every character (see embedded_form_font.h). Otherwise, for
// a standard font (or Arial, Times New Roman, Courier New not embedded),
// the Liberation face of its widths where it has every character, else
// DejaVu Sans: our own embedded fonts, each added to the document once and
// shared by every appearance; characters DejaVu lacks are drawn as "?". Each
// font program is decoded once, however many fields use it and whether its
// font dictionary is an object of its own or written inside another.
#pragma once

#include "fill/appearance/appearance_layout.h"
#include "fill/appearance/font_data.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pdfform {

struct EmbeddedFormFont;
class FontProgram;

// A single-byte encoding of a font: byte -> character (0: none), and the
// character -> byte table drawn with (sorted by character; the lowest byte
// of a character that several have).
struct ByteEncoding {
    std::array<char32_t, 256> chars{};
    std::vector<fontdata::CodeValue> bytes;
};

// The encoding of a simple font's /Encoding entry: a base encoding's name,
// or a dictionary of a base encoding (StandardEncoding when it names none)
// and /Differences. Null for what is not drawn with here (other names, CMaps).
std::shared_ptr<const ByteEncoding> EncodingOf(QPDFObjectHandle encoding);

// A font chosen to draw one text.
class DrawingFont : public TextMeasure {
public:
    double Advance(char32_t c) const override;
    int Ascent() const override;
    int Descent() const override;
    int Top(char32_t c) const override;
    int Bottom(char32_t c) const override;

    // The font dictionary to put in the appearance's resources.
    QPDFObjectHandle Object() const { return object_; }
    // Is it our own embedded font, not one of the form's?
    bool IsEmbedded() const { return sans_ != nullptr; }
    // Our embedded font's name in resources: "PdfformSans", "PdfformLiberationSans-Bold", ...
    std::string ResourceName() const { return sans_->resource; }

    // text as a string operand of this font (every character drawable).
    std::string Encode(const std::u32string& text) const;

private:
    friend class FontShelf;
    QPDFObjectHandle object_;
    const fontdata::StandardFont* standard_ = nullptr;  // a standard font of the form, or
    std::shared_ptr<const ByteEncoding> encoding_;      //   (and its encoding), or
    std::shared_ptr<const EmbeddedFormFont> formProgram_;  // a font embedded in the form, or
    const fontdata::SansFace* sans_ = nullptr;          // our embedded one
    // For a Liberation face, the standard font of its widths: its measures
    // count where it has the character, so that a value is sized as the
    // form's own font would size it.
    const fontdata::StandardFont* like_ = nullptr;
};

// The text to draw and the font to draw it in.
struct FontChoice {
    DrawingFont font;
    std::u32string text;     // what was asked, with characters no font has as "?"
    std::u32string missing;  // those characters, each once, in order
    std::string tooLarge;    // the form's font, by name, when its program was too large to use
};

class FontShelf {
public:
    explicit FontShelf(QPDF& document) : document_(document) {}

    // The font for text in an appearance whose default appearance names
    // formFont (null when it names none, or none that the form has). Where
    // formFont is a standard font (or Arial, Times New Roman, Courier New,
    // not embedded) that cannot draw the text, the Liberation face of its
    // widths draws it if it has every character; otherwise our embedded
    // font is DejaVu Sans, Bold where formFont is bold.
    FontChoice Choose(QPDFObjectHandle formFont, const std::u32string& text);

    // How many times a font program of the form was decoded.
    std::size_t ProgramsDecoded() const { return decoded_; }

private:
    // A form's font as read: null where it is not drawn with.
    struct FormFont {
        std::shared_ptr<const EmbeddedFormFont> font;
        bool tooLarge = false;  // its program is too large to use
    };
    QPDFObjectHandle EmbeddedFont(const fontdata::SansFace& face);
    QPDFObjectHandle WithEncoding(QPDFObjectHandle formFont);
    std::shared_ptr<const ByteEncoding> FontEncoding(QPDFObjectHandle formFont);
    FormFont FormProgram(QPDFObjectHandle formFont);
    bool ChooseStandard(QPDFObjectHandle formFont, FontChoice& choice);
    bool ChooseFormProgram(QPDFObjectHandle formFont, FontChoice& choice);

    QPDF& document_;
    std::map<const fontdata::SansFace*, QPDFObjectHandle> embedded_;
    std::map<QPDFObjGen, QPDFObjectHandle> withEncoding_;
    std::map<QPDFObjGen, std::shared_ptr<const ByteEncoding>> encodings_;
    FormFont ReadFormFont(QPDFObjectHandle formFont);
    std::shared_ptr<FontProgram> OpenProgram(QPDFObjectHandle stream, bool& tooLarge);
    // By object, and those written inside other objects one by one.
    std::map<QPDFObjGen, FormFont> formFonts_;
    std::vector<std::pair<QPDFObjectHandle, FormFont>> directFormFonts_;
    // The decoded programs kept for other font dictionaries that share
    // them, by stream, up to kKeptProgramBytes in all.
    static constexpr std::size_t kKeptProgramBytes = std::size_t{64} << 20;
    struct KeptProgram {
        std::shared_ptr<FontProgram> program;  // null: not usable
        bool tooLarge = false;
    };
    std::map<QPDFObjGen, KeptProgram> programs_;
    std::size_t keptBytes_ = 0;
    std::size_t decoded_ = 0;
};

// The character a glyph name stands for ("ccaron", "uni010D", "u010D"), or
// 0 when it is not one of the characters drawn here.
char32_t GlyphCharacter(const std::string& name);

// The glyph of the embedded font (face) for c; false when it has none.
bool EmbeddedGlyph(char32_t c, std::uint16_t& glyph, const fontdata::SansFace& face = fontdata::kSansFace);

// Is the form's font bold: by its name, its weight or its flags?
bool IsBoldFont(QPDFObjectHandle font);

// The Liberation face of the same widths as the form's font: for a
// standard font or Arial, Times New Roman or Courier New that the form does
// not embed; nullptr for other fonts.
const fontdata::SansFace* LiberationFaceOf(QPDFObjectHandle formFont);

// The standard font of that BaseFont name (without "/"), or nullptr.
const fontdata::StandardFont* FindStandardFont(const std::string& baseFont);

}  // namespace pdfform
