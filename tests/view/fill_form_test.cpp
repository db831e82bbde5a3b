// Filling the test form: every field holds its value when read back, the
// values are drawn into the page (also without NeedAppearances), Czech
// letters and signs included, the file passes qpdf's check, and failures
// name their file.

#include "tests/view/view_support.h"
#include "view/filled_copy.h"
#include "view/pdfform_fill.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <utime.h>

namespace pdfform {
namespace {

using viewtest::Quoted;

// Expected read-back texts; kNote's newline must survive filling.
const std::string kName = "Řehoř Čížek ůě 20 °C «ano»";
const std::string kNote = "První řádek\nDruhý tučně konec";

std::string AllFields() { return viewtest::Fixture("forms/allfields.pdf"); }

// Every value here fits its field, and Jazyky takes two choices at once.
std::vector<XfdfField> CzechValues() {
    return {{"Jmeno", {kName}},      {"Poznamka", {kNote}},  {"Souhlas", {"Ano"}},
            {"Pohlavi", {"Z"}},      {"Kraj", {"Jihomoravský"}},
            {"Jazyky", {"čeština", "němčina"}}};
}

// The test form filled once with CzechValues, shared by the tests that only
// look at the result.
class FilledForm : public ::testing::Test {
protected:
    // The form is filled once per suite; the folder and filled.pdf stay for every test and go only
    // after the last one, so Out() is used only between these two calls.
    static void SetUpTestSuite() {
        dir_ = new viewtest::TempDir;
        problems_ = new std::vector<FieldProblem>(FillForm(AllFields(), CzechValues(), Out()));
    }
    static void TearDownTestSuite() {
        delete problems_;
        delete dir_;
    }
    static std::string Out() { return *dir_ / "filled.pdf"; }

