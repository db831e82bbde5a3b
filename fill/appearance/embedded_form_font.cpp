#include "fill/appearance/embedded_form_font.h"

#include "fill/appearance/font_program.h"
#include "fill/pdf/qpdf_form.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace pdfform {

namespace {

constexpr long long kSymbolicFlag = 1 << 2;
constexpr long long kNonsymbolicFlag = 1 << 5;
constexpr double kLargestWidth = 5000;

bool IsSymbolic(QPDFObjectHandle font) {
    QPDFObjectHandle flags = Entry(font, {"/FontDescriptor", "/Flags"});
    const long long value = flags.isInteger() ? flags.getIntValue() : 0;
    return (value & kSymbolicFlag) != 0 && (value & kNonsymbolicFlag) == 0;
}

bool IsTrueType(QPDFObjectHandle font) { return Entry(font, {"/Subtype"}).isNameAndEquals("/TrueType"); }

bool IsSimpleFont(QPDFObjectHandle font) {
    QPDFObjectHandle subtype = Entry(font, {"/Subtype"});
    return subtype.isNameAndEquals("/TrueType") || subtype.isNameAndEquals("/Type1") ||
           subtype.isNameAndEquals("/MMType1");
}

// The widths of /Widths, from /FirstChar on, by code (0: none); false when
// the font has no /Widths.
bool WidthsOf(QPDFObjectHandle font, std::array<double, 256>& widths) {
    QPDFObjectHandle first = Entry(font, {"/FirstChar"});
    QPDFObjectHandle array = Entry(font, {"/Widths"});
    if (!array.isArray()) return false;
    if (!first.isInteger() || first.getIntValue() < 0 || first.getIntValue() > 255) return true;
    auto code = static_cast<std::size_t>(first.getIntValue());
    for (QPDFObjectHandle item : array.aitems()) {
        if (code >= widths.size()) break;
        const double width = item.isNumber() ? item.getNumericValue() : 0;
        widths[code++] = width > 0 && width <= kLargestWidth ? width : 0;
    }
    return true;
}

std::uint8_t MacRomanCode(char32_t c) {
    for (std::size_t code = 1; code < 256; ++code)
        if (fontdata::kMacRomanEncoding[code] == c) return static_cast<std::uint8_t>(code);
    return 0;
}

// The glyph viewers draw for code (the character c) of a TrueType font: a
// symbolic font by its code (as 0xF000 + code where both give one, only
// when they agree), an ordinary one by the character.
unsigned CharacterMapGlyph(const FontProgram& program, bool symbolic, std::uint8_t code, char32_t c) {
    if (symbolic && program.Has(CharacterMap::windowsSymbol)) {
        const unsigned high = program.Glyph(CharacterMap::windowsSymbol, 0xF000u + code);
        const unsigned low = program.Glyph(CharacterMap::windowsSymbol, code);
        return high == 0 || low == 0 || high == low ? std::max(high, low) : 0;
    }
    if (symbolic) return program.Glyph(CharacterMap::macRoman, code);
    if (program.Has(CharacterMap::windowsUnicode)) return program.Glyph(CharacterMap::windowsUnicode, c);
    const std::uint8_t mac = MacRomanCode(c);
    return mac != 0 ? program.Glyph(CharacterMap::macRoman, mac) : 0;
}

// The glyph names that /Differences gives codes ("" where it gives none).
std::array<std::string, 256> DifferenceNames(QPDFObjectHandle encoding) {
    std::array<std::string, 256> names;
    QPDFObjectHandle differences = Entry(encoding, {"/Differences"});
    if (!differences.isArray()) return names;
    long long code = -1;
    for (QPDFObjectHandle item : differences.aitems()) {
        if (item.isInteger()) {
            code = item.getIntValue();
        } else if (item.isName() && code >= 0) {
            if (code < 256) names[static_cast<std::size_t>(code)] = item.getName().substr(1);
            ++code;
        }
    }
    return names;
}

// The glyph of a Type 1 or CFF program for code: by the name /Differences
// gives it, else by a standard name of its character c.
unsigned NamedGlyph(const FontProgram& program, const std::string& difference, char32_t c) {
    if (!difference.empty()) return program.NamedGlyph(difference);
    for (std::size_t i = 0; i < fontdata::kGlyphNameCount; ++i) {
        if (fontdata::kGlyphNames[i].code != c) continue;
        if (const unsigned glyph = program.NamedGlyph(fontdata::kGlyphNames[i].name)) return glyph;
    }
    char name[16];
    std::snprintf(name, sizeof name, "uni%04X", static_cast<unsigned>(c));
    return program.NamedGlyph(name);
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\u00A0'; }

bool IsPlain(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9');
}

// Marks the codes the program draws, with their ink (and their width where
// the font gives none).
void ReadGlyphs(QPDFObjectHandle dictionary, const FontProgram& program, EmbeddedFormFont& font) {
    const bool trueType = IsTrueType(dictionary), symbolic = IsSymbolic(dictionary);
    const bool ownWidths = !WidthsOf(dictionary, font.widths);
    const std::array<std::string, 256> differences = DifferenceNames(Entry(dictionary, {"/Encoding"}));
    for (std::size_t code = 0; code < 256; ++code) {
        const char32_t c = font.encoding->chars[code];
        if (c == 0 || (!ownWidths && font.widths[code] <= 0)) continue;
        const auto byte = static_cast<std::uint8_t>(code);
        const unsigned glyph =
            trueType ? CharacterMapGlyph(program, symbolic, byte, c) : NamedGlyph(program, differences[code], c);
        GlyphShape shape;
        if (!program.Shape(glyph, shape) || (!shape.ink && !IsSpace(c))) continue;
        if (ownWidths) font.widths[code] = shape.advance > 0 && shape.advance <= kLargestWidth ? shape.advance : 0;
        if (font.widths[code] <= 0) continue;
        font.drawable[code] = true;
        font.tops[code] = shape.top;
        font.bottoms[code] = shape.bottom;
    }
}

// A sane ascent or descent of the descriptor: its own entry, else that of
// its FontBBox (the top or the bottom); false when neither is.
bool DescriptorHeight(QPDFObjectHandle font, const char* key, int boxIndex, int& value) {
    QPDFObjectHandle box = Entry(font, {"/FontDescriptor", "/FontBBox"});
    const bool ascent = boxIndex == 3;
    for (QPDFObjectHandle entry : {Entry(font, {"/FontDescriptor", key}),
                                   box.isArray() && box.getArrayNItems() == 4 ? box.getArrayItem(boxIndex)
                                                                              : QPDFObjectHandle::newNull()}) {
        const double number = entry.isNumber() ? entry.getNumericValue() : 0;
        if (ascent ? (number <= 0 || number > 2000) : (number >= 0 || number < -1000)) continue;
        value = static_cast<int>(number);
        return true;
    }
    return false;
}

// The font's ordinary line: the ink of its plain letters and digits, or
// without them the descriptor's Ascent and Descent (or its FontBBox) where
// they are sane.
void ReadLine(QPDFObjectHandle dictionary, EmbeddedFormFont& font) {
    bool found = false;
    int top = 0, bottom = 0;
    for (std::size_t code = 0; code < 256; ++code) {
        if (!font.drawable[code] || !IsPlain(font.encoding->chars[code])) continue;
        top = found ? std::max(top, font.tops[code]) : font.tops[code];
        bottom = found ? std::min(bottom, font.bottoms[code]) : font.bottoms[code];
        found = true;
    }
    if (found && top > bottom) {
        font.ascent = top;
        font.descent = std::min(bottom, 0);
        return;
    }
    DescriptorHeight(dictionary, "/Ascent", 3, font.ascent);
    DescriptorHeight(dictionary, "/Descent", 1, font.descent);
}

void ListCodes(EmbeddedFormFont& font) {
    for (std::size_t code = 0; code < 256; ++code) {
        if (font.drawable[code])
            font.codes.push_back({font.encoding->chars[code], static_cast<std::uint16_t>(code)});
    }
    std::stable_sort(font.codes.begin(), font.codes.end(),
                     [](const fontdata::CodeValue& a, const fontdata::CodeValue& b) { return a.code < b.code; });
}

}  // namespace

bool EmbeddedFormFont::CodeOf(char32_t c, std::uint8_t& code) const {
    const auto found = std::lower_bound(codes.begin(), codes.end(), c,
                                        [](const fontdata::CodeValue& entry, char32_t k) { return entry.code < k; });
    if (found == codes.end() || found->code != c) return false;
    code = static_cast<std::uint8_t>(found->value);
    return true;
}

QPDFObjectHandle FormFontProgram(QPDFObjectHandle font) {
    if (!font.isDictionary() || !IsSimpleFont(font)) return QPDFObjectHandle::newNull();
    QPDFObjectHandle encoding = Entry(font, {"/Encoding"});
    // A symbolic TrueType font is drawn by its codes: its glyph names are not looked at.
    if (IsTrueType(font) && IsSymbolic(font) && !encoding.isName()) return QPDFObjectHandle::newNull();
    if (!EncodingOf(encoding)) return QPDFObjectHandle::newNull();
    for (const char* key : {"/FontFile2", "/FontFile3", "/FontFile"}) {
        QPDFObjectHandle stream = Entry(font, {"/FontDescriptor", key});
        if (stream.isStream()) return stream;
    }
    return QPDFObjectHandle::newNull();
}

std::shared_ptr<const EmbeddedFormFont> ReadEmbeddedFormFont(QPDFObjectHandle font, const FontProgram& program) {
    auto out = std::make_shared<EmbeddedFormFont>();
    out->encoding = EncodingOf(Entry(font, {"/Encoding"}));
    if (!out->encoding) return nullptr;
    ReadGlyphs(font, program, *out);
    ReadLine(font, *out);
    ListCodes(*out);
    if (out->codes.empty()) return nullptr;
    return out;
}

std::shared_ptr<const EmbeddedFormFont> ReadEmbeddedFormFont(QPDFObjectHandle font) {
    QPDFObjectHandle stream = FormFontProgram(font);
    FontProgram::Status status = FontProgram::Status::unreadable;
    const std::shared_ptr<FontProgram> program = FontProgram::Open(stream, status);
    return program ? ReadEmbeddedFormFont(font, *program) : nullptr;
}

}  // namespace pdfform
