// What a reader sees of a form made by another program
// (tests/data/forms/looks.pdf): buttons without appearances drawn with their
// marks, no problem for what the user never filled, amounts kept on one line
// and only whole lines shown, combs filling their cells, and a flattened copy
// with no trace of the fields and its push button printed.

#include "tests/fill/filled_once.h"
#include "tests/view/view_support.h"
#include "fill/fill_form.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <regex>

namespace pdfform {
namespace {

using viewtest::Quoted;

std::string Looks() { return viewtest::Fixture("forms/looks.pdf"); }

const std::string kAmounts =
    "Záloha 1 234 567,89 Kč, doplatek 12 345,00 Kč a sleva 15 % v Praze i v Brně, k úhradě 7 654 321,00 Kč "
    "o 3 dny později s úrokem 2 % z dlužné částky";

struct LooksFilling {
    static std::string Form() { return Looks(); }
    static std::vector<XfdfField> Values() {
        return {{"Volba", {"dva"}},           {"Souhlas", {"Ano"}}, {"Potvrzeni", {"Ano"}},
                {"Castky", {kAmounts}},       {"RodneCislo", {"8001011234"}}, {"Cislo", {"123"}}};
    }
};
using FilledLooks = FilledOnce<LooksFilling>;

// The decoded normal appearance of the field's first widget that is on, or
// of its first widget (for a button, the appearance of its state).
std::string AppearanceOf(const std::string& pdf, const std::string& field) {
    QPDF document;
    document.processFile(pdf.c_str());
    for (QPDFObjectHandle object : document.getAllObjects()) {
        if (!object.isDictionary() || !object.getKey("/T").isString() ||
            object.getKey("/T").getUTF8Value() != field)
            continue;
        std::vector<QPDFObjectHandle> widgets = {object};
        if (object.getKey("/Kids").isArray()) widgets = object.getKey("/Kids").getArrayAsVector();
        QPDFObjectHandle widget = widgets.front();
        for (QPDFObjectHandle kid : widgets)
            if (kid.getKey("/AS").isName() && kid.getKey("/AS").getName() != "/Off") widget = kid;
        QPDFObjectHandle normal = widget.getKey("/AP").getKey("/N");
        if (normal.isDictionary()) normal = normal.getKey(widget.getKey("/AS").getName());
        if (!normal.isStream()) return {};
        const auto data = normal.getStreamData(qpdf_dl_generalized);
        return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    }
    return {};
}

double FontSizeIn(const std::string& content) {
    std::smatch match;
    if (!std::regex_search(content, match, std::regex(R"(/\S+ ([0-9.]+) Tf)"))) return 0;
    return std::stod(match[1]);
}

TEST_F(FilledLooks, ButtonsWithoutAppearancesShowTheChosenState) {
    std::map<std::string, std::vector<std::string>> states;
    for (const viewtest::FormWidget& widget : viewtest::FormWidgets(Out())) states[widget.field].push_back(widget.state);
    // The radio buttons' on states are their places (the field has /Opt),
    // the check box's its down appearance's, the other's the value's.
    EXPECT_EQ(states["Volba"], (std::vector<std::string>{"/Off", "/1", "/Off"}));
    EXPECT_EQ(states["Souhlas"], std::vector<std::string>{"/Ano"});
    EXPECT_EQ(states["Potvrzeni"], std::vector<std::string>{"/Ano"});
    for (const auto& [widget, drawn] : viewtest::WidgetsHaveAppearance(Out())) EXPECT_TRUE(drawn) << widget;
    EXPECT_FALSE(viewtest::NeedsAppearances(Out()));
    // The marks: /MK /CA in ZapfDingbats, in the colour of /DA; a check
    // box's size 10 stays.
    const std::string cross = AppearanceOf(Out(), "Volba");
    EXPECT_NE(cross.find("(8) Tj"), std::string::npos) << cross;
    EXPECT_NE(cross.find("0 0 1 rg"), std::string::npos) << cross;
    const std::string check = AppearanceOf(Out(), "Souhlas");
    EXPECT_NE(check.find("/ZaDb 10 Tf"), std::string::npos) << check;
    EXPECT_NE(check.find("(4) Tj"), std::string::npos) << check;
    EXPECT_NE(AppearanceOf(Out(), "Potvrzeni").find("(H) Tj"), std::string::npos);
    std::string fonts;
    ASSERT_EQ(viewtest::Run("pdffonts " + Quoted(Out()), &fonts), 0);
    EXPECT_NE(fonts.find("ZapfDingbats"), std::string::npos) << fonts;
}

// The hidden 2 x 6 point field holds a value the data file never names:
// drawn as the form has it, and no problem of the user's.
TEST_F(FilledLooks, FieldsTheDataLeavesAloneAreNoProblem) {
    EXPECT_TRUE(problems_.empty());
    EXPECT_EQ(viewtest::ReadFields(Out())["Skryte"].text, "12345678");
    viewtest::TempDir dir;
    EXPECT_TRUE(FillForm(Looks(), {{"Skryte", {"1234567890"}}}, dir / "out.pdf").empty());
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// No line ends inside an amount, before "Kč" or "%", or after a one-letter
// word.
TEST_F(FilledLooks, AmountsAndOneLetterWordsStayWithTheNextWord) {
    const viewtest::Box box = viewtest::FieldBox(Out(), "Castky");
    std::vector<viewtest::Word> words;
    for (const viewtest::Word& word : viewtest::Words(Out()))
        if (word.box.x1 >= box.x1 && word.box.x2 <= box.x2 && word.box.y1 >= box.y1 && word.box.y2 <= box.y2)
            words.push_back(word);
    ASSERT_GT(words.size(), 30u);
    int lines = 1;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& before = words[i - 1].text;
        const std::string& after = words[i].text;
        const bool sameLine = std::abs(words[i].box.y1 - words[i - 1].box.y1) < 1;
        lines += sameLine ? 0 : 1;
        const bool number = IsDigit(before.back()) && IsDigit(after.front());
        const bool sign = after.rfind("Kč", 0) == 0 || after.front() == '%';
        const bool oneLetter = before.size() == 1 && std::string("ksvzouaiKSVZOUAI").find(before) != std::string::npos;
        if (number || sign || oneLetter) {
            EXPECT_TRUE(sameLine) << "\"" << before << "\" / \"" << after << "\"";
        }
    }
    EXPECT_GT(lines, 2);
}

TEST_F(FilledLooks, CombOfSizeZeroFillsItsCellsAndAFixedSizeStays) {
    // 12 points high, a border of 1: Helvetica's digits at more than 9
    // points, not the 7 of a line of ordinary text.
    EXPECT_GT(FontSizeIn(AppearanceOf(Out(), "RodneCislo")), 9);
    EXPECT_EQ(FontSizeIn(AppearanceOf(Out(), "Cislo")), 9);
}

// Too many lines even in the smallest letters: whole lines only, the rest
// left out of the content and counted in the problem.
TEST(FillLooks, LinesThatDoNotFitAreLeftOutAndCounted) {
    viewtest::TempDir dir;
    std::string value;
    for (int line = 1; line <= 12; ++line) value += "Radek" + std::to_string(line) + "\n";
    const auto problems = FillForm(Looks(), {{"Castky", {value}}}, dir / "out.pdf");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].kind, FieldProblem::Kind::linesHidden);
    const int hidden = std::stoi(problems[0].value);
    EXPECT_GT(hidden, 0);
    const std::string content = AppearanceOf(dir / "out.pdf", "Castky");
    for (int line = 1; line <= 12; ++line) {
        const bool shown = line <= 12 - hidden;
        EXPECT_EQ(content.find("(Radek" + std::to_string(line) + ")") != std::string::npos, shown) << line;
    }
}

