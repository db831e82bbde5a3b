/*
 * Chooses, measures and encodes the fonts that field appearances are drawn in. FontShelf::Choose
 * keeps a non-embedded Type1 standard font of the form when its encoding and width table cover the
 * text. Otherwise it uses the embedded font, which is built once per FontShelf and shared. The
 * chosen DrawingFont gives the widths and heights for layout and turns text into a string operand
 * for the content stream.
 */
#include "fill/appearance_fonts.h"

#include "fill/qpdf_form.h"

#include <algorithm>
#include <cstdio>

namespace pdfform {

namespace {

using fontdata::CodeValue;

// The subset prefix and name of the embedded font in the PDF.
constexpr const char* kEmbeddedName = "/PDFFRM+DejaVuSans";

// Binary search for code, so the table must be sorted by code in ascending order, as lower_bound
// requires. Returns null when the code is absent.
const CodeValue* Lookup(const CodeValue* table, std::size_t count, char32_t code) {
    const CodeValue* end = table + count;
    const CodeValue* found =
        std::lower_bound(table, end, code, [](const CodeValue& entry, char32_t c) { return entry.code < c; });
    return found != end && found->code == code ? found : nullptr;
}

// The encoding a standard font is drawn in, from its /Encoding entry.
// Returns false for encodings not drawn with here (glyph differences, other
// base encodings); *added is set when the font names none.
bool EncodingOf(QPDFObjectHandle font, const CodeValue*& table, std::size_t& count, bool& added) {
    QPDFObjectHandle encoding = Entry(font, {"/Encoding"});
    added = encoding.isNull();
    // An encoding dictionary is accepted only without a non-empty /Differences array. Its
    // /BaseEncoding then decides, or StandardEncoding when it has none. StandardEncoding, like
    // every name other than the two below, is refused.
    if (encoding.isDictionary()) {
        QPDFObjectHandle differences = Entry(encoding, {"/Differences"});
        if (differences.isArray() && differences.getArrayNItems() > 0) return false;
        encoding = Entry(encoding, {"/BaseEncoding"});
        if (encoding.isNull()) encoding = QPDFObjectHandle::newName("/StandardEncoding");
    }
    // A missing /Encoding counts as WinAnsiEncoding, and Choose then writes that into a copy of
    // the font.
    if (added || (encoding.isName() && encoding.getName() == "/WinAnsiEncoding")) {
        table = fontdata::kWinAnsi;
        count = fontdata::kWinAnsiCount;
        return true;
    }
    if (encoding.isName() && encoding.getName() == "/MacRomanEncoding") {
        table = fontdata::kMacRoman;
        count = fontdata::kMacRomanCount;
        return true;
    }
    return false;
}

bool IsEmbeddedProgram(QPDFObjectHandle font) {
    QPDFObjectHandle descriptor = Entry(font, {"/FontDescriptor"});
    return descriptor.isDictionary() && (descriptor.hasKey("/FontFile") || descriptor.hasKey("/FontFile2") ||
                                         descriptor.hasKey("/FontFile3"));
}

// The standard font that formFont is, when it is one drawn with here.
const fontdata::StandardFont* StandardFontOf(QPDFObjectHandle formFont) {
    QPDFObjectHandle subtype = Entry(formFont, {"/Subtype"});
    if (!subtype.isName() || subtype.getName() != "/Type1") return nullptr;
    QPDFObjectHandle base = Entry(formFont, {"/BaseFont"});
    // Only a font without its own program is matched against the built-in tables, by its /BaseFont
    // name with the leading slash removed.
    if (!base.isName() || IsEmbeddedProgram(formFont)) return nullptr;
    return FindStandardFont(base.getName().substr(1));
}

// Parentheses and backslashes get a backslash. Bytes below 0x20 or from 0x7F up become three-digit
// octal escapes, so byte 0xE9 is written as \351.
std::string LiteralString(const std::string& bytes) {
    std::string out = "(";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + ")";
}

QPDFObjectHandle Parse(const std::string& text) { return QPDFObjectHandle::parse(text); }

}  // namespace

bool EmbeddedGlyph(char32_t c, std::uint16_t& glyph) {
    const CodeValue* entry = Lookup(fontdata::kSansGlyphs, fontdata::kSansGlyphCount, c);
    if (!entry) return false;
    glyph = entry->value;
    return true;
}

const fontdata::StandardFont* FindStandardFont(const std::string& baseFont) {
    for (std::size_t i = 0; i < fontdata::kStandardFontCount; ++i) {
        if (baseFont == fontdata::kStandardFonts[i].name) return &fontdata::kStandardFonts[i];
    }
    return nullptr;
}

// Widths are in thousandths of the font size. A standard font gives 500 for a character its table
// lacks. The embedded font gives 0 when it has no glyph, or when the glyph is past its width
// table.
double DrawingFont::Advance(char32_t c) const {
    if (standard_) {
        const CodeValue* entry = Lookup(standard_->widths, standard_->count, c);
        return entry ? entry->value : 500;
    }
    std::uint16_t glyph = 0;
    if (!EmbeddedGlyph(c, glyph) || glyph >= fontdata::kSansWidthCount) return 0;
    return fontdata::kSansWidths[glyph];
}

int DrawingFont::Ascent() const { return standard_ ? standard_->ascent : fontdata::kSansMetrics.ascent; }

int DrawingFont::Descent() const { return standard_ ? standard_->descent : fontdata::kSansMetrics.descent; }

std::string DrawingFont::Encode(const std::u32string& text) const {
    if (standard_) {
        std::string bytes;
        for (char32_t c : text) {
            const CodeValue* entry = Lookup(encoding_, encodingSize_, c);
            // A character outside the encoding becomes the byte of '?'. Choose keeps a standard
            // font only when every character other than a line break has a code.
            bytes += static_cast<char>(entry ? entry->value : '?');
        }
        return LiteralString(bytes);
    }
    // The embedded font uses Identity-H with an identity CIDToGIDMap, so each character is written
    // as its glyph number in four hex digits: glyph 36 becomes 0024. A character without a glyph
    // writes glyph 0.
    std::string out = "<";
    for (char32_t c : text) {
        std::uint16_t glyph = 0;
        EmbeddedGlyph(c, glyph);
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", glyph);
        out += hex;
    }
    return out + ">";
}

FontChoice FontShelf::Choose(QPDFObjectHandle formFont, const std::u32string& text) {
    FontChoice choice;
    choice.text = text;
    // The standard font is kept only when its encoding is usable and each character except line
    // breaks has both a code and a width.
    if (const fontdata::StandardFont* standard = StandardFontOf(formFont)) {
        const CodeValue* table = nullptr;
        std::size_t count = 0;
        bool added = false;
        const bool encodable =
            EncodingOf(formFont, table, count, added) &&
            std::all_of(text.begin(), text.end(), [&](char32_t c) {
                return c == U'\n' || c == U'\r' ||
                       (Lookup(table, count, c) && Lookup(standard->widths, standard->count, c));
            });
        if (encodable) {
            // A font that named no encoding is replaced by an indirect copy that names
            // WinAnsiEncoding, which matches the table EncodingOf chose.
            choice.font.object_ = added ? WithEncoding(formFont) : formFont;
            choice.font.standard_ = standard;
            choice.font.encoding_ = table;
            choice.font.encodingSize_ = count;
            return choice;
        }
    }
    choice.font.object_ = EmbeddedFont();
    // Line breaks stay for the layout. Every other character without a glyph is replaced by '?'
    // and recorded in missing once, in order of first appearance.
    for (char32_t& c : choice.text) {
        std::uint16_t glyph = 0;
        if (c == U'\n' || c == U'\r' || EmbeddedGlyph(c, glyph)) continue;
        if (choice.missing.find(c) == std::u32string::npos) choice.missing += c;
        c = U'?';
    }
    return choice;
}

QPDFObjectHandle FontShelf::WithEncoding(QPDFObjectHandle formFont) {
    const QPDFObjGen id = formFont.getObjGen();
    // Copies are cached by object id only for indirect fonts. A direct font dictionary gets a
    // fresh copy on each call.
    if (formFont.isIndirect()) {
        const auto known = withEncoding_.find(id);
        if (known != withEncoding_.end()) return known->second;
    }
    // The shallow copy leaves the form's own dictionary untouched, so other fields that name it
    // keep their encoding.
    QPDFObjectHandle copy = formFont.shallowCopy();
    copy.replaceKey("/Encoding", QPDFObjectHandle::newName("/WinAnsiEncoding"));
    copy = document_.makeIndirectObject(copy);
    if (formFont.isIndirect()) withEncoding_[id] = copy;
    return copy;
}

QPDFObjectHandle FontShelf::EmbeddedFont() {
    // The font is built on first use and kept in embedded_, so the document holds one copy for
    // every appearance.
    if (embedded_.isInitialized()) return embedded_;
    QPDFObjectHandle program = QPDFObjectHandle::newStream(
        &document_, std::string(reinterpret_cast<const char*>(fontdata::kSansProgram), fontdata::kSansProgramSize));
    // /Length1 records the size of the TrueType program, as PDF requires for a FontFile2 stream.
    program.getDict().replaceKey("/Length1", QPDFObjectHandle::newInteger(
                                                 static_cast<long long>(fontdata::kSansProgramSize)));
    const fontdata::SansMetrics& m = fontdata::kSansMetrics;
    QPDFObjectHandle descriptor = document_.makeIndirectObject(Parse(
        std::string("<< /Type /FontDescriptor /FontName ") + kEmbeddedName + " /Flags 32 /FontBBox [" +
        std::to_string(m.bbox[0]) + " " + std::to_string(m.bbox[1]) + " " + std::to_string(m.bbox[2]) + " " +
        std::to_string(m.bbox[3]) + "] /ItalicAngle 0 /Ascent " + std::to_string(m.ascent) + " /Descent " +
        std::to_string(m.descent) + " /CapHeight " + std::to_string(m.capHeight) + " /StemV 80 >>"));
    descriptor.replaceKey("/FontFile2", program);
    QPDFObjectHandle cidFont = document_.makeIndirectObject(Parse(
        std::string("<< /Type /Font /Subtype /CIDFontType2 /BaseFont ") + kEmbeddedName +
        " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /CIDToGIDMap /Identity"
        " /DW 1000 >>"));
    cidFont.replaceKey("/FontDescriptor", descriptor);
    cidFont.replaceKey("/W", Parse(fontdata::kSansWidthArray));
    QPDFObjectHandle toUnicode = QPDFObjectHandle::newStream(&document_, fontdata::kSansToUnicode);
    // The Type0 font joins the descendant CID font, which carries the descriptor and the /W
    // widths, with the ToUnicode map. That map lets text drawn by glyph number be read back as
    // characters.
    embedded_ = document_.makeIndirectObject(Parse(
        std::string("<< /Type /Font /Subtype /Type0 /BaseFont ") + kEmbeddedName + " /Encoding /Identity-H >>"));
    embedded_.replaceKey("/DescendantFonts", QPDFObjectHandle::newArray({cidFont}));
    embedded_.replaceKey("/ToUnicode", toUnicode);
    return embedded_;
}

}  // namespace pdfform
