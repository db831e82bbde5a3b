// What a reader of the filled copy sees on fields as real forms have them
// (tests/data/forms/fitting.pdf): every value whole inside its box, digits
// in the form's Helvetica, letters kept for a viewer that draws a field
// again, no stale XFA data, and a problem for every value not shown whole.
// The copy is read back with poppler (pdftotext -bbox) and qpdf.

#include "tests/fill/filled_once.h"
#include "tests/view/view_support.h"
#include "fill/fill_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

namespace pdfform {
namespace {

using viewtest::Quoted;

std::string Fitting() { return viewtest::Fixture("forms/fitting.pdf"); }

std::vector<std::string> WordsOf(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Poppler's box of a word reaches to the font's ascent and descent, which
// lie a little outside the ink of the letters drawn.
constexpr double kSlack = 0.4;

bool Inside(const viewtest::Box& word, const viewtest::Box& box) {
    return word.x1 >= box.x1 - kSlack && word.x2 <= box.x2 + kSlack && word.y1 >= box.y1 - kSlack &&
           word.y2 <= box.y2 + kSlack;
}

// The words of the page that begin inside the field's box, in reading order.
std::vector<viewtest::Word> WordsIn(const std::vector<viewtest::Word>& words, const viewtest::Box& box) {
    std::vector<viewtest::Word> out;
    for (const viewtest::Word& word : words) {
        if (word.box.x1 >= box.x1 && word.box.x1 < box.x2 && word.box.y1 < box.y2 && word.box.y2 > box.y1)
            out.push_back(word);
    }
    return out;
}

const std::vector<XfdfField> kValues = {
    {"Nazev", {"Účetní Žatec Řeznictví Ťapka"}},   // Helv 12 in a box 11.5 high
    {"Castka", {"1 234 567,89"}},                  // right-aligned, too wide at 10
    {"Adresa", {"Hlavní 12\nÚvaly u Prahy\n250 82 Úvaly"}},  // 3 lines, 8 points, 24 high
    {"Cislo", {"12 500,00 Kč Řehoř"}},             // Helvetica with /Differences
    {"Tucne", {"Kateřina Ďurčová"}},               // Helvetica-Bold lacks ř and Ď
    {"Poznamka", {"od 1. \u0096 5. ledna"}},       // U+0096 of a code page 852 file
    {"Pismo", {"Čížek 12 500,00 Kč"}},             // an embedded subset that has these letters
    {"PismoCizi", {"Řehoř Ďurčová"}},              // and lacks ř, Ř and Ď
};

struct FittingFilling {
    static std::string Form() { return Fitting(); }
    static std::vector<XfdfField> Values() { return kValues; }
};
using FilledFitting = FilledOnce<FittingFilling>;

TEST_F(FilledFitting, EveryWordWholeInsideItsBox) {
    EXPECT_TRUE(problems_.empty());
    const std::vector<viewtest::Word> words = viewtest::Words(Out());
    for (const XfdfField& value : kValues) {
        const viewtest::Box box = viewtest::FieldBox(Out(), value.name);
        const std::vector<viewtest::Word> shown = WordsIn(words, box);
        std::vector<std::string> texts;
        for (const viewtest::Word& word : shown) {
            texts.push_back(word.text);
            EXPECT_TRUE(Inside(word.box, box)) << value.name << ": \"" << word.text << "\" from " << word.box.y1
                                               << " to " << word.box.y2 << ", box from " << box.y1 << " to "
                                               << box.y2;
        }
        const std::string expected = value.name == "Poznamka" ? "od 1. – 5. ledna" : value.values[0];
        EXPECT_EQ(texts, WordsOf(expected)) << value.name;
    }
    std::string output;
    EXPECT_EQ(viewtest::Run("qpdf --check " + Quoted(Out()), &output), 0) << output;
    EXPECT_EQ(viewtest::RenderWarnings(Out()), "");
}

TEST_F(FilledFitting, RightAlignedAmountEndsAtTheRightMargin) {
    const viewtest::Box box = viewtest::FieldBox(Out(), "Castka");
    const std::vector<viewtest::Word> shown = WordsIn(viewtest::Words(Out()), box);
    ASSERT_FALSE(shown.empty());
    EXPECT_NEAR(shown.back().box.x2, box.x2 - 3, 0.05);  // the border and the margin
}

// The digits of a field in Helvetica with a /Differences encoding are drawn
// in Helvetica: "500,00" is 5 x 556 + 278 thousandths wide, at 10 points
// 30.58 (DejaVu Sans would give 34.98).
TEST_F(FilledFitting, DigitsInTheFormsHelveticaWithDifferences) {
    const std::vector<viewtest::Word> shown =
        WordsIn(viewtest::Words(Out()), viewtest::FieldBox(Out(), "Cislo"));
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_NEAR(shown[1].box.x2 - shown[1].box.x1, 30.58, 0.05) << shown[1].text;
}

// A viewer that draws a field again takes the font its /DA names from /DR:
// fields drawn in an embedded font name it (Liberation Sans for the form's
// Helvetica, its bold for Helvetica-Bold), the others keep their own.
TEST_F(FilledFitting, RedrawingViewersFindTheLettersAndNoXfa) {
    const auto widgets = viewtest::FormWidgets(Out());
    std::map<std::string, std::string> da;
    for (const auto& widget : widgets) da[widget.field] = viewtest::ObjectEntry(Out(), widget.object, "/DA");
    EXPECT_EQ(da["Nazev"], "/PdfformLiberationSans 12 Tf 0 g");
    EXPECT_EQ(da["Tucne"], "/PdfformLiberationSans-Bold 10 Tf 0 g");
    EXPECT_EQ(da["Cislo"], "/HeCz 10 Tf 0 g");
    EXPECT_EQ(da["Poznamka"], "0 g/Helv 10 Tf");
    const std::string resources = viewtest::AcroFormEntry(Out(), "/DR");
    EXPECT_NE(resources.find("\"/PdfformLiberationSans\""), std::string::npos) << resources;
    EXPECT_NE(resources.find("\"/PdfformLiberationSans-Bold\""), std::string::npos) << resources;
    EXPECT_NE(resources.find("\"/PdfformSans\""), std::string::npos) << resources;  // PismoCizi
    EXPECT_NE(resources.find("\"/HeCz\""), std::string::npos) << resources;
    ASSERT_NE(viewtest::AcroFormEntry(Fitting(), "/XFA"), "");
    EXPECT_EQ(viewtest::AcroFormEntry(Out(), "/XFA"), "");
}

// The content of the normal appearance of a field's first widget.
std::string AppearanceOf(const std::string& pdf, const std::string& field) {
    for (const auto& widget : viewtest::FormWidgets(pdf)) {
        if (widget.field != field) continue;
        std::string object;
        viewtest::Run("qpdf --show-object=" + widget.object.substr(0, widget.object.find(' ')) + " " + Quoted(pdf),
                      &object);
        const auto at = object.find("/AP << /N ");
        if (at == std::string::npos) return {};
        const std::string stream = object.substr(at + 10, object.find(' ', at + 10) - at - 10);
        std::string content;
        viewtest::Run("qpdf --show-object=" + stream + " --filtered-stream-data " + Quoted(pdf), &content);
        return content;
    }
    return {};
}

// A field whose font the form embeds is drawn in it, in its own encoding
// (Č and č through /Differences at 0xC8 and 0xE8), and keeps its /DA, where
// the font has every letter; where it lacks one, in DejaVu Sans, named in
// the field's /DA.
TEST_F(FilledFitting, FormsEmbeddedFontWhereItHasEveryLetter) {
    const std::string own = AppearanceOf(Out(), "Pismo");
    EXPECT_NE(own.find("/DeSu 10 Tf"), std::string::npos) << own;
    EXPECT_NE(own.find("(\\310\\355\\236ek 12 500,00 K\\350) Tj"), std::string::npos) << own;
    const std::string other = AppearanceOf(Out(), "PismoCizi");
    EXPECT_NE(other.find("/PdfformSans 10 Tf"), std::string::npos) << other;
    std::map<std::string, std::string> da;
    for (const auto& widget : viewtest::FormWidgets(Out()))
        da[widget.field] = viewtest::ObjectEntry(Out(), widget.object, "/DA");
    EXPECT_EQ(da["Pismo"], "/DeSu 10 Tf 0 g");
    EXPECT_EQ(da["PismoCizi"], "/PdfformSans 10 Tf 0 g");
    std::string fonts;
    ASSERT_EQ(viewtest::Run("pdffonts " + Quoted(Out()), &fonts), 0);
    EXPECT_NE(fonts.find("KDXZQA+DejaVuSans "), std::string::npos) << fonts;
}

// A field in the form's Helvetica-Bold that lacks its letters is drawn in
// Liberation Sans Bold, not in the regular weight; DejaVu Sans is embedded
// only for the embedded font that lacks letters (no Bold of it is used).
TEST_F(FilledFitting, BoldStaysBold) {
    std::string fonts;
    ASSERT_EQ(viewtest::Run("pdffonts " + Quoted(Out()), &fonts), 0);
    EXPECT_NE(fonts.find("PDFFRM+LiberationSans-Bold "), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("PDFFRM+LiberationSans-Regular "), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find("DejaVuSans-Bold"), std::string::npos) << fonts;
}

// The font and size of the last "Tf" of an appearance, as "/Name size".
std::string FontOfAppearance(const std::string& content) {
    std::string last;
    const std::regex tf(R"((/[^\s/]+\s+[0-9.]+)\s+Tf)");
    for (auto it = std::sregex_iterator(content.begin(), content.end(), tf); it != std::sregex_iterator(); ++it)
        last = (*it)[1];
    return last;
}

// "Třeboň" in the form's Helvetica (ř and ň are not in its encoding) is
// drawn in Liberation Sans with Helvetica's widths: T 611, ř 333, e b o ň
// 556 each, 3168 thousandths of the size. In a box too low for the size
// (12 in 11.5), "Žďár" shrinks to the size "Žatec" takes in Helvetica
// itself, as both reach up to the caron of Ž.
TEST(FillFitting, LettersHelveticaLacksInLiberationSansOfItsWidths) {
    viewtest::TempDir dir;
    std::map<std::string, std::string> font;
    for (const char* value : {"Žatec", "Žďár", "Třeboň"}) {
        ASSERT_TRUE(FillForm(Fitting(), {{"Nazev", {value}}}, dir / (std::string(value) + ".pdf")).empty());
        font[value] = FontOfAppearance(AppearanceOf(dir / (std::string(value) + ".pdf"), "Nazev"));
    }
    const auto sizeOf = [](const std::string& tf) { return std::stod(tf.substr(tf.find(' '))); };
    ASSERT_EQ(font["Žatec"].rfind("/Helv ", 0), 0u) << font["Žatec"];
    ASSERT_EQ(font["Žďár"].rfind("/PdfformLiberationSans ", 0), 0u) << font["Žďár"];
    ASSERT_EQ(font["Třeboň"].rfind("/PdfformLiberationSans ", 0), 0u) << font["Třeboň"];
    EXPECT_LT(sizeOf(font["Žatec"]), 11.5);
    EXPECT_NEAR(sizeOf(font["Žďár"]), sizeOf(font["Žatec"]), 0.1);
    const std::string trebon = dir / "Třeboň.pdf";
    const auto words = WordsIn(viewtest::Words(trebon), viewtest::FieldBox(trebon, "Nazev"));
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].text, "Třeboň");
    EXPECT_NEAR(words[0].box.x2 - words[0].box.x1, 3.168 * sizeOf(font["Třeboň"]), 0.05);
    std::string fonts;
    ASSERT_EQ(viewtest::Run("pdffonts " + Quoted(trebon), &fonts), 0);
    EXPECT_NE(fonts.find("PDFFRM+LiberationSans-Regular "), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find("PDFFRM+DejaVu"), std::string::npos) << fonts;
}

// A form whose values its own fonts draw gets no font: the copy hardly grows.
TEST(FillFitting, NoFontEmbeddedWhereNoneIsNeeded) {
    viewtest::TempDir dir;
    ASSERT_TRUE(FillForm(Fitting(), {{"Nazev", {"Žatec"}}, {"Castka", {"1 234,50"}}}, dir / "out.pdf").empty());
    std::string fonts;
    ASSERT_EQ(viewtest::Run("pdffonts " + Quoted(dir / "out.pdf"), &fonts), 0);
    EXPECT_EQ(fonts.find("PDFFRM+"), std::string::npos) << fonts;
    EXPECT_LT(std::filesystem::file_size(dir / "out.pdf"), std::filesystem::file_size(Fitting()) + 8 * 1024);
}

// Past the smallest size a value is cut, and the problem list names it.
TEST(FillFitting, ValuesNotShownWholeAreNamed) {
    viewtest::TempDir dir;
    const std::string tooLong = "1 234 567 890 123 456 789,00";
    const auto problems =
        FillForm(Fitting(), {{"Castka", {tooLong}}, {"Adresa", {"1\n2\n3\n4\n5\n6\n7"}}, {"Nazev", {"Jan 日"}}},
                 dir / "out.pdf");
    const std::vector<FieldProblem> expected = {{FieldProblem::Kind::notDrawn, "Nazev", "日"},
                                                {FieldProblem::Kind::cutOff, "Castka", tooLong},
                                                {FieldProblem::Kind::linesHidden, "Adresa", "4"}};
    EXPECT_EQ(problems, expected);
}

}  // namespace
}  // namespace pdfform
