/*
 * Picks the font that a form field's text is drawn in, and supplies that font's measures and the
 * bytes its text is shown with. FontShelf::Choose tries four sources in order: a standard Type1
 * font of the form whose encoding and metrics cover the whole text; a font program embedded in the
 * form that can draw every character; a face from kLiberationFaces that matches the form font's
 * family and style; and, last, the built-in sans face (bold or regular), which puts "?" in place
 * of any character it lacks. Choose fills in the DrawingFont pointers, and Advance, Ascent,
 * Descent, Top, Bottom and Encode read them in the same order: formProgram_, then standard_, then
 * like_ and sans_. FontShelf caches encodings, the form fonts it reads, decoded programs (within
 * kKeptProgramBytes), WinAnsi copies and the Type0 fonts it adds to document_, so fonts that come
 * back again reuse the same objects.
 */
#include "fill/appearance/appearance_fonts.h"

#include "fill/appearance/embedded_form_font.h"
#include "fill/appearance/font_program.h"
#include "fill/pdf/qpdf_form.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace pdfform {

namespace {

using fontdata::CodeValue;

// The entry of a table sorted by character for code, or nullptr.
template <typename Entry>
const Entry* Lookup(const Entry* table, std::size_t count, char32_t code) {
    // The table must be sorted ascending by code; lower_bound finds the first entry not below
    // code, and only an exact match is returned. Example: with codes {65, 66, 68}, a lookup of 67
    // lands on 68, does not match, and gives nullptr.
    const Entry* end = table + count;
    const Entry* found =
        std::lower_bound(table, end, code, [](const Entry& entry, char32_t c) { return entry.code < c; });
    return found != end && found->code == code ? found : nullptr;
}

// Names keep their leading slash, as QPDF returns them; any other name gives nullptr, and
// EncodingOf then gives nullptr too. Callers copy 256 entries from the table returned.
const char32_t* BaseEncoding(const std::string& name) {
    if (name == "/WinAnsiEncoding") return fontdata::kWinAnsiEncoding;
    if (name == "/MacRomanEncoding") return fontdata::kMacRomanEncoding;
    if (name == "/StandardEncoding") return fontdata::kStandardEncoding;
    return nullptr;
}

// Puts the glyphs of a /Differences array into chars: a number is the byte
// of the next name, each name the glyph of one byte after another.
void ApplyDifferences(QPDFObjectHandle differences, std::array<char32_t, 256>& chars) {
    if (!differences.isArray()) return;
    // Starting at -1 makes names that come before the first number do nothing.
    long long code = -1;
    for (QPDFObjectHandle item : differences.aitems()) {
        if (item.isInteger()) {
            code = item.getIntValue();
        } else if (item.isName() && code >= 0) {
            // Example: [32 /space /exclam] sets byte 32 and then byte 33. Codes past 255 still
            // count upward but are dropped; substr(1) strips the slash.
            if (code < 256) chars[static_cast<std::size_t>(code)] = GlyphCharacter(item.getName().substr(1));
            ++code;
        }
    }
}

// Builds the reverse map from character to byte. stable_sort keeps equal characters in byte order,
// so unique keeps the lowest byte: if bytes 32 and 160 held the same character, 32 is used. Bytes
// whose character is 0 are left out.
std::shared_ptr<const ByteEncoding> MakeEncoding(const std::array<char32_t, 256>& chars) {
    auto encoding = std::make_shared<ByteEncoding>();
    encoding->chars = chars;
    for (std::size_t byte = 0; byte < chars.size(); ++byte) {
        if (chars[byte] != 0) encoding->bytes.push_back({chars[byte], static_cast<std::uint16_t>(byte)});
    }
    std::stable_sort(encoding->bytes.begin(), encoding->bytes.end(),
                     [](const CodeValue& a, const CodeValue& b) { return a.code < b.code; });
    const auto same = [](const CodeValue& a, const CodeValue& b) { return a.code == b.code; };
    encoding->bytes.erase(std::unique(encoding->bytes.begin(), encoding->bytes.end(), same), encoding->bytes.end());
    return encoding;
}

// An empty string fails, so a glyph name that fits neither the uni nor the u form gives 0.
bool IsHex(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789ABCDEFabcdef") == std::string::npos;
}

// Any one of the three FontFile keys counts as an embedded program.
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
    if (!base.isName() || IsEmbeddedProgram(formFont)) return nullptr;
    return FindStandardFont(base.getName().substr(1));
}

