#include "fill/appearance/embedded_form_font.h"

#include "fill/pdf/qpdf_form.h"
#include "fill/appearance/truetype_program.h"

#include <qpdf/Buffer.hh>

#include <algorithm>
#include <exception>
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

// The bytes of the font's /FontFile2, decoded; empty when it cannot be read.
std::string ProgramBytes(QPDFObjectHandle font) {
    QPDFObjectHandle file = Entry(font, {"/FontDescriptor", "/FontFile2"});
    if (!file.isStream()) return {};
    try {
        const std::shared_ptr<Buffer> data = file.getStreamData(qpdf_dl_generalized);
        return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    } catch (const std::exception&) {
        return {};
    }
}

// The widths of /Widths, from /FirstChar on, by code (0: none).
std::array<double, 256> WidthsOf(QPDFObjectHandle font) {
    std::array<double, 256> widths{};
    QPDFObjectHandle first = Entry(font, {"/FirstChar"});
    QPDFObjectHandle array = Entry(font, {"/Widths"});
    if (!first.isInteger() || !array.isArray() || first.getIntValue() < 0 || first.getIntValue() > 255) return widths;
    auto code = static_cast<std::size_t>(first.getIntValue());
    for (QPDFObjectHandle item : array.aitems()) {
        if (code >= widths.size()) break;
        const double width = item.isNumber() ? item.getNumericValue() : 0;
        widths[code++] = width > 0 && width <= kLargestWidth ? width : 0;
    }
    return widths;
}

std::uint8_t MacRomanCode(char32_t c) {
    for (std::size_t code = 1; code < 256; ++code)
        if (fontdata::kMacRomanEncoding[code] == c) return static_cast<std::uint8_t>(code);
    return 0;
}

// The glyph viewers draw for code (the character c): a symbolic font by its
// code (as 0xF000 + code where both give one, only when they agree), an
// ordinary one by the character.
std::uint16_t GlyphOf(const TrueTypeProgram& program, bool symbolic, std::uint8_t code, char32_t c) {
    if (symbolic && program.Has(CharacterMap::windowsSymbol)) {
        const std::uint16_t high = program.Glyph(CharacterMap::windowsSymbol, 0xF000u + code);
        const std::uint16_t low = program.Glyph(CharacterMap::windowsSymbol, code);
        return high == 0 || low == 0 || high == low ? std::max(high, low) : 0;
    }
    if (symbolic) return program.Glyph(CharacterMap::macRoman, code);
    if (program.Has(CharacterMap::windowsUnicode)) return program.Glyph(CharacterMap::windowsUnicode, c);
    const std::uint8_t mac = MacRomanCode(c);
    return mac != 0 ? program.Glyph(CharacterMap::macRoman, mac) : 0;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\u00A0'; }

bool IsPlain(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9');
}

// Marks the codes the program draws, with their ink.
void ReadGlyphs(const TrueTypeProgram& program, bool symbolic, EmbeddedFormFont& font) {
    for (std::size_t code = 0; code < 256; ++code) {
        const char32_t c = font.encoding->chars[code];
        if (c == 0 || font.widths[code] <= 0) continue;
        const std::uint16_t glyph = GlyphOf(program, symbolic, static_cast<std::uint8_t>(code), c);
        if (glyph == 0) continue;
        int top = 0, bottom = 0;
        if (!program.Ink(glyph, top, bottom) && !IsSpace(c)) continue;
        font.drawable[code] = true;
        font.tops[code] = top;
        font.bottoms[code] = bottom;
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

std::shared_ptr<const EmbeddedFormFont> ReadEmbeddedFormFont(QPDFObjectHandle font) {
    QPDFObjectHandle subtype = Entry(font, {"/Subtype"});
    if (!subtype.isName() || subtype.getName() != "/TrueType") return nullptr;
    QPDFObjectHandle encodingEntry = Entry(font, {"/Encoding"});
    const bool symbolic = IsSymbolic(font);
    // A symbolic font is drawn by its codes: its glyph names are not looked at.
    if (symbolic && !encodingEntry.isName()) return nullptr;
    auto out = std::make_shared<EmbeddedFormFont>();
    out->encoding = EncodingOf(encodingEntry);
    if (!out->encoding) return nullptr;
    std::string bytes = ProgramBytes(font);
    if (bytes.empty()) return nullptr;
    const TrueTypeProgram program(std::move(bytes));
    out->widths = WidthsOf(font);
    ReadGlyphs(program, symbolic, *out);
    ReadLine(font, *out);
    ListCodes(*out);
    if (out->codes.empty()) return nullptr;
    return out;
}

}  // namespace pdfform