// NeedAppearances stays while a widget has nothing of its own to show (here
// a push button stripped of its appearance).
TEST(FillLooks, ViewersStillAskedToDrawAWidgetWithoutAppearance) {
    viewtest::TempDir dir;
    const std::string form = Looks(), bare = dir / "bare.pdf";
    {
        QPDF document;
        document.processFile(form.c_str());
        for (QPDFObjectHandle object : document.getAllObjects())
            if (object.isDictionary() && object.getKey("/T").isString() && object.getKey("/T").getUTF8Value() == "Tisk")
                object.removeKey("/AP");
        QPDFWriter writer(document, bare.c_str());  // opened as it is written
        writer.write();
    }
    FillForm(bare, {{"Volba", {"tri"}}}, dir / "out.pdf");
    EXPECT_TRUE(viewtest::NeedsAppearances(dir / "out.pdf"));
    // Flattened all the same: the chosen radio button's mark is in the page.
    FillForm(bare, {{"Volba", {"tri"}}}, dir / "flat.pdf", {true});
    EXPECT_TRUE(viewtest::FormWidgets(dir / "flat.pdf").empty());
    std::string fonts;
    ASSERT_EQ(viewtest::Run("pdffonts " + Quoted(dir / "flat.pdf"), &fonts), 0);
    EXPECT_NE(fonts.find("ZapfDingbats"), std::string::npos) << fonts;
}

// The flattened copy: no widget left anywhere (the structure tree pointed to
// every one), the parent tree keeps only the page's own entry, and the push
// button prints.
TEST(FillLooks, FlattenedCopyHasNoFieldsLeftAndPrintsThePushButton) {
    viewtest::TempDir dir;
    FillForm(Looks(), LooksFilling::Values(), dir / "flat.pdf", {true});
    const std::string flat = dir / "flat.pdf";
    QPDF document;
    document.processFile(flat.c_str());
    int widgets = 0, objectReferences = 0;
    for (QPDFObjectHandle object : document.getAllObjects()) {
        if (!object.isDictionary()) continue;
        widgets += object.getKey("/Subtype").isNameAndEquals("/Widget");
        objectReferences += object.getKey("/Type").isNameAndEquals("/OBJR");
    }
    EXPECT_EQ(widgets, 0);
    EXPECT_EQ(objectReferences, 0);
    QPDFObjectHandle nums = document.getRoot().getKey("/StructTreeRoot").getKey("/ParentTree").getKey("/Nums");
    ASSERT_TRUE(nums.isArray());
    EXPECT_EQ(nums.getArrayNItems(), 2);  // the page's marked content, key 8
    const std::string text = viewtest::PageText(dir / "flat.pdf");
    EXPECT_NE(text.find("Tisk", text.find("Tisk") + 1), std::string::npos) << text;  // the label and the button
    std::string output;
    EXPECT_EQ(viewtest::Run("qpdf --check " + Quoted(dir / "flat.pdf"), &output), 0) << output;
}

}  // namespace
}  // namespace pdfform