// Builds a PDF literal string: parentheses and backslash get a backslash in front, and bytes
// outside printable ASCII become three octal digits. Example: "a(" followed by byte 0xE9 gives
// "(a\(\351)". The 8-byte buffer holds the backslash, three digits and the terminator.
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

// The binary search requires kGlyphNames to be sorted in strcmp order.
char32_t GlyphCharacter(const std::string& name) {
    const fontdata::GlyphName* end = fontdata::kGlyphNames + fontdata::kGlyphNameCount;
    const fontdata::GlyphName* found = std::lower_bound(
        fontdata::kGlyphNames, end, name,
        [](const fontdata::GlyphName& entry, const std::string& n) { return std::strcmp(entry.name, n.c_str()) < 0; });
    if (found != end && name == found->name) return found->code;
    // uniXXXX and uXXXX[XX] name their character by its code point.
    std::string hex;
    // "uni" followed by exactly four hex digits; "uni00E9" gives 0xE9.
    if (name.size() == 7 && name.rfind("uni", 0) == 0) hex = name.substr(3);
    // "u" followed by four to six hex digits, such as "u1F600". A second letter "n" is excluded so
    // that a uni name is not read again as "ni…".
    if (name.size() >= 5 && name.size() <= 7 && name[0] == 'u' && name[1] != 'n') hex = name.substr(1);
    if (!IsHex(hex)) return 0;
    const auto code = static_cast<char32_t>(std::stoul(hex, nullptr, 16));
    std::uint16_t glyph = 0;
    // The code point is kept only when EmbeddedGlyph finds a glyph for it; otherwise the result is
    // 0.
    return EmbeddedGlyph(code, glyph) ? code : 0;
}

// A name selects a base table directly. A dictionary starts from /BaseEncoding, or from
// StandardEncoding when it has none, and then applies /Differences. Any other object gives
// nullptr.
std::shared_ptr<const ByteEncoding> EncodingOf(QPDFObjectHandle encoding) {
    std::array<char32_t, 256> chars{};
    if (encoding.isName()) {
        const char32_t* base = BaseEncoding(encoding.getName());
        if (!base) return nullptr;
        std::copy(base, base + 256, chars.begin());
        return MakeEncoding(chars);
    }
    if (!encoding.isDictionary()) return nullptr;
    QPDFObjectHandle baseName = Entry(encoding, {"/BaseEncoding"});
    // A /BaseEncoding name that is not one of the three known names gives nullptr; it does not
    // fall back to StandardEncoding.
    const char32_t* base = baseName.isName() ? BaseEncoding(baseName.getName()) : fontdata::kStandardEncoding;
    if (!base) return nullptr;
    std::copy(base, base + 256, chars.begin());
    ApplyDifferences(Entry(encoding, {"/Differences"}), chars);
    return MakeEncoding(chars);
}

