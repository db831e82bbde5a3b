// Field appearances: reading the default appearance, laying out text (one
// line, several lines, combs, list boxes) and the content written for it.

#include "fill/appearance/appearance_fonts.h"
#include "fill/appearance/appearance_layout.h"
#include "fill/appearance/appearance_stream.h"
#include "fill/appearance/button_appearance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>

namespace pdfform {
namespace {

// Every character 500 wide, a space 250; ascent 800, descent -200.
class FixedFont : public TextMeasure {
public:
    double Advance(char32_t c) const override { return c == U' ' ? 250 : 500; }
    int Ascent() const override { return 800; }
    int Descent() const override { return -200; }
};

const FixedFont kFont;

// FixedFont with an accented capital "Ú" reaching to 1000 and a "g" down to -300.
class AccentFont : public FixedFont {
public:
    int Top(char32_t c) const override { return c == U'Ú' ? 1000 : 800; }
    int Bottom(char32_t c) const override { return c == U'g' ? -300 : -200; }
};

const AccentFont kAccentFont;

// The top and bottom of the ink of a run drawn with kAccentFont.
double InkTop(const TextLayout& layout, const PlacedText& run) {
    double top = 800;
    for (char32_t c : run.text) top = std::max(top, static_cast<double>(kAccentFont.Top(c)));
    return run.y + top * layout.fontSize / 1000;
}

double InkBottom(const TextLayout& layout, const PlacedText& run) {
    double bottom = -200;
    for (char32_t c : run.text) bottom = std::min(bottom, static_cast<double>(kAccentFont.Bottom(c)));
    return run.y + bottom * layout.fontSize / 1000;
}

TEST(DefaultAppearance, FontSizeAndColour) {
    const struct {
        const char* da;
        const char* font;
        double size;
        const char* color;
    } cases[] = {
        {"/Helv 10 Tf 0 g", "Helv", 10, "0 g"},
        {"0 0 1 rg /F1 0 Tf", "F1", 0, "0 0 1 rg"},
        {"/TiRo 9.5 Tf 1 0 0 0 k", "TiRo", 9.5, "1 0 0 0 k"},
        {"/Helv -3 Tf", "Helv", 0, "0 g"},
        {"0.5 g", "", 0, "0.5 g"},
        {"", "", 0, "0 g"},
        {"Tf g /x rg", "", 0, "0 g"},
        {"0 g/Helv 10 Tf", "Helv", 10, "0 g"},          // no space before the name
        {"/A 5 Tf /B 7 Tf .5 g", "B", 7, "0.5 g"},       // the last Tf counts
        {"/Helv 12 Tf (0 g) 1 g", "Helv", 12, "1 g"},   // a string is no operand
    };
    for (const auto& c : cases) {
        const DefaultAppearance da = ParseDefaultAppearance(c.da);
        EXPECT_EQ(da.font, c.font) << c.da;
        EXPECT_EQ(da.size, c.size) << c.da;
        EXPECT_EQ(da.color, c.color) << c.da;
    }
}

TEST(TextLayout, WrapsAtSpacesAndLineBreaks) {
    const struct {
        std::u32string text;
        double width;
        std::vector<std::u32string> lines;
    } cases[] = {
        {U"aaaa bbbb", 2500, {U"aaaa", U"bbbb"}},
        {U"aaaa bbbb", 4500, {U"aaaa bbbb"}},
        {U"aa   bb", 1000, {U"aa", U"bb"}},
        {U"aaaaaa", 2000, {U"aaaa", U"aa"}},
        {U"a\n\nb", 5000, {U"a", U"", U"b"}},
        {U"a\r\nb\rc", 5000, {U"a", U"b", U"c"}},
        {U"", 5000, {U""}},
        {U"ab", 100, {U"a", U"b"}},  // at least one character a line
    };
    for (const auto& c : cases) EXPECT_EQ(WrapText(kFont, c.text, c.width), c.lines) << c.width;
}

// Amounts, signs and one-letter words stay with what follows, as Czech
// typesetting keeps them; where nothing else fits, any space breaks.
TEST(TextLayout, KeepsAmountsAndOneLetterWordsWithTheNextWord) {
    const struct {
        std::u32string text;
        double width;
        std::vector<std::u32string> lines;
    } cases[] = {
        {U"celkem 1 234 567,89 Kč", 7000, {U"celkem", U"1 234 567,89 Kč"}},  // digit groups and Kč
        {U"celkem 567,89 Kč", 7000, {U"celkem", U"567,89 Kč"}},              // before Kč
        {U"sleva 15 %", 4000, {U"sleva", U"15 %"}},                          // before %
        {U"bydlí v Praze", 4000, {U"bydlí", U"v Praze"}},                    // after v
        {U"A i K z", 1500, {U"A i", U"K z"}},                                // capitals too, any space at last
        {U"ve městě", 3000, {U"ve", U"městě"}},                              // two letters: a break
        {U"1\u00A0234", 1500, {U"1\u00A02", U"34"}},                         // a no-break space never breaks
    };
    for (const auto& c : cases) EXPECT_EQ(WrapText(kFont, c.text, c.width), c.lines) << c.width;
}

TEST(TextLayout, OneLineIsCentredInTheHeightAndAligned) {
    const FieldBox box{100, 20, 1};
    // Text starts 2 points inside the border; the baseline leaves equal room
    // above the ascent and below the descent.
    const double xs[] = {3, 45, 87};
    for (int q = 0; q < 3; ++q) {
        const TextLayout layout = LayOutText(box, {TextMode::singleLine, U"ab", 10, q, 0}, kFont);
        ASSERT_EQ(layout.runs.size(), 1u);
        EXPECT_DOUBLE_EQ(layout.runs[0].x, xs[q]) << q;
        EXPECT_DOUBLE_EQ(layout.runs[0].y, 7);
        EXPECT_EQ(layout.clip, (Rect{1, 1, 98, 18}));
    }
    // Line breaks are shown as spaces.
    EXPECT_EQ(LayOutText(box, {TextMode::singleLine, U"a\r\nb\nc", 10, 0, 0}, kFont).runs[0].text, U"a b c");
    // Text wider than the box starts at the left whatever the alignment.
    EXPECT_DOUBLE_EQ(LayOutText(box, {TextMode::singleLine, std::u32string(30, U'a'), 10, 2, 0}, kFont).runs[0].x, 3);
}

TEST(TextLayout, SizeZeroFillsTheHeightAndShrinksToTheWidth) {
    const FieldBox box{100, 20, 1};
    // 16 points inside the border and 1 point of room above and below, at
    // 1.15 times the size a line.
    EXPECT_NEAR(LayOutText(box, {TextMode::singleLine, U"ab", 0, 0, 0}, kFont).fontSize, 16 / 1.15, 1e-9);
    // 20 characters of 500 fit the 94 points between the margins at 9.4.
    EXPECT_NEAR(LayOutText(box, {TextMode::singleLine, std::u32string(20, U'a'), 0, 0, 0}, kFont).fontSize, 9.4,
                1e-9);
    // Several lines: the largest size up to 12 at which all lines fit.
    const TextLayout lines = LayOutText({100, 30, 1}, {TextMode::multiLine, U"a\nb\nc", 0, 0, 0}, kFont);
    EXPECT_EQ(lines.runs.size(), 3u);
    EXPECT_EQ(lines.fontSize, 7.5);  // 3 lines of 1.15 x 7.5 in 26 points; 8 would need 27.6
    EXPECT_EQ(LayOutText({100, 100, 1}, {TextMode::multiLine, U"a", 0, 0, 0}, kFont).fontSize, 12);
}

TEST(TextLayout, SeveralLinesFromTheTop) {
    const TextLayout layout = LayOutText({36, 50, 1}, {TextMode::multiLine, U"aaaa bbbb", 10, 0, 0}, kFont);
    ASSERT_EQ(layout.runs.size(), 2u);
    EXPECT_EQ(layout.runs[0], (PlacedText{3, 40, U"aaaa"}));  // 50 - border 1 - 1 - ascent 8
    EXPECT_EQ(layout.runs[1], (PlacedText{3, 28.5, U"bbbb"}));
}

TEST(TextLayout, CombPutsEachCharacterInTheMiddleOfItsCell) {
    const FieldBox box{100, 20, 1};
    const TextLayout left = LayOutText(box, {TextMode::comb, U"12", 10, 0, 5}, kFont);
    ASSERT_EQ(left.runs.size(), 2u);
    EXPECT_EQ(left.runs[0], (PlacedText{7.5, 7, U"1"}));
    EXPECT_EQ(left.runs[1], (PlacedText{27.5, 7, U"2"}));
    const TextLayout right = LayOutText(box, {TextMode::comb, U"12", 10, 2, 5}, kFont);
    EXPECT_EQ(right.runs[0].x, 67.5);
    EXPECT_EQ(right.runs[1].x, 87.5);
}

TEST(TextLayout, ListShowsTheChosenItemHighlighted) {
    ListRequest request;
    request.items = {U"a", U"b", U"c", U"d"};
    request.chosen = {false, false, false, true};
    request.fontSize = 10;
    // Two rows of 11.5 fit in 28 points: the list scrolls to the chosen item.
    const TextLayout layout = LayOutList({100, 30, 1}, request, kFont);
    ASSERT_EQ(layout.runs.size(), 1u);
    EXPECT_EQ(layout.runs[0].text, U"d");
    EXPECT_EQ(layout.highlights, (std::vector<Rect>{{1, 17.5, 98, 11.5}}));

    request.chosen = {false, true, false, false};
    const TextLayout top = LayOutList({100, 30, 1}, request, kFont);
    EXPECT_EQ(top.runs.front().text, U"a");
    EXPECT_EQ(top.highlights, (std::vector<Rect>{{1, 6, 98, 11.5}}));
}

// A box lower than the line at the size asked for: the size shrinks so that
// the accent above the capital and the descender stay inside, inside the
// border only where one is drawn.
TEST(TextFit, TheWholeLineFitsTheHeight) {
    const struct {
        double height, border, size;
        std::u32string text;
        double expectedSize;
    } cases[] = {
        {11.5, 0, 12, U"Účetní", 11.5 / 1.2},    // ink from -200 to 1000
        {11.5, 1, 12, U"Účetní", 9.5 / 1.2},     // inside a border of 1
        {11.5, 0, 12, U"Zatec", 11.5},           // ink from -200 to 800: 1.0 x the size
        {11.5, 0, 12, U"Úg", 11.5 / 1.3},        // and a descender to -300
        {30, 1, 12, U"Účetní", 12},              // fits as asked
    };
    for (const auto& c : cases) {
        const FieldBox box{200, c.height, c.border};
        const TextLayout layout = LayOutText(box, {TextMode::singleLine, c.text, c.size, 0, 0}, kAccentFont);
        ASSERT_EQ(layout.runs.size(), 1u);
        EXPECT_NEAR(layout.fontSize, c.expectedSize, 1e-9) << c.height << " " << c.border;
        EXPECT_LE(InkTop(layout, layout.runs[0]), c.height - c.border + 1e-9);
        EXPECT_GE(InkBottom(layout, layout.runs[0]), c.border - 1e-9);
        EXPECT_FALSE(layout.cut);
    }
}

// Too wide at the size asked for: smaller, down to 60 % of it, keeping the
// alignment; only past that is the text cut.
TEST(TextFit, ShrinksToTheWidthDownToTheSmallestSize) {
    const FieldBox box{64, 20, 1};  // 58 points between the margins
    const std::u32string amount = U"1234567890";  // 5000 wide: fits 58 at 11.6
    const TextLayout right = LayOutText(box, {TextMode::singleLine, amount, 14, 2, 0}, kFont);
    EXPECT_NEAR(right.fontSize, 11.6, 1e-9);
    EXPECT_NEAR(right.runs[0].x + 5000 * right.fontSize / 1000, 64 - 3, 1e-9);  // ends at the right margin
    EXPECT_FALSE(right.cut);

    const TextLayout tooLong = LayOutText(box, {TextMode::singleLine, amount + amount, 14, 2, 0}, kFont);
    EXPECT_NEAR(tooLong.fontSize, 14 * 0.6, 1e-9);
    EXPECT_TRUE(tooLong.cut);
    // Characters of 4.2 points from 3: the 15th starts at 61.8, before the
    // border at 63; the others are left out of the content.
    EXPECT_EQ(tooLong.runs[0].text, (amount + amount).substr(0, 15));
    // Never under 4 points, and a size asked for below that stays.
    const std::u32string longer = amount + amount + amount + amount;
    EXPECT_EQ(LayOutText(box, {TextMode::singleLine, longer, 5, 0, 0}, kFont).fontSize, 4);
    EXPECT_EQ(LayOutText(box, {TextMode::singleLine, longer, 3, 0, 0}, kFont).fontSize, 3);
    EXPECT_EQ(SmallestSize(0), 4);
    // Nothing to show is never cut.
    EXPECT_FALSE(LayOutText({10, 2, 1}, {TextMode::singleLine, U"  ", 12, 0, 0}, kFont).cut);
}

// Three lines at 8 points in a box 24 points high: the size shrinks until
// every line shows; past the smallest size the field is cut.
TEST(TextFit, EveryLineOfSeveralShows) {
    const FieldBox box{200, 24, 1};
    const TextLayout three = LayOutText(box, {TextMode::multiLine, U"Hlavní 12\nŮvaly\n250 82 Úvaly", 8, 0, 0},
                                        kAccentFont);
    ASSERT_EQ(three.runs.size(), 3u);
    EXPECT_LT(three.fontSize, 8);
    EXPECT_GE(three.fontSize, 8 * 0.6);
    EXPECT_LE(InkTop(three, three.runs[0]), 24 - 1);
    EXPECT_GE(InkBottom(three, three.runs[2]), 1);
    EXPECT_FALSE(three.cut);
    EXPECT_EQ(LayOutText({200, 100, 1}, {TextMode::multiLine, U"a\nb\nc", 8, 0, 0}, kAccentFont).fontSize, 8);

    // Past the smallest size, whole lines only: at 4.8 points a line takes
    // 5.52, the fourth would reach below the border; four are left out.
    const TextLayout seven = LayOutText(box, {TextMode::multiLine, U"1\n2\n3\n4\n5\n6\n7", 8, 0, 0}, kAccentFont);
    EXPECT_NEAR(seven.fontSize, 4.8, 1e-9);
    EXPECT_TRUE(seven.cut);
    ASSERT_EQ(seven.runs.size(), 3u);
    EXPECT_EQ(seven.runs.back().text, U"3");
    EXPECT_GE(InkBottom(seven, seven.runs.back()), 1 - 1e-9);
    EXPECT_EQ(seven.hiddenLines, 4);
    // Empty lines left out are not counted.
    EXPECT_EQ(LayOutText(box, {TextMode::multiLine, U"1\n2\n3\n4\n\n\n7", 8, 0, 0}, kAccentFont).hiddenLines, 2);
    EXPECT_EQ(three.hiddenLines, 0);
    // A form asking for an absurd size is answered in a few steps.
    const TextLayout huge = LayOutText(box, {TextMode::multiLine, U"a\nb", 1e9, 0, 0}, kAccentFont);
    EXPECT_NEAR(huge.fontSize, 6e8, 1);
    EXPECT_TRUE(huge.cut);
}

TEST(TextFit, CombCellsShrinkLikeOneLine) {
    // Cells of 7 points hold a character 500 wide up to 14 points.
    const TextLayout comb = LayOutText({35, 20, 1}, {TextMode::comb, U"12345", 16, 0, 5}, kFont);
    EXPECT_NEAR(comb.fontSize, 14, 1e-9);
    EXPECT_FALSE(comb.cut);
    EXPECT_TRUE(LayOutText({35, 20, 1}, {TextMode::comb, U"123456", 10, 0, 5}, kFont).cut);
}

// A comb of size 0 fills its cells: 12 points high, a border of 1 and half
// a point above and below leave 9 for ink from -200 to 800; in cells of 4
// points, a character 500 wide fits at 8. A size asked for stays.
TEST(TextFit, CombOfSizeZeroFillsItsCells) {
    const struct {
        double width, size, expected;
    } cases[] = {{100, 0, 9}, {40, 0, 8}, {100, 7, 7}, {100, 10, 10}};
    for (const auto& c : cases) {
        const TextLayout comb = LayOutText({c.width, 12, 1}, {TextMode::comb, U"1234", c.size, 0, 10}, kFont);
        EXPECT_NEAR(comb.fontSize, c.expected, 1e-9) << c.width << " " << c.size;
        EXPECT_FALSE(comb.cut);
    }
}

// The encodings of the form's standard fonts: a base encoding with the
// glyphs a /Differences array puts in, whatever the array holds.
TEST(FontEncoding, DifferencesOverABaseEncoding) {
    const auto win = EncodingOf(QPDFObjectHandle::parse(
        "<< /BaseEncoding /WinAnsiEncoding /Differences [ /x 200 /Ccaron 232 /ccaron /uni0159 255 /zcaron /lost "
        "-5 /y 300 /z (s) 66 /nosuchglyph ] >>"));
    ASSERT_TRUE(win);
    EXPECT_EQ(win->chars[200], U'Č');
    EXPECT_EQ(win->chars[232], U'č');
    EXPECT_EQ(win->chars[233], U'ř');
    EXPECT_EQ(win->chars[255], U'ž');
    EXPECT_EQ(win->chars[65], U'A');      // from WinAnsiEncoding
    EXPECT_EQ(win->chars[66], U'\0');     // a glyph not drawn here
    EXPECT_EQ(win->chars[0x80], U'€');
    const auto standard = EncodingOf(QPDFObjectHandle::parse("<< /Differences [ 65 /Aacute ] >>"));
    ASSERT_TRUE(standard);
    EXPECT_EQ(standard->chars[65], U'Á');
    EXPECT_EQ(standard->chars[39], U'\u2019');  // StandardEncoding's quoteright
    for (const char* other : {"/Identity-H", "/NoSuchEncoding", "<< /BaseEncoding /Nope >>", "5"})
        EXPECT_FALSE(EncodingOf(QPDFObjectHandle::parse(other))) << other;
    const std::pair<const char*, char32_t> names[] = {{"zcaron", U'ž'}, {"uni017E", U'ž'}, {"u017E", U'ž'},
                                                      {"uniZZZZ", 0},   {"u1F600", 0},      {"", 0}};
    for (const auto& [name, code] : names) EXPECT_EQ(GlyphCharacter(name), code) << name;
}

TEST(AppearanceStream, TextSectionBytes) {
    TextLayout layout;
    layout.fontSize = 10;
    layout.clip = {1, 1, 98, 18};
    layout.highlights = {{1, 2, 98, 11.5}};
    layout.runs = {{3, 7, U"ab"}, {3, 0.125, U""}, {3.333, -4, U"c"}};
    const std::string section = TextSection(layout, "Helv", "0 0 1 rg", [](const std::u32string& text) {
        return "(" + std::string(text.begin(), text.end()) + ")";
    });
    EXPECT_EQ(section,
              "/Tx BMC\nq\n1 1 98 18 re W n\n0.6 0.75 0.85 rg\n1 2 98 11.5 re f\nBT\n/Helv 10 Tf\n0 0 1 rg\n"
              "1 0 0 1 3 7 Tm\n(ab) Tj\n1 0 0 1 3.33 -4 Tm\n(c) Tj\nET\nQ\nEMC\n");
}

TEST(AppearanceStream, ReplacesOnlyTheTextSection) {
    const std::string content =
        "0.9 g 0 0 10 10 re f\n/Tx BMC\nq BT (EMC \\) BMC) Tj ET /Span <</A 1>> BDC EMC Q\nEMC\n1 0 0 RG S\n";
    std::string out;
    ASSERT_TRUE(ReplaceTextSection(content, "NEW\n", out));
    EXPECT_EQ(out, "0.9 g 0 0 10 10 re f\nNEW\n\n1 0 0 RG S\n");
    EXPECT_FALSE(ReplaceTextSection("0 g 0 0 5 5 re f", "NEW", out));
    EXPECT_FALSE(ReplaceTextSection("/Tx BMC q", "NEW", out));  // never closed
    EXPECT_TRUE(DrawsText("q BT /F1 9 Tf (x) Tj ET Q"));
    EXPECT_FALSE(DrawsText("q (BT) Tj Q"));
}

TEST(AppearanceStream, BackgroundAndBorder) {
    EXPECT_EQ(BoxDrawing({{1}, {0, 0, 1}, 1, 'S'}, 20, 10),
              "1 g\n0 0 20 10 re f\n0 0 1 RG\n1 w\n0.5 0.5 19 9 re S\n");
    EXPECT_EQ(BoxDrawing({{}, {0}, 2, 'U'}, 20, 10), "0 G\n2 w\n0 1 m 20 1 l S\n");
    EXPECT_EQ(BoxDrawing({{0, 0, 0, 0}, {}, 1, 'S'}, 20, 10), "0 0 0 0 k\n0 0 20 10 re f\n");
    EXPECT_EQ(BoxDrawing({{0.5, 0.5}, {}, 1, 'S'}, 20, 10), "");  // two components are no colour
}

// A check box's mark: the ZapfDingbats check (ink from 36 to 811 across
// and -13 to 706 up, in thousandths) centred in the box; off, only the box.
TEST(ButtonAppearance, MarkCentredOnTheBox) {
    const WidgetLook none{{}, {}, 1, 'S'};
    EXPECT_EQ(ButtonContent({false, '4', 8, "0 g"}, none, 20, 20, true, "ZaDb"),
              "q\nBT\n/ZaDb 8 Tf\n0 g\n1 0 0 1 6.61 7.23 Tm\n(4) Tj\nET\nQ\n");
    EXPECT_EQ(ButtonContent({false, '4', 8, "0 g"}, none, 20, 20, false, "ZaDb"), "");
    // A size of 0, or one too large: as large as fits a point inside the
    // border: 16 points across for the check's 775 thousandths.
    const WidgetLook framed{{1}, {0}, 1, 'S'};
    for (double size : {0.0, 50.0}) {
        const std::string content = ButtonContent({false, '4', size, "0 g"}, framed, 20, 20, true, "ZaDb");
        EXPECT_EQ(content.rfind("1 g\n0 0 20 20 re f\n0 G\n1 w\n0.5 0.5 19 19 re S\n", 0), 0u) << content;
        EXPECT_NE(content.find("/ZaDb 20.65 Tf"), std::string::npos) << content;
    }
    // A radio button's background and border are round.
    const std::string radio = ButtonContent({true, 'l', 0, "0 0 1 rg"}, framed, 20, 20, true, "ZaDb");
    EXPECT_EQ(radio.rfind("1 g\n20 10 m\n20 15.52 15.52 20 10 20 c\n", 0), 0u) << radio;
    EXPECT_NE(radio.find("0 0 1 rg\n1 0 0 1"), std::string::npos) << radio;
}

TEST(AppearanceStream, Numbers) {
    const std::pair<double, const char*> cases[] = {{12, "12"}, {-0.5, "-0.5"}, {3.14159, "3.14"}, {-0.001, "0"},
                                                    {1e300 * 1e300, "0"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(Number(value), text);
}

// Content and default appearances are read and written the same under a
// locale whose decimal separator is a comma.
TEST(AppearanceStream, NumbersIgnoreTheLocale) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8")) GTEST_SKIP() << "no Czech locale here";
    const std::string number = Number(12.5);
    const DefaultAppearance da = ParseDefaultAppearance("/Helv 9.5 Tf 0.25 g");
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(number, "12.5");
    EXPECT_EQ(da.size, 9.5);
    EXPECT_EQ(da.color, "0.25 g");
}

}  // namespace
}  // namespace pdfform
