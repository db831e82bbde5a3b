// Fonts that a form embeds: reading the TrueType program (character maps,
// outlines, ink) with every offset checked, and which characters a form's
// TrueType font draws as every viewer draws them.

#include "tests/view/view_support.h"
#include "fill/appearance/appearance_layout.h"
#include "fill/appearance/embedded_form_font.h"
#include "fill/pdf/qpdf_form.h"
#include "fill/appearance/truetype_program.h"

#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>

#include <map>
#include <string>
#include <vector>

namespace pdfform {
namespace {

std::string U16(unsigned value) { return {static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)}; }
std::string U32(unsigned value) { return U16(value >> 16) + U16(value & 0xFFFF); }

// A TrueType program of these tables, laid out as its table directory says.
std::string Program(const std::map<std::string, std::string>& tables) {
    std::string out = U32(0x00010000) + U16(static_cast<unsigned>(tables.size())) + U16(0) + U16(0) + U16(0);
    std::string data;
    const std::size_t start = 12 + 16 * tables.size();
    for (const auto& [tag, bytes] : tables) {
        out += tag + U32(0) + U32(static_cast<unsigned>(start + data.size())) + U32(static_cast<unsigned>(bytes.size()));
        data += bytes;
    }
    return out + data;
}

// One glyph's data: one contour, its box from yMin to yMax.
std::string Outline(int yMin, int yMax) {
    return U16(1) + U16(0) + U16(static_cast<unsigned>(yMin) & 0xFFFF) + U16(500) + U16(static_cast<unsigned>(yMax)) +
           U16(0);
}

// A character map table of one subtable.
std::string Cmap(unsigned platform, unsigned encoding, const std::string& subtable) {
    return U16(0) + U16(1) + U16(platform) + U16(encoding) + U32(12) + subtable;
}

std::string Format0(const std::map<unsigned, unsigned>& glyphs) {
    std::string ids(256, '\0');
    for (const auto& [code, glyph] : glyphs) ids[code] = static_cast<char>(glyph);
    return U16(0) + U16(262) + U16(0) + ids;
}

std::string Format6(unsigned first, const std::vector<unsigned>& glyphs) {
    std::string out = U16(6) + U16(static_cast<unsigned>(10 + 2 * glyphs.size())) + U16(0) + U16(first) +
                      U16(static_cast<unsigned>(glyphs.size()));
    for (unsigned glyph : glyphs) out += U16(glyph);
    return out;
}

// Format 4: " " -> 2 and "Á" -> 3 by a delta, "A" -> 1 through the glyph id array.
std::string Format4() {
    const std::string ends = U16(0x20) + U16(0x41) + U16(0xC1) + U16(0xFFFF);
    const std::string starts = U16(0x20) + U16(0x41) + U16(0xC1) + U16(0xFFFF);
    const std::string deltas = U16(2 - 0x20 + 0x10000) + U16(0) + U16(3 - 0xC1 + 0x10000) + U16(1);
    const std::string ranges = U16(0) + U16(6) + U16(0) + U16(0);  // the second: 3 entries on, the array
    const std::string body = U16(8) + U16(0) + U16(0) + U16(0) + ends + U16(0) + starts + deltas + ranges + U16(1);
    return U16(4) + U16(static_cast<unsigned>(6 + body.size())) + U16(0) + body;
}

// Four glyphs: 0 none, 1 "A" (from -200 to 700), 2 a space (no outline),
// 3 "Á" (up to 900), in units of 1000 an em.
std::string ProgramWith(const std::string& cmap) {
    std::string head(54, '\0');
    head.replace(18, 2, U16(1000));
    const std::string glyf = Outline(-200, 700) + Outline(0, 900);
    const std::string loca = U16(0) + U16(0) + U16(6) + U16(6) + U16(12);
    return Program({{"cmap", cmap}, {"glyf", glyf}, {"head", head}, {"loca", loca}, {"maxp", U32(0x5000) + U16(4)}});
}

TEST(TrueTypeProgram, CharacterMapsOutlinesAndInk) {
    const TrueTypeProgram unicode(ProgramWith(Cmap(3, 1, Format4())));
    EXPECT_TRUE(unicode.Has(CharacterMap::windowsUnicode));
    EXPECT_FALSE(unicode.Has(CharacterMap::macRoman));
    const std::pair<char32_t, std::uint16_t> glyphs[] = {{U'A', 1}, {U' ', 2}, {U'Á', 3}, {U'B', 0}, {0x1F600, 0}};
    for (const auto& [c, glyph] : glyphs) EXPECT_EQ(unicode.Glyph(CharacterMap::windowsUnicode, c), glyph) << int(c);
    int top = 0, bottom = 0;
    ASSERT_TRUE(unicode.Ink(3, top, bottom));
    EXPECT_EQ(top, 900);
    ASSERT_TRUE(unicode.Ink(1, top, bottom));
    EXPECT_EQ(bottom, -200);
    EXPECT_FALSE(unicode.HasOutline(2));  // the space
    EXPECT_FALSE(unicode.HasOutline(4));  // past the glyphs

    const TrueTypeProgram mac(ProgramWith(Cmap(1, 0, Format0({{0x41, 1}, {0xE7, 3}, {0x42, 9}}))));
    EXPECT_EQ(mac.Glyph(CharacterMap::macRoman, 0xE7), 3);
    EXPECT_EQ(mac.Glyph(CharacterMap::macRoman, 0x42), 0);  // past the glyphs
    EXPECT_EQ(mac.Glyph(CharacterMap::macRoman, 0x141), 0);
    const TrueTypeProgram symbol(ProgramWith(Cmap(3, 0, Format6(0xF041, {1, 0, 3}))));
    EXPECT_EQ(symbol.Glyph(CharacterMap::windowsSymbol, 0xF043), 3);
    EXPECT_EQ(symbol.Glyph(CharacterMap::windowsSymbol, 0xF044), 0);
}

// A program cut anywhere, or with any byte of its tables' directory and
// headers changed, reads as what still fits, never past its end (the
// sanitizer build runs this too).
TEST(TrueTypeProgram, DamagedProgramsReadOnlyWhatFits) {
    const std::string whole = viewtest::ReadFile(viewtest::Fixture("forms/dejavu-sans-subset.ttf"));
    ASSERT_GT(whole.size(), 1000u);
    const auto probe = [](const std::string& bytes) {
        const TrueTypeProgram program(bytes);
        int sum = 0, top = 0, bottom = 0;
        for (char32_t c : std::u32string(U" AZaz09áČž\uF041\uFFFF")) {
            for (CharacterMap map : {CharacterMap::windowsUnicode, CharacterMap::windowsSymbol, CharacterMap::macRoman})
                sum += program.Glyph(map, c);
        }
        for (std::uint16_t glyph = 0; glyph < 120; ++glyph) sum += program.Ink(glyph, top, bottom) ? top : 0;
        return sum;
    };
    EXPECT_GT(probe(whole), 0);
    for (std::size_t size = 0; size < whole.size(); size += 7) probe(whole.substr(0, size));
    for (std::size_t at = 0; at < 700; ++at) {
        for (char byte : {'\x00', '\x7F', '\xFF'}) {
            std::string damaged = whole;
            damaged[at] = byte;
            probe(damaged);
        }
    }
    for (const std::string& cmap : {Cmap(3, 1, Format4().substr(0, 30)), Cmap(3, 1, U16(4) + U16(0xFFFF)),
                                    Cmap(1, 0, Format0({}).substr(0, 100)), U16(0) + U16(0xFFFF)})
        EXPECT_EQ(TrueTypeProgram(ProgramWith(cmap)).Glyph(CharacterMap::windowsUnicode, U'A'), 0);
}

// The form's subset of DejaVu Sans (tests/data/forms/fitting.pdf, /DeSu):
// WinAnsiEncoding with č and Č at 0xE8 and 0xC8, no ř.
class FormFont : public ::testing::Test {
protected:
    void SetUp() override {
        pdf_.processFile(viewtest::Fixture("forms/fitting.pdf").c_str());
        font_ = Entry(pdf_.getRoot(), {"/AcroForm", "/DR", "/Font", "/DeSu"}).shallowCopy();
    }
    QPDF pdf_;
    QPDFObjectHandle font_;
};

TEST_F(FormFont, DrawsWhatItsEncodingProgramAndWidthsHave) {
    const auto font = ReadEmbeddedFormFont(font_);
    ASSERT_TRUE(font);
    std::uint8_t code = 0;
    const std::pair<char32_t, int> codes[] = {{U'Č', 0xC8}, {U'č', 0xE8}, {U'ž', 0x9E}, {U'A', 0x41}, {U' ', 0x20},
                                             {U'ř', -1},   {U'È', -1},   {U'@', -1},   {U'\n', -1}};
    for (const auto& [c, expected] : codes) {
        const bool drawn = font->CodeOf(c, code);
        EXPECT_EQ(drawn ? code : -1, expected) << int(c);
    }
    EXPECT_EQ(font->widths[0x41], 684);  // DejaVu Sans's "A"
    EXPECT_GT(font->tops[0xC8], font->tops[0x41]);  // the caron above "C"
    EXPECT_LT(font->descent, 0);
    EXPECT_GT(font->ascent, 700);
}

TEST_F(FormFont, OnlyWhereEveryViewerDrawsItTheSame) {
    const std::map<std::string, std::string> changes = {
        {"no encoding", "/Encoding null"},
        {"a CMap", "/Encoding /Identity-H"},
        {"not TrueType", "/Subtype /Type1"},
        {"no program", "/FontDescriptor << /Flags 32 >>"},
        {"symbolic, drawn by code", "/FontDescriptor << /Flags 4 >>"},
        {"no widths", "/Widths []"},
    };
    for (const auto& [what, change] : changes) {
        QPDFObjectHandle font = font_.shallowCopy();
        const auto space = change.find(' ');
        font.replaceKey(change.substr(0, space), QPDFObjectHandle::parse(change.substr(space + 1)));
        EXPECT_FALSE(ReadEmbeddedFormFont(font)) << what;
    }
    QPDFObjectHandle narrow = font_.shallowCopy();
    std::string widths = "[";
    for (int code = 32; code < 65; ++code) widths += "600 ";
    narrow.replaceKey("/Widths", QPDFObjectHandle::parse(widths + "-5]"));  // "A" of a negative width
    std::uint8_t code = 0;
    const auto font = ReadEmbeddedFormFont(narrow);
    EXPECT_TRUE(!font || !font->CodeOf(U'A', code));
}

// Measured in the form's font: the ink of "Ú" and "Ž" from their outlines
// stays inside a box lower than the font's line, the size shrinking for it.
TEST_F(FormFont, AccentsOfCapitalsInsideALowBox) {
    FontShelf shelf(pdf_);
    const FontChoice choice = shelf.Choose(pdf_.makeIndirectObject(font_), U"ÚČTY Žatec");
    ASSERT_FALSE(choice.font.IsEmbedded());  // the form's font, not ours
    ASSERT_EQ(choice.font.Encode(U"Č"), "(\\310)");
    const TextLayout layout = LayOutText({300, 11.5, 0}, {TextMode::singleLine, choice.text, 12, 0, 0}, choice.font);
    ASSERT_EQ(layout.runs.size(), 1u);
    EXPECT_LT(layout.fontSize, 12);
    EXPECT_FALSE(layout.cut);
    const double size = layout.fontSize / 1000;
    EXPECT_LE(layout.runs[0].y + choice.font.Top(U'Ú') * size, 11.5 + 1e-6);
    EXPECT_GE(layout.runs[0].y + choice.font.Bottom(U'Ž') * size, -1e-6);
    EXPECT_GT(choice.font.Top(U'Ú'), choice.font.Ascent());
}

// A symbolic font is drawn by code through its (3,0) map; an ordinary one
// with only a Mac map through the Mac Roman code of each character.
TEST_F(FormFont, SymbolicAndMacCharacterMaps) {
    const auto withProgram = [&](const std::string& program, int flags,
                                 const std::string& entries = "<< /Type /FontDescriptor >>") {
        QPDFObjectHandle font = font_.shallowCopy();
        QPDFObjectHandle descriptor = QPDFObjectHandle::parse(entries);
        descriptor.replaceKey("/Flags", QPDFObjectHandle::newInteger(flags));
        descriptor.replaceKey("/FontFile2", QPDFObjectHandle::newStream(&pdf_, program));
        font.replaceKey("/FontDescriptor", descriptor);
        font.replaceKey("/Encoding", QPDFObjectHandle::newName("/WinAnsiEncoding"));
        return ReadEmbeddedFormFont(font);
    };
    std::uint8_t code = 0;
    const auto symbolic = withProgram(ProgramWith(Cmap(3, 0, Format6(0xF041, {1, 0, 3}))), 4);
    ASSERT_TRUE(symbolic);
    EXPECT_TRUE(symbolic->CodeOf(U'A', code));
    EXPECT_TRUE(symbolic->CodeOf(U'C', code));  // the glyph at 0xF043, whatever it looks like
    EXPECT_FALSE(symbolic->CodeOf(U'B', code));
    const auto mac = withProgram(ProgramWith(Cmap(1, 0, Format0({{0x41, 1}, {0x83, 3}, {0x42, 2}, {0x20, 2}}))), 32);
    ASSERT_TRUE(mac);
    EXPECT_TRUE(mac->CodeOf(U'É', code));  // Mac Roman 0x83
    EXPECT_EQ(code, 0xC9);                 // in WinAnsiEncoding
    EXPECT_FALSE(mac->CodeOf(U'B', code));  // a glyph without an outline
    EXPECT_TRUE(mac->CodeOf(U' ', code));   // which a space needs not have
    EXPECT_FALSE(mac->CodeOf(U'C', code));  // no glyph in the Mac map
    EXPECT_EQ(mac->ascent, 700);  // the ink of its "A"
    EXPECT_EQ(mac->descent, -200);
    // Without plain letters the line is the descriptor's, else its FontBBox's.
    const auto accents = withProgram(ProgramWith(Cmap(1, 0, Format0({{0x83, 3}}))), 32,
                                     "<< /Ascent 5000 /Descent -180 /FontBBox [0 -300 1000 950] >>");
    ASSERT_TRUE(accents);
    EXPECT_EQ(accents->ascent, 950);
    EXPECT_EQ(accents->descent, -180);
}

}  // namespace
}  // namespace pdfform