// On failure glyph is left untouched, so callers set it to 0 beforehand.
bool EmbeddedGlyph(char32_t c, std::uint16_t& glyph, const fontdata::SansFace& face) {
    const CodeValue* entry = Lookup(face.glyphs, face.glyphCount, c);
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

namespace {

const fontdata::CharMetrics* StandardChar(const fontdata::StandardFont& font, char32_t c) {
    return Lookup(font.chars, font.count, c);
}

// The embedded font's glyph of c, when it has one with measures.
bool SansGlyph(const fontdata::SansFace& face, char32_t c, std::uint16_t& glyph) {
    // Also requires the glyph to fall below widthCount, which keeps the later indexing of widths,
    // tops and bottoms in range.
    return EmbeddedGlyph(c, glyph, face) && glyph < face.widthCount;
}

}  // namespace

// Checks the name first, then a /FontWeight of 600 or more, then the ForceBold flag (bit 19 of
// /Flags, value 1 << 18).
bool IsBoldFont(QPDFObjectHandle font) {
    QPDFObjectHandle base = Entry(font, {"/BaseFont"});
    if (base.isName()) {
        const std::string name = base.getName();
        for (const char* mark : {"Bold", "bold", "Black", "Heavy", "Semibold", "Demi"})
            if (name.find(mark) != std::string::npos) return true;
    }
    QPDFObjectHandle weight = Entry(font, {"/FontDescriptor", "/FontWeight"});
    if (weight.isNumber() && weight.getNumericValue() >= 600) return true;
    QPDFObjectHandle flags = Entry(font, {"/FontDescriptor", "/Flags"});
    constexpr long long kForceBold = 1 << 18;
    return flags.isInteger() && (flags.getIntValue() & kForceBold) != 0;
}

// A character the form program has no code for measures 0. A standard font gives 500 for a missing
// character. like_ is consulted before sans_, so a kLiberationFaces face is measured by its
// matching standard font's metrics where those list the character.
double DrawingFont::Advance(char32_t c) const {
    std::uint8_t code = 0;
    if (formProgram_) return formProgram_->CodeOf(c, code) ? formProgram_->widths[code] : 0;
    if (standard_) {
        const fontdata::CharMetrics* entry = StandardChar(*standard_, c);
        return entry ? entry->width : 500;
    }
    if (const fontdata::CharMetrics* entry = like_ ? StandardChar(*like_, c) : nullptr) return entry->width;
    std::uint16_t glyph = 0;
    return SansGlyph(*sans_, c, glyph) ? sans_->widths[glyph] : 0;
}

// When no form program is set, like_ wins over the sans face's own line metrics; with neither
// standard_ nor like_ set, sans_ must be set.
int DrawingFont::Ascent() const {
    if (formProgram_) return formProgram_->ascent;
    if (like_) return like_->ascent;
    return standard_ ? standard_->ascent : sans_->metrics.lineAscent;
}

int DrawingFont::Descent() const {
    if (formProgram_) return formProgram_->descent;
    if (like_) return like_->descent;
    return standard_ ? standard_->descent : sans_->metrics.lineDescent;
}

// A character with no entry takes the font's ascent as its top; Bottom falls back to the descent
// in the same way.
int DrawingFont::Top(char32_t c) const {
    std::uint8_t code = 0;
    if (formProgram_) return formProgram_->CodeOf(c, code) ? formProgram_->tops[code] : Ascent();
    if (standard_) {
        const fontdata::CharMetrics* entry = StandardChar(*standard_, c);
        return entry ? entry->top : Ascent();
    }
    if (const fontdata::CharMetrics* entry = like_ ? StandardChar(*like_, c) : nullptr) return entry->top;
    std::uint16_t glyph = 0;
    return SansGlyph(*sans_, c, glyph) ? sans_->tops[glyph] : Ascent();
}

int DrawingFont::Bottom(char32_t c) const {
    std::uint8_t code = 0;
    if (formProgram_) return formProgram_->CodeOf(c, code) ? formProgram_->bottoms[code] : Descent();
    if (standard_) {
        const fontdata::CharMetrics* entry = StandardChar(*standard_, c);
        return entry ? entry->bottom : Descent();
    }
    if (const fontdata::CharMetrics* entry = like_ ? StandardChar(*like_, c) : nullptr) return entry->bottom;
    std::uint16_t glyph = 0;
    return SansGlyph(*sans_, c, glyph) ? sans_->bottoms[glyph] : Descent();
}

// Form programs and standard fonts give one byte per character in a literal string; a character
// with no byte in encoding_ becomes '?'. The sans faces give a hex string with four digits per
// glyph id (glyph 0x24 gives "0024"), and an unknown character gives glyph 0.
std::string DrawingFont::Encode(const std::u32string& text) const {
    if (formProgram_) {
        std::string bytes;
        for (char32_t c : text) {
            std::uint8_t code = '?';
            formProgram_->CodeOf(c, code);
            bytes += static_cast<char>(code);
        }
        return LiteralString(bytes);
    }
    if (standard_) {
        std::string bytes;
        for (char32_t c : text) {
            const CodeValue* entry = Lookup(encoding_->bytes.data(), encoding_->bytes.size(), c);
            bytes += static_cast<char>(entry ? entry->value : '?');
        }
        return LiteralString(bytes);
    }
    std::string out = "<";
    for (char32_t c : text) {
        std::uint16_t glyph = 0;
        EmbeddedGlyph(c, glyph, *sans_);
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", glyph);
        out += hex;
    }
    return out + ">";
}

// A standard font of the form, where its encoding has every character of the text.
bool FontShelf::ChooseStandard(QPDFObjectHandle formFont, FontChoice& choice) {
    // When the form font names no /Encoding, FontEncoding reads it as WinAnsiEncoding, and the
    // font drawn with is a copy that states that encoding. CR and LF are passed over in the check.
    const fontdata::StandardFont* standard = StandardFontOf(formFont);
    if (!standard) return false;
    const bool added = Entry(formFont, {"/Encoding"}).isNull();
    std::shared_ptr<const ByteEncoding> encoding = FontEncoding(formFont);
    const bool encodable = encoding && std::all_of(choice.text.begin(), choice.text.end(), [&](char32_t c) {
        return c == U'\n' || c == U'\r' ||
               (Lookup(encoding->bytes.data(), encoding->bytes.size(), c) && StandardChar(*standard, c));
    });
    if (!encodable) return false;
    choice.font.object_ = added ? WithEncoding(formFont) : formFont;
    choice.font.standard_ = standard;
    choice.font.encoding_ = std::move(encoding);
    return true;
}

// A font embedded in the form, where it draws every character of the text.
bool FontShelf::ChooseFormProgram(QPDFObjectHandle formFont, FontChoice& choice) {
    FormFont program = FormProgram(formFont);
    // tooLarge is recorded even when a later source is chosen. It names the base font without its
    // slash, or "?" when the font has none.
    if (program.tooLarge) {
        QPDFObjectHandle base = Entry(formFont, {"/BaseFont"});
        choice.tooLarge = base.isName() ? base.getName().substr(1) : "?";
    }
    if (!program.font) return false;
    std::uint8_t code = 0;
    const bool drawable = std::all_of(choice.text.begin(), choice.text.end(), [&](char32_t c) {
        return c == U'\n' || c == U'\r' || program.font->CodeOf(c, code);
    });
    if (!drawable) return false;
    choice.font.object_ = formFont;
    choice.font.formProgram_ = std::move(program.font);
    return true;
}

namespace {

bool HasEveryCharacter(const fontdata::SansFace& face, const std::u32string& text) {
    std::uint16_t glyph = 0;
    return std::all_of(text.begin(), text.end(),
                       [&](char32_t c) { return c == U'\n' || c == U'\r' || SansGlyph(face, c, glyph); });
}

bool Contains(const std::string& text, std::initializer_list<const char*> parts) {
    return std::any_of(parts.begin(), parts.end(), [&](const char* part) { return text.find(part) != std::string::npos; });
}

bool IsItalicFont(QPDFObjectHandle font, const std::string& name) {
    if (Contains(name, {"Italic", "Oblique", "italic"})) return true;
    QPDFObjectHandle angle = Entry(font, {"/FontDescriptor", "/ItalicAngle"});
    if (angle.isNumber() && angle.getNumericValue() != 0) return true;
    QPDFObjectHandle flags = Entry(font, {"/FontDescriptor", "/Flags"});
    constexpr long long kItalic = 1 << 6;
    return flags.isInteger() && (flags.getIntValue() & kItalic) != 0;
}

// 0 sans, 1 serif, 2 mono, -1 none: by the font's name. Narrow and other
// widths of a family have other metrics.
int LiberationFamily(const std::string& name) {
    // Names that mark other widths or weights are refused, since their metrics differ from the
    // faces kept.
    if (Contains(name, {"Narrow", "Condensed", "Black", "Light"})) return -1;
    if (name.rfind("Helvetica", 0) == 0 || name.rfind("Arial", 0) == 0) return 0;
    if (name.rfind("Times", 0) == 0) return 1;
    if (name.rfind("Courier", 0) == 0) return 2;
    return -1;
}

}  // namespace

const fontdata::SansFace* LiberationFaceOf(QPDFObjectHandle formFont) {
    QPDFObjectHandle subtype = Entry(formFont, {"/Subtype"});
    QPDFObjectHandle base = Entry(formFont, {"/BaseFont"});
    if (!subtype.isName() || !base.isName() || IsEmbeddedProgram(formFont)) return nullptr;
    if (subtype.getName() != "/Type1" && subtype.getName() != "/TrueType") return nullptr;
    const std::string name = base.getName().substr(1);
    const int family = LiberationFamily(name);
    if (family < 0) return nullptr;
    // Bold adds 1 and italic adds 2. Example: "Times-BoldItalic" gives family 1 and style 3, so
    // index 7 of kLiberationFaces.
    const int style = (IsBoldFont(formFont) ? 1 : 0) + (IsItalicFont(formFont, name) ? 2 : 0);
    return &fontdata::kLiberationFaces[family * 4 + style];
}

FontChoice FontShelf::Choose(QPDFObjectHandle formFont, const std::u32string& text) {
    FontChoice choice;
    choice.text = text;
    if (ChooseStandard(formFont, choice) || ChooseFormProgram(formFont, choice)) return choice;
    const fontdata::SansFace* liberation = LiberationFaceOf(formFont);
    if (liberation && HasEveryCharacter(*liberation, text)) {
        choice.font.object_ = EmbeddedFont(*liberation);
        choice.font.sans_ = liberation;
        // The index is taken from kLiberationFaces, so this relies on kStandardFonts listing its
        // matching fonts at the same indexes.
        choice.font.like_ = &fontdata::kStandardFonts[liberation - fontdata::kLiberationFaces];
        return choice;
    }
    // Last resort: choice.text is changed in place, and each character without a glyph is listed
    // once in missing. Example: "aXbX" with X lacking gives text "a?b?" and missing "X".
    const fontdata::SansFace& face = IsBoldFont(formFont) ? fontdata::kSansBoldFace : fontdata::kSansFace;
    choice.font.object_ = EmbeddedFont(face);
    choice.font.sans_ = &face;
    for (char32_t& c : choice.text) {
        std::uint16_t glyph = 0;
        if (c == U'\n' || c == U'\r' || EmbeddedGlyph(c, glyph, face)) continue;
        if (choice.missing.find(c) == std::u32string::npos) choice.missing += c;
        c = U'?';
    }
    return choice;
}

// Results are cached by object id only for indirect fonts; a null result is cached as well. Direct
// fonts are worked out again on every call.
std::shared_ptr<const ByteEncoding> FontShelf::FontEncoding(QPDFObjectHandle formFont) {
    QPDFObjectHandle encoding = Entry(formFont, {"/Encoding"});
    // A standard font that names no encoding is drawn in a copy naming WinAnsiEncoding.
    if (encoding.isNull()) encoding = QPDFObjectHandle::newName("/WinAnsiEncoding");
    if (!formFont.isIndirect()) return EncodingOf(encoding);
    const QPDFObjGen id = formFont.getObjGen();
    const auto known = encodings_.find(id);
    if (known != encodings_.end()) return known->second;
    return encodings_[id] = EncodingOf(encoding);
}

// Indirect fonts are found by id; direct dictionaries are found by a linear search with
// isSameObjectAs.
FontShelf::FormFont FontShelf::FormProgram(QPDFObjectHandle formFont) {
    if (!formFont.isDictionary()) return {};
    if (formFont.isIndirect()) {
        const QPDFObjGen id = formFont.getObjGen();
        const auto known = formFonts_.find(id);
        if (known != formFonts_.end()) return known->second;
        return formFonts_[id] = ReadFormFont(formFont);
    }
    for (const auto& [dictionary, font] : directFormFonts_)
        if (dictionary.isSameObjectAs(formFont)) return font;
    directFormFonts_.emplace_back(formFont, ReadFormFont(formFont));
    return directFormFonts_.back().second;
}

FontShelf::FormFont FontShelf::ReadFormFont(QPDFObjectHandle formFont) {
    QPDFObjectHandle stream = FormFontProgram(formFont);
    if (!stream.isStream()) return {};
    FormFont out;
    const std::shared_ptr<FontProgram> program = OpenProgram(stream, out.tooLarge);
    if (program) out.font = ReadEmbeddedFormFont(formFont, *program);
    return out;
}

// The program of that stream, decoded once while the programs kept stay
// small enough; null when it cannot be used.
std::shared_ptr<FontProgram> FontShelf::OpenProgram(QPDFObjectHandle stream, bool& tooLarge) {
    // A failed open has size 0 and is always kept, so a program that cannot be read is only tried
    // once. decoded_ counts every real decode.
    const QPDFObjGen id = stream.getObjGen();
    const auto known = programs_.find(id);
    if (known != programs_.end()) {
        tooLarge = known->second.tooLarge;
        return known->second.program;
    }
    FontProgram::Status status = FontProgram::Status::unreadable;
    std::shared_ptr<FontProgram> program = FontProgram::Open(stream, status);
    ++decoded_;
    tooLarge = status == FontProgram::Status::tooLarge;
    const std::size_t size = program ? program->Size() : 0;
    // keptBytes_ only grows by sizes that fit, so the subtraction cannot wrap. A program that does
    // not fit is returned but decoded again the next time it is asked for.
    if (size <= kKeptProgramBytes - keptBytes_) {
        programs_[id] = {program, tooLarge};
        keptBytes_ += size;
    }
    return program;
}

// Only copies of indirect fonts are remembered; a direct font gets a new indirect copy on every
// call.
QPDFObjectHandle FontShelf::WithEncoding(QPDFObjectHandle formFont) {
    const QPDFObjGen id = formFont.getObjGen();
    if (formFont.isIndirect()) {
        const auto known = withEncoding_.find(id);
        if (known != withEncoding_.end()) return known->second;
    }
    QPDFObjectHandle copy = formFont.shallowCopy();
    copy.replaceKey("/Encoding", QPDFObjectHandle::newName("/WinAnsiEncoding"));
    copy = document_.makeIndirectObject(copy);
    if (formFont.isIndirect()) withEncoding_[id] = copy;
    return copy;
}

// The map entry starts out uninitialized, so the first call for a face builds the font and later
// calls return it. Identity-H together with /CIDToGIDMap /Identity makes the four-hex-digit glyph
// ids from Encode the glyph indexes themselves.
QPDFObjectHandle FontShelf::EmbeddedFont(const fontdata::SansFace& face) {
    QPDFObjectHandle& font = embedded_[&face];
    if (font.isInitialized()) return font;
    QPDFObjectHandle program = QPDFObjectHandle::newStream(
        &document_, std::string(reinterpret_cast<const char*>(face.program), face.programSize));
    // /Length1 holds the unencoded byte size of the embedded program.
    program.getDict().replaceKey("/Length1", QPDFObjectHandle::newInteger(static_cast<long long>(face.programSize)));
    const fontdata::SansMetrics& m = face.metrics;
    const std::string name = std::string("/") + face.name;
    QPDFObjectHandle descriptor = document_.makeIndirectObject(Parse(
        "<< /Type /FontDescriptor /FontName " + name + " /Flags " + std::to_string(m.flags) + " /FontBBox [" +
        std::to_string(m.bbox[0]) + " " + std::to_string(m.bbox[1]) + " " + std::to_string(m.bbox[2]) + " " +
        std::to_string(m.bbox[3]) + "] /ItalicAngle " + std::to_string(m.italicAngle) + " /Ascent " +
        std::to_string(m.ascent) + " /Descent " + std::to_string(m.descent) + " /CapHeight " + std::to_string(m.capHeight) + " /StemV 80 >>"));
    descriptor.replaceKey("/FontFile2", program);
    QPDFObjectHandle cidFont = document_.makeIndirectObject(Parse(
        "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + name +
        " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /CIDToGIDMap /Identity"
        " /DW 1000 >>"));
    cidFont.replaceKey("/FontDescriptor", descriptor);
    // The face's width array is PDF source text; /DW 1000 covers any glyph it leaves out.
    cidFont.replaceKey("/W", Parse(face.widthArray));
    QPDFObjectHandle toUnicode = QPDFObjectHandle::newStream(&document_, face.toUnicode);
    font = document_.makeIndirectObject(
        Parse("<< /Type /Font /Subtype /Type0 /BaseFont " + name + " /Encoding /Identity-H >>"));
    font.replaceKey("/DescendantFonts", QPDFObjectHandle::newArray({cidFont}));
    font.replaceKey("/ToUnicode", toUnicode);
    return font;
}

}  // namespace pdfform