    static viewtest::TempDir* dir_;
    static std::vector<FieldProblem>* problems_;
};

viewtest::TempDir* FilledForm::dir_ = nullptr;
std::vector<FieldProblem>* FilledForm::problems_ = nullptr;

TEST_F(FilledForm, EveryFieldHoldsItsValue) {
    // CzechValues fits the form, so no problem is reported.
    EXPECT_TRUE(problems_->empty());
    auto fields = viewtest::ReadFields(Out());
    EXPECT_EQ(fields["Jmeno"].text, kName);
    EXPECT_EQ(fields["Poznamka"].text, kNote);
    EXPECT_EQ(fields["Souhlas"].buttonOn, std::vector<bool>{true});
    EXPECT_EQ(fields["Pohlavi"].buttonOn, (std::vector<bool>{false, true}));
    EXPECT_EQ(fields["Kraj"].selected, std::vector<std::string>{"Jihomoravský"});
    EXPECT_EQ(fields["Jazyky"].selected, (std::vector<std::string>{"čeština", "němčina"}));
}

TEST_F(FilledForm, PassesQpdfCheck) {
    std::string output;
    EXPECT_EQ(viewtest::Run("qpdf --check " + Quoted(Out()), &output), 0) << output;
}

TEST_F(FilledForm, AppearancesAreInTheFile) {
    for (const auto& [field, has] : viewtest::WidgetsHaveAppearance(Out())) EXPECT_TRUE(has) << field;
    // If the original form did not rely on NeedAppearances, clearing the flag below would prove
    // nothing, so the test stops here.
    ASSERT_TRUE(viewtest::NeedsAppearances(AllFields()));  // the form relies on the viewer
    EXPECT_FALSE(viewtest::NeedsAppearances(Out()));       // the filled copy does not

    // Rendered from a copy without the flag, the values are on the page.
    const std::string copy = *dir_ / "no-need-appearances.pdf";
    // Without the flag, renderers draw the appearances stored in the file, so more dark pixels
    // show the filled copy's own drawings.
    viewtest::CopyWithoutNeedAppearances(Out(), copy);
    for (const char* field : {"Jmeno", "Poznamka", "Kraj", "Jazyky", "Souhlas"}) {
        const viewtest::Box box = viewtest::FieldBox(AllFields(), field);
        const int before = viewtest::DarkPixels(AllFields(), box, 2);
        const int after = viewtest::DarkPixels(copy, box, 2);
        // A negative count stops the test before the comparison.
        ASSERT_GE(before, 0);
        // Each field's box must gain more than 15 dark pixels over the empty form.
        EXPECT_GT(after, before + 15) << field;
    }
}

TEST_F(FilledForm, CzechLettersAndSignsAreDrawn) {
    std::string text;
    ASSERT_EQ(viewtest::Run("pdftotext -layout " + Quoted(Out()) + " -", &text), 0);
    for (const std::string& shown : {kName, std::string("První řádek"), std::string("Druhý tučně konec"),
                                     std::string("Jihomoravský"), std::string("němčina")})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << " not in\n" << text;
    std::string fonts;
    ASSERT_EQ(viewtest::Run("pdffonts " + Quoted(Out()), &fonts), 0);
    // The spaces around "yes" make the search match only a column value in pdffonts' table.
    EXPECT_NE(fonts.find(" yes "), std::string::npos) << "no embedded font:\n" << fonts;
}

TEST(FillForm, ReportsWhatDoesNotGoInAndFillsTheRest) {
    viewtest::TempDir dir;
    // Neni is not in the form, "ano" is not among Souhlas's values (unlike "Ano" above), Brno is
    // not a Kraj choice, and Jmeno has two values; Pohlavi M is valid and raises nothing.
    const std::vector<XfdfField> values = {
        {"Neni", {"x"}}, {"Souhlas", {"ano"}}, {"Kraj", {"Brno"}}, {"Jmeno", {"Jan", "Petr"}}, {"Pohlavi", {"M"}}};
    const auto problems = FillForm(AllFields(), values, dir / "out.pdf");
    const std::vector<FieldProblem> expected = {{FieldProblem::Kind::noSuchField, "Neni", "x"},
                                                {FieldProblem::Kind::valueNotTaken, "Souhlas", "ano"},
                                                {FieldProblem::Kind::valueNotTaken, "Kraj", "Brno"},
                                                {FieldProblem::Kind::severalValues, "Jmeno", "Jan"}};
    // Problems come in the order of the values, and the several-values problem names the first
    // value, which is the one filled in.
    EXPECT_EQ(problems, expected);
    auto fields = viewtest::ReadFields(dir / "out.pdf");
    EXPECT_EQ(fields["Jmeno"].text, "Jan");
    // M turns on the first Pohlavi button.
    EXPECT_EQ(fields["Pohlavi"].buttonOn, (std::vector<bool>{true, false}));
    // A rejected value leaves the check box off.
    EXPECT_EQ(fields["Souhlas"].buttonOn, std::vector<bool>{false});
}

TEST(FillForm, DrawsFieldsTheFormLeftToTheViewer) {
    viewtest::TempDir dir;
    viewtest::WriteNestedForm(dir / "nested.pdf");
    // Only mesto is given, but the prefilled osoba.jmeno keeps its value and must still get an
    // appearance, more than 20 dark pixels in its box.
    EXPECT_TRUE(FillForm(dir / "nested.pdf", {{"mesto", {"Brno"}}}, dir / "out.pdf").empty());
    EXPECT_EQ(viewtest::ReadFields(dir / "out.pdf")["osoba.jmeno"].text, "Predvyplneno");
    for (const auto& [field, has] : viewtest::WidgetsHaveAppearance(dir / "out.pdf")) EXPECT_TRUE(has) << field;
    EXPECT_GT(viewtest::DarkPixels(dir / "out.pdf", viewtest::FieldBox(dir / "out.pdf", "osoba.jmeno")), 20);
}

TEST(FillForm, FillsNestedFields) {
    viewtest::TempDir dir;
    viewtest::WriteNestedForm(dir / "nested.pdf");
    const auto problems =
        FillForm(dir / "nested.pdf", {{"osoba.jmeno", {"Žofie"}}, {"mesto", {"Brno"}}, {"jmeno", {"x"}}}, dir / "out.pdf");
    // A bare "jmeno" does not match osoba.jmeno; only the full dotted name reaches the nested
    // field.
    EXPECT_EQ(problems, (std::vector<FieldProblem>{{FieldProblem::Kind::noSuchField, "jmeno", "x"}}));
    auto fields = viewtest::ReadFields(dir / "out.pdf");
    EXPECT_EQ(fields["osoba.jmeno"].text, "Žofie");
    EXPECT_EQ(fields["mesto"].text, "Brno");
    for (const auto& [field, has] : viewtest::WidgetsHaveAppearance(dir / "out.pdf")) EXPECT_TRUE(has) << field;
}

// Returns the kind of the ViewError that FillForm throws and stores its file when asked; if
// nothing is thrown, it records a failure and returns viewerFailed only so that it has a result.
ViewErrorKind FailureOf(const std::string& form, const std::string& out, std::string* file = nullptr) {
    try {
        FillForm(form, {{"Jmeno", {"x"}}}, out);
    } catch (const ViewError& e) {
        if (file) *file = e.file();
        return e.kind();
    }
    ADD_FAILURE() << "no error";
    return ViewErrorKind::viewerFailed;
}

TEST(FillForm, FailuresNameTheirFile) {
    viewtest::TempDir dir;
    std::string file;
    EXPECT_EQ(FailureOf(dir / "none.pdf", dir / "out.pdf", &file), ViewErrorKind::formMissing);
    EXPECT_EQ(file, dir / "none.pdf");
    viewtest::WriteFile(dir / "text.pdf", "just some text\n");
    EXPECT_EQ(FailureOf(dir / "text.pdf", dir / "out.pdf", &file), ViewErrorKind::formNotPdf);
    EXPECT_EQ(file, dir / "text.pdf");
    // The first 300 bytes of a real PDF begin like one but are cut short, and they still count as
    // formNotPdf.
    viewtest::WriteFile(dir / "cut.pdf", viewtest::ReadFile(AllFields()).substr(0, 300));
    EXPECT_EQ(FailureOf(dir / "cut.pdf", dir / "out.pdf"), ViewErrorKind::formNotPdf);
    // A folder given as the form cannot be read.
    EXPECT_EQ(FailureOf(dir.path(), dir / "out.pdf"), ViewErrorKind::formUnreadable);
    // An output path in a missing folder fails with outputFailed and names that output path.
    EXPECT_EQ(FailureOf(AllFields(), dir / "no/such/folder/out.pdf", &file), ViewErrorKind::outputFailed);
    EXPECT_EQ(file, dir / "no/such/folder/out.pdf");
    // None of the failed calls leaves out.pdf behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
}

}  // namespace
}  // namespace pdfform
