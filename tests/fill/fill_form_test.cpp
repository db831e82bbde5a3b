// Filling the test forms: every field holds its value when read back, on
// every widget, the values are drawn into the page (also without
// NeedAppearances), Czech letters and signs included, the file passes qpdf's
// check and renders without a warning, and failures name their file.

#include "tests/fill/filled_once.h"
#include "tests/view/view_support.h"
#include "fill/fill_form.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>
#include <utime.h>

namespace pdfform {
namespace {

using viewtest::Quoted;

const std::string kName = "Řehoř Čížek ůě 20 °C «ano»";
const std::string kNote = "První řádek\nDruhý tučně konec";

std::string AllFields() { return viewtest::Fixture("forms/allfields.pdf"); }

std::vector<XfdfField> CzechValues() {
    return {{"Jmeno", {kName}},      {"Poznamka", {kNote}},  {"Souhlas", {"Ano"}},
            {"Pohlavi", {"Z"}},      {"Kraj", {"Jihomoravský"}},
            {"Jazyky", {"čeština", "němčina"}}};
}

// The test form filled once with CzechValues, shared by the tests that only
// look at the result.
struct FormFilling {
    static std::string Form() { return AllFields(); }
    static std::vector<XfdfField> Values() { return CzechValues(); }
};
using FilledForm = FilledOnce<FormFilling>;

// Reads back the copy the fixture filled once, which must have come with no problems. Pohlavi
// shows {false, true} because the value "Z" is the state of its second widget only. Jazyky keeps
// both values in the order given, so the list takes several choices.
TEST_F(FilledForm, EveryFieldHoldsItsValue) {
    EXPECT_TRUE(problems_.empty());
    auto fields = viewtest::ReadFields(Out());
    EXPECT_EQ(fields["Jmeno"].text, kName);
    EXPECT_EQ(fields["Poznamka"].text, kNote);
    EXPECT_EQ(fields["Souhlas"].buttonOn, std::vector<bool>{true});
    EXPECT_EQ(fields["Pohlavi"].buttonOn, (std::vector<bool>{false, true}));
    EXPECT_EQ(fields["Kraj"].selected, std::vector<std::string>{"Jihomoravský"});
    EXPECT_EQ(fields["Jazyky"].selected, (std::vector<std::string>{"čeština", "němčina"}));
}

// Runs qpdf on the filled copy and prints its report only when the exit code is not zero.
// RenderWarnings yields an empty string when the renderer complains about nothing.
TEST_F(FilledForm, PassesQpdfCheckAndRendersWithoutWarnings) {
    std::string output;
    EXPECT_EQ(viewtest::Run("qpdf --check " + Quoted(Out()), &output), 0) << output;
    EXPECT_EQ(viewtest::RenderWarnings(Out()), "");
}

// Every widget must carry its own appearance stream; the message names the field whose widget
// lacks one.
TEST_F(FilledForm, AppearancesAreInTheFile) {
    for (const auto& [field, has] : viewtest::WidgetsHaveAppearance(Out())) EXPECT_TRUE(has) << field;
    // Asserted, not expected: if the blank form already lacked the flag, the check that follows
    // would prove nothing, so the test stops here.
    ASSERT_TRUE(viewtest::NeedsAppearances(AllFields()));  // the form relies on the viewer
    EXPECT_FALSE(viewtest::NeedsAppearances(Out()));       // the filled copy does not

    // Rendered from a copy without the flag, the values are on the page.
    const std::string copy = *dir_ / "no-need-appearances.pdf";
    viewtest::CopyWithoutNeedAppearances(Out(), copy);
    // For each field, dark pixels in the field's box are counted on the blank form and on the copy
    // without the flag. The copy must have more than 15 more, so the drawn value has to come from
    // the appearance streams, as no viewer is asked to redraw. The box is taken from the blank
    // form, so the widget is assumed to stay where it was.
    for (const char* field : {"Jmeno", "Poznamka", "Kraj", "Jazyky", "Souhlas"}) {
        const viewtest::Box box = viewtest::FieldBox(AllFields(), field);
        const int before = viewtest::DarkPixels(AllFields(), box, 2);
        const int after = viewtest::DarkPixels(copy, box, 2);
        // The count on the blank form must not be negative before it is compared.
        ASSERT_GE(before, 0);
        EXPECT_GT(after, before + 15) << field;
    }
}

TEST_F(FilledForm, CzechLettersAndSignsAreDrawn) {
    std::string text;
    // pdftotext writes the layout text to standard output ("-"). The two lines of kNote are
    // searched one by one because each is drawn as its own line.
    ASSERT_EQ(viewtest::Run("pdftotext -layout " + Quoted(Out()) + " -", &text), 0);
    for (const std::string& shown : {kName, std::string("První řádek"), std::string("Druhý tučně konec"),
                                     std::string("Jihomoravský"), std::string("němčina")})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " not in\n" << text;
    std::string fonts;
    ASSERT_EQ(viewtest::Run("pdffonts " + Quoted(Out()), &fonts), 0);
    // pdffonts puts "yes" in a column of its table for each embedded font, so at least one font
    // must have been embedded.
    EXPECT_NE(fonts.find(" yes "), std::string::npos) << "no embedded font:\n" << fonts;
}

// Each value fails in its own way: Neni is no field, "ano" differs in case from the state "Ano",
// Brno is no option of Kraj, and Jmeno gets two values. Pohlavi "M" goes in without a problem.
// Since the vectors are compared whole, problems must come in the order the values were given.
TEST(FillForm, ReportsWhatDoesNotGoInAndFillsTheRest) {
    viewtest::TempDir dir;
    const std::vector<XfdfField> values = {
        {"Neni", {"x"}}, {"Souhlas", {"ano"}}, {"Kraj", {"Brno"}}, {"Jmeno", {"Jan", "Petr"}}, {"Pohlavi", {"M"}}};
    const auto problems = FillForm(AllFields(), values, dir / "out.pdf");
    const std::vector<FieldProblem> expected = {{FieldProblem::Kind::noSuchField, "Neni", "x"},
                                                {FieldProblem::Kind::valueNotTaken, "Souhlas", "ano"},
                                                {FieldProblem::Kind::valueNotTaken, "Kraj", "Brno"},
                                                {FieldProblem::Kind::severalValues, "Jmeno", "Jan"}};
    EXPECT_EQ(problems, expected);
    auto fields = viewtest::ReadFields(dir / "out.pdf");
    EXPECT_EQ(fields["Jmeno"].text, "Jan");
    EXPECT_EQ(fields["Pohlavi"].buttonOn, (std::vector<bool>{true, false}));
    // The refused "ano" leaves the checkbox off.
    EXPECT_EQ(fields["Souhlas"].buttonOn, std::vector<bool>{false});
}

// Only mesto is filled, yet osoba.jmeno keeps the value it already held and gets an appearance
// drawn for it. More than 20 dark pixels in its box show that the text is on the page.
TEST(FillForm, DrawsFieldsTheFormLeftToTheViewer) {
    viewtest::TempDir dir;
    viewtest::WriteNestedForm(dir / "nested.pdf");
    EXPECT_TRUE(FillForm(dir / "nested.pdf", {{"mesto", {"Brno"}}}, dir / "out.pdf").empty());
    EXPECT_EQ(viewtest::ReadFields(dir / "out.pdf")["osoba.jmeno"].text, "Predvyplneno");
    for (const auto& [field, has] : viewtest::WidgetsHaveAppearance(dir / "out.pdf")) EXPECT_TRUE(has) << field;
    EXPECT_GT(viewtest::DarkPixels(dir / "out.pdf", viewtest::FieldBox(dir / "out.pdf", "osoba.jmeno")), 20);
}

// Fields are found by their full dotted name: osoba.jmeno is filled, while "jmeno" alone matches
// no field and is reported as noSuchField.
TEST(FillForm, FillsNestedFields) {
    viewtest::TempDir dir;
    viewtest::WriteNestedForm(dir / "nested.pdf");
    const auto problems =
        FillForm(dir / "nested.pdf", {{"osoba.jmeno", {"Žofie"}}, {"mesto", {"Brno"}}, {"jmeno", {"x"}}}, dir / "out.pdf");
    EXPECT_EQ(problems, (std::vector<FieldProblem>{{FieldProblem::Kind::noSuchField, "jmeno", "x"}}));
    auto fields = viewtest::ReadFields(dir / "out.pdf");
    EXPECT_EQ(fields["osoba.jmeno"].text, "Žofie");
    EXPECT_EQ(fields["mesto"].text, "Brno");
    for (const auto& [field, has] : viewtest::WidgetsHaveAppearance(dir / "out.pdf")) EXPECT_TRUE(has) << field;
}

// The structures fixture: widgets on two pages, a comb field, /Helv without
// an encoding, button states beyond ASCII, a list box chosen in advance.
std::string Structures() { return viewtest::Fixture("forms/structures.pdf"); }

// Keeps the widgets of one field by its full name, in the order FormWidgets lists them, so an
// index picks the same widget each run.
std::vector<viewtest::FormWidget> WidgetsOf(const std::string& pdf, const std::string& field) {
    std::vector<viewtest::FormWidget> out;
    for (const viewtest::FormWidget& widget : viewtest::FormWidgets(pdf))
        if (widget.field == field) out.push_back(widget);
    return out;
}

// The text of one page (1-based) of the PDF.
std::string TextOfPage(const std::string& pdf, int page) {
    // Pages in the text are split by form feeds. For page 2, begin moves just past the first '\f',
    // and substr takes everything up to the next '\f', or to the end if there is none.
    const std::string text = viewtest::PageText(pdf);
    std::size_t begin = 0;
    for (int p = 1; p < page; ++p) begin = text.find('\f', begin) + 1;
    return text.substr(begin, text.find('\f', begin) - begin);
}

// Squeezes runs of spaces, as pdftotext lays out a comb field's letters.
std::string WithoutSpaces(std::string text) {
    // Removes every space, not only runs of them, so "8 5 0 1" becomes "8501".
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

// The fields of this form have widgets on both pages, so the text values are searched on each
// page. The comb value is checked on page 1 only, after its spaced-out letters are joined.
TEST(FillStructures, EveryWidgetOnEveryPageShowsTheValue) {
    viewtest::TempDir dir;
    const auto problems = FillForm(Structures(),
                                   {{"Cislo", {"Žofie 123/456"}}, {"Souhlas", {"Ano"}}, {"Kraj", {"Středočeský"}},
                                    {"RodneCislo", {"8501011234"}}},
                                   dir / "out.pdf");
    EXPECT_TRUE(problems.empty());
    for (int page : {1, 2}) {
        const std::string text = TextOfPage(dir / "out.pdf", page);
        EXPECT_NE(text.find("Žofie 123/456"), std::string::npos) << "page " << page << ":\n" << text;
        EXPECT_NE(text.find("Středočeský"), std::string::npos) << "page " << page << ":\n" << text;
    }
    EXPECT_NE(WithoutSpaces(TextOfPage(dir / "out.pdf", 1)).find("8501011234"), std::string::npos);
    // Both Souhlas widgets must be switched on, and each must report the same value /Ano.
    const auto boxes = WidgetsOf(dir / "out.pdf", "Souhlas");
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.state, "/Ano") << "page " << box.page;
        EXPECT_EQ(box.values, std::vector<std::string>{"/Ano"});
    }
    // Kraj is filled with the text "Středočeský", which is what the page shows, while its stored
    // value is the option's export value STC.
    for (const auto& combo : WidgetsOf(dir / "out.pdf", "Kraj")) EXPECT_EQ(combo.values, std::vector<std::string>{"STC"});
    std::string output;
    EXPECT_EQ(viewtest::Run("qpdf --check " + Quoted(dir / "out.pdf"), &output), 0) << output;
    EXPECT_EQ(viewtest::RenderWarnings(dir / "out.pdf"), "");
}

TEST(FillStructures, ButtonStatesByTheirRealNames) {
    // The radio states are "do 400 Euro", "über 400 Euro" (its ü in
    // PDFDocEncoding, #FC) and "Höhe unbekannt" (its ö in UTF-8, #C3#B6).
    const struct {
        const char* value;
        int on;
    } cases[] = {{"do 400 Euro", 0}, {"über 400 Euro", 1}, {"Höhe unbekannt", 2}};
    // Each case fills a fresh copy in its own folder. Exactly the widget at index on is in a state
    // other than /Off.
    for (const auto& c : cases) {
        viewtest::TempDir dir;
        EXPECT_TRUE(FillForm(Structures(), {{"Prijem", {c.value}}}, dir / "out.pdf").empty()) << c.value;
        const auto radios = WidgetsOf(dir / "out.pdf", "Prijem");
        ASSERT_EQ(radios.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(radios[i].state != "/Off", i == c.on) << c.value << " " << i;
        std::string qdf;
        viewtest::Run("qpdf --qdf --object-streams=disable " + Quoted(dir / "out.pdf") + " -", &qdf);
        // The name written to /V must keep the bytes of the form's own state name, as the comment
        // above the cases spells them: #20 for each space, the single byte fc for ü, and the two
        // bytes c3 b6 for ö.
        const std::string written = c.on == 0 ? "/do#20400#20Euro" : c.on == 1 ? "/#fcber#20400#20Euro" : "/H#c3#b6he#20unbekannt";
        EXPECT_NE(qdf.find("/V " + written), std::string::npos) << c.value;
    }
}

// Three refused values: ruština is no option of the list, the eleven digits are one more than the
// ten the comb field takes when filled in the test above, and "viel" is no radio state. Every
// field must keep what the form had.
TEST(FillStructures, ARefusedValueChangesNothing) {
    viewtest::TempDir dir;
    const auto problems =
        FillForm(Structures(), {{"Jazyk", {"ruština"}}, {"RodneCislo", {"85010112345"}}, {"Prijem", {"viel"}}},
                 dir / "out.pdf");
    const std::vector<FieldProblem> expected = {{FieldProblem::Kind::valueNotTaken, "Jazyk", "ruština"},
                                                {FieldProblem::Kind::valueNotTaken, "RodneCislo", "85010112345"},
                                                {FieldProblem::Kind::valueNotTaken, "Prijem", "viel"}};
    EXPECT_EQ(problems, expected);
    const auto list = WidgetsOf(dir / "out.pdf", "Jazyk");
    ASSERT_EQ(list.size(), 1u);
    // The list keeps the value chosen in advance.
    EXPECT_EQ(list[0].values, std::vector<std::string>{"němčina"});
    EXPECT_EQ(viewtest::ObjectEntry(dir / "out.pdf", list[0].object, "/I"), "");  // an array: not a string
    EXPECT_TRUE(WidgetsOf(dir / "out.pdf", "RodneCislo")[0].values.empty());
    for (const auto& radio : WidgetsOf(dir / "out.pdf", "Prijem")) EXPECT_EQ(radio.state, "/Off");
    std::string qdf;
    viewtest::Run("qpdf --qdf --object-streams=disable " + Quoted(dir / "out.pdf") + " -", &qdf);
    // The qdf form shows that the /I array still holds the single index 3 as the form had it.
    EXPECT_NE(qdf.find("/I [\n    3\n  ]"), std::string::npos);
}

TEST(FillStructures, LettersOfAStandardFontWithoutEncoding) {
    // /Helv names no encoding: the copy draws WinAnsi letters in a copy of it
    // that names WinAnsiEncoding, and other letters in the embedded font.
    viewtest::TempDir dir;
    // The letters of the first value are all in WinAnsi. The second value has Ř and Ů, which
    // WinAnsi lacks, so pdffonts must list both Helvetica and the embedded DejaVuSans.
    EXPECT_TRUE(
        FillForm(Structures(), {{"Jmeno", {"Žofie Nováková ŠÚÝÍ"}}, {"Cislo", {"Řehoř Ůžasný"}}}, dir / "out.pdf")
            .empty());
    const std::string text = TextOfPage(dir / "out.pdf", 1);
    EXPECT_NE(text.find("Žofie Nováková ŠÚÝÍ"), std::string::npos) << text;
    EXPECT_NE(text.find("Řehoř Ůžasný"), std::string::npos) << text;
    std::string fonts;
    viewtest::Run("pdffonts " + Quoted(dir / "out.pdf"), &fonts);
    EXPECT_NE(fonts.find("Helvetica"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("DejaVuSans"), std::string::npos) << fonts;
}

TEST(FillStructures, SeveralLinesInAOneLineFieldAndRichText) {
    viewtest::TempDir dir;
    const std::string rich = "<body xmlns=\"http://www.w3.org/1999/xhtml\"><p>Tučně <b>ano</b></p><p>dál</p></body>";
    // The second part of Poznamka's entry is its rich text. It is stored as /RV, while the page is
    // drawn from the plain value.
    const auto problems = FillForm(Structures(), {{"Jmeno", {"Jan\r\nNovák\nml."}}, {"Poznamka", {"Tučně ano\ndál"}, rich}},
                                   dir / "out.pdf");
    // Jmeno is a one-line field: its CR LF and LF each become one space on the page. The problem
    // carries the value as given, and the field keeps its line breaks in its stored value.
    EXPECT_EQ(problems, (std::vector<FieldProblem>{{FieldProblem::Kind::linesJoined, "Jmeno", "Jan\r\nNovák\nml."}}));
    const std::string text = TextOfPage(dir / "out.pdf", 1);
    EXPECT_NE(text.find("Jan Novák ml."), std::string::npos) << text;
    EXPECT_NE(text.find("Tučně ano"), std::string::npos) << text;
    EXPECT_EQ(text.find("<b>"), std::string::npos) << text;
    EXPECT_EQ(WidgetsOf(dir / "out.pdf", "Jmeno")[0].values, std::vector<std::string>{"Jan\r\nNovák\nml."});
    const auto note = WidgetsOf(dir / "out.pdf", "Poznamka")[0];
    EXPECT_EQ(viewtest::ObjectEntry(dir / "out.pdf", note.object, "/RV"), rich);
    // A value without rich text takes away the rich text the field had.
    FillForm(dir / "out.pdf", {{"Poznamka", {"prostě"}}}, dir / "again.pdf");
    // The refill reads the object by the number it had in out.pdf, so this check relies on the
    // object numbers staying the same across fills.
    EXPECT_EQ(viewtest::ObjectEntry(dir / "again.pdf", note.object, "/RV"), "");
}

TEST(FillStructures, CharactersNoFontHasAreDrawnAsQuestionMarks) {
    viewtest::TempDir dir;
    // No font at hand has 日本 or ǅ. The problem lists just the characters that were not drawn,
    // without the spaces between them, and each of them is drawn as one question mark.
    const auto problems = FillForm(Structures(), {{"Jmeno", {"Jan 日本 ǅ"}}}, dir / "out.pdf");
    EXPECT_EQ(problems, (std::vector<FieldProblem>{{FieldProblem::Kind::notDrawn, "Jmeno", "日本ǅ"}}));
    EXPECT_NE(TextOfPage(dir / "out.pdf", 1).find("Jan ?? ?"), std::string::npos);
    // Only the drawing is replaced; the stored value keeps the characters as given.
    EXPECT_EQ(WidgetsOf(dir / "out.pdf", "Jmeno")[0].values, std::vector<std::string>{"Jan 日本 ǅ"});
}

TEST(FillStructures, TheCopyStaysSmallWithEachEmbeddedFontOnce) {
    viewtest::TempDir dir;
    // Kraj is given its export value STC here and is taken without a problem, as is the display
    // text in the two-page test.
    std::vector<XfdfField> values = {{"Cislo", {"Řehoř"}}, {"Jmeno", {"Čížek"}}, {"Poznamka", {"ůňťď"}},
                                     {"Kraj", {"STC"}},    {"Jazyk", {"čeština"}}, {"RodneCislo", {"ěščřžýáíé"}}};
    EXPECT_TRUE(FillForm(Structures(), values, dir / "out.pdf").empty());
    // The copy may grow by less than 150 KiB over the form, even though six fields get letters
    // outside the form's fonts.
    const auto grown = std::filesystem::file_size(dir / "out.pdf") - std::filesystem::file_size(Structures());
    EXPECT_LT(grown, 150u * 1024) << grown;
    std::string qdf;
    viewtest::Run("qpdf --qdf --object-streams=disable " + Quoted(dir / "out.pdf") + " -", &qdf);
    std::size_t programs = 0;
    // Every /FontFile2 key in the uncompressed qdf form counts as one embedded TrueType font
    // program.
    for (std::size_t at = qdf.find("/FontFile2"); at != std::string::npos; at = qdf.find("/FontFile2", at + 1))
        ++programs;
    // Each font embedded once, however many fields use it: Liberation Sans
    // for the form's Helvetica, DejaVu Sans for the fields whose font is lost.
    std::string fonts;
    viewtest::Run("pdffonts " + Quoted(dir / "out.pdf"), &fonts);
    EXPECT_EQ(programs, 2u) << fonts;
    // The PDFFRM+ prefix marks the font this fill embedded in place of the form's Helvetica.
    EXPECT_NE(fonts.find("PDFFRM+LiberationSans-Regular "), std::string::npos) << fonts;
}

// A real form: the US tax form 1040EZ (see tests/data/forms/README.md).
TEST(FillRealForm, TaxFormWithCombsAndEmbeddedFonts) {
    viewtest::TempDir dir;
    const std::string form = viewtest::Fixture("forms/f1040ezt.pdf");
    // The full names of the first page's fields all begin with this prefix, so only their last
    // parts are written out.
    const std::string page1 = "topmostSubform[0].Page1[0].";
    const std::vector<XfdfField> values = {
        {page1 + "Entity[0].p1-t4[0]", {"Žofie"}},
        {page1 + "Entity[0].p1-t5[0]", {"Nováková-Šťastná"}},
        {page1 + "Entity[0].p1-t11[0]", {"123456789"}},
        {page1 + "c1_01_0_[0]", {"Yes"}},
        {"accountType", {"saving"}},
    };
    EXPECT_TRUE(FillForm(form, values, dir / "out.pdf").empty());
    const std::string text = TextOfPage(dir / "out.pdf", 1);
    EXPECT_NE(text.find("Žofie"), std::string::npos) << text;
    EXPECT_NE(text.find("Nováková-Šťastná"), std::string::npos) << text;
    EXPECT_NE(WithoutSpaces(text).find("123456789"), std::string::npos) << text;
    std::vector<std::string> states;
    for (const auto& radio : WidgetsOf(dir / "out.pdf", "accountType")) states.push_back(radio.state);
    // The order of the radio's widgets is not checked: after sorting, exactly one widget must be
    // /saving and the other /Off.
    std::sort(states.begin(), states.end());
    EXPECT_EQ(states, (std::vector<std::string>{"/Off", "/saving"}));
    EXPECT_EQ(WidgetsOf(dir / "out.pdf", page1 + "c1_01_0_[0]")[0].state, "/Yes");
    EXPECT_LT(std::filesystem::file_size(dir / "out.pdf"), std::filesystem::file_size(form) + 150 * 1024);
    std::string output;
    EXPECT_EQ(viewtest::Run("qpdf --check " + Quoted(dir / "out.pdf"), &output), 0) << output;
    EXPECT_EQ(viewtest::RenderWarnings(dir / "out.pdf"), "");
}

// The content streams of each page, each as its filter and its data as the
// file holds it (not decoded).
std::vector<std::pair<std::string, std::string>> RawContents(QPDF& pdf) {
    // Collects every content stream of every page, in page order, with the unparsed /Filter entry
    // and the bytes read by getRawStreamData. Comparing two such lists therefore compares the
    // streams exactly as they are stored.
    std::vector<std::pair<std::string, std::string>> contents;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        for (QPDFObjectHandle stream : page.getPageContents()) {
            const std::shared_ptr<Buffer> raw = stream.getRawStreamData();
            contents.emplace_back(stream.getDict().getKey("/Filter").unparse(),
                                  std::string(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize()));
        }
    }
    return contents;
}

// The tax form with its first page's content in ASCIIHexDecode, a filter
// that a writer which decodes what it can would turn into FlateDecode.
void WriteHexContentForm(const std::string& form, const std::string& path) {
    // Decodes the first content stream of page 1 and stores it again as hex text. The ">" closes
    // the ASCIIHexDecode data, and the null is the decode parameters.
    QPDF pdf;
    pdf.processFile(form.c_str());
    QPDFPageObjectHelper page = QPDFPageDocumentHelper(pdf).getAllPages().at(0);
    QPDFObjectHandle content = page.getPageContents().at(0);
    const std::shared_ptr<Buffer> data = content.getStreamData();
    const std::string hex =
        QUtil::hex_encode(std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize())) + ">";
    content.replaceStreamData(hex, QPDFObjectHandle::newName("/ASCIIHexDecode"), QPDFObjectHandle::newNull());
    // Without this, QPDFWriter could recompress the stream on writing, and the hex encoding would
    // not reach the file.
    content.setFilterOnWrite(false);
    QPDFWriter writer(pdf, path.c_str());
    writer.write();
}

// What the fill did not change goes into the copy as the form holds it: the
// pages' content streams keep their filters and bytes, and the objects stay
// in object streams.
TEST(FillRealForm, UnchangedObjectsAreCopiedAsTheyAre) {
    // The form written here has a hex content stream that no writer would produce on its own. If
    // the copy holds those same bytes, the fill copied the stream instead of rewriting it.
    viewtest::TempDir dir;
    WriteHexContentForm(viewtest::Fixture("forms/f1040ezt.pdf"), dir / "form.pdf");
    const std::vector<XfdfField> values = {{"topmostSubform[0].Page1[0].Entity[0].p1-t4[0]", {"Žofie"}},
                                           {"accountType", {"saving"}}};
    EXPECT_TRUE(FillForm(dir / "form.pdf", values, dir / "out.pdf").empty());
    QPDF form;
    form.processFile((dir / "form.pdf").c_str());
    QPDF copy;
    copy.processFile((dir / "out.pdf").c_str());
    const auto contents = RawContents(form);
    ASSERT_FALSE(contents.empty());
    ASSERT_EQ(contents[0].first, "/ASCIIHexDecode");
    EXPECT_TRUE(RawContents(copy) == contents);
    std::size_t inObjectStreams = 0;
    // Cross-reference entries of type 2 are objects stored inside object streams. More than 100 of
    // them show that the copy keeps the form's packing.
    for (const auto& [id, entry] : copy.getXRefTable()) inObjectStreams += entry.getType() == 2 ? 1 : 0;
    EXPECT_GT(inObjectStreams, 100u);
    EXPECT_EQ(viewtest::Run("qpdf --check " + Quoted(dir / "out.pdf") + " >/dev/null"), 0);
}

// Fills one value and returns the kind of the FillError this throws, storing the file it names
// when file is given. If nothing is thrown, the test fails here. The returned fillFailed matches
// none of the kinds the callers expect, so their checks fail as well.
FillErrorKind FailureOf(const std::string& form, const std::string& out, std::string* file = nullptr) {
    try {
        FillForm(form, {{"Jmeno", {"x"}}}, out);
    } catch (const FillError& e) {
        if (file) *file = e.file();
        return e.kind();
    }
    ADD_FAILURE() << "no error";
    return FillErrorKind::fillFailed;
}

// Every case fails with a kind of its own: a missing form, a file that is only text, a form cut
// after 300 bytes (also formNotPdf), a folder given as the form, and an output path in a folder
// that does not exist. The file string is not cleared between calls, so it is checked only after
// the calls that set it.
TEST(FillForm, FailuresNameTheirFile) {
    viewtest::TempDir dir;
    std::string file;
    EXPECT_EQ(FailureOf(dir / "none.pdf", dir / "out.pdf", &file), FillErrorKind::formMissing);
    EXPECT_EQ(file, dir / "none.pdf");
    viewtest::WriteFile(dir / "text.pdf", "just some text\n");
    EXPECT_EQ(FailureOf(dir / "text.pdf", dir / "out.pdf", &file), FillErrorKind::formNotPdf);
    EXPECT_EQ(file, dir / "text.pdf");
    viewtest::WriteFile(dir / "cut.pdf", viewtest::ReadFile(AllFields()).substr(0, 300));
    EXPECT_EQ(FailureOf(dir / "cut.pdf", dir / "out.pdf"), FillErrorKind::formNotPdf);
    EXPECT_EQ(FailureOf(dir.path(), dir / "out.pdf"), FillErrorKind::formUnreadable);
    EXPECT_EQ(FailureOf(AllFields(), dir / "no/such/folder/out.pdf", &file), FillErrorKind::outputFailed);
    EXPECT_EQ(file, dir / "no/such/folder/out.pdf");
    // None of these failures may leave an output file in the folder.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
}

}  // namespace
}  // namespace pdfform
