// The pure steps: where the form is, which values go into which fields, and
// the words of the messages.

#include "view/fill_plan.h"
#include "view/form_path.h"
#include "view/form_prepare.h"
#include "view/view_messages.h"

#include <gtest/gtest.h>

namespace pdfform {
namespace {

// A relative href is joined to the XFDF file's folder without folding ".." away, and an absolute
// path stands as given. A file URL is percent-decoded (%C3%A1 becomes "á", %20 a space) and its
// "localhost" host is dropped. An empty href stays empty.
TEST(FormPath, ResolvesHrefAgainstTheXfdfFolder) {
    const struct {
        const char *xfdf, *href, *form;
    } cases[] = {
        {"/data/in/a.xfdf", "form.pdf", "/data/in/form.pdf"},
        {"/data/in/a.xfdf", "../forms/form.pdf", "/data/in/../forms/form.pdf"},
        {"/data/in/a.xfdf", "/forms/form.pdf", "/forms/form.pdf"},
        {"a.xfdf", "form.pdf", "form.pdf"},
        {"/data/a.xfdf", "file:///forms/m%C3%A1%20j.pdf", "/forms/má j.pdf"},
        {"/data/a.xfdf", "file://localhost/forms/f.pdf", "/forms/f.pdf"},
        {"/data/a.xfdf", "", ""},
    };
    // The href is streamed so a failure names its case.
    for (const auto& c : cases) EXPECT_EQ(ResolveFormPath(c.xfdf, c.href), c.form) << c.href;
}

// One field of each kind. From the tests below: the first flag allows several selections, the
// second makes a combo box editable, and options are pairs of export value, then shown text. Each
// widget gives its on state before its export value and ends with whether it has a normal
// appearance.
FormModel SampleForm() {
    FormModel form;
    form.fields.push_back({"Jmeno", FieldKind::text, false, false, "/Helv 10 Tf 0 g", {}, {{0, 0, "", "", true}}});
    form.fields.push_back({"Souhlas", FieldKind::checkBox, false, false, "", {}, {{0, 0, "Yes", "Ano", true}}});
    // The second number of each radio widget is the ordinal that PlanFill puts in the action: "Z"
    // gives 1.
    form.fields.push_back({"Pohlavi", FieldKind::radio, false, false, "", {},
                           {{0, 0, "M", "M", true}, {0, 1, "Z", "Z", true}}});
    // "JM" matches export value index 1 and "Praha" matches shown text index 0; "Brno" matches
    // neither.
    form.fields.push_back({"Kraj", FieldKind::comboBox, false, false, "", {{"PHA", "Praha"}, {"JM", "Jihomoravský"}}, {}});
    // Being editable lets Mesto take text outside its options as setText, where Kraj refuses it.
    form.fields.push_back({"Mesto", FieldKind::comboBox, false, true, "", {{"Brno", "Brno"}}, {}});
    form.fields.push_back({"Jazyky", FieldKind::listBox, true, false, "", {{"cs", "čeština"}, {"de", "němčina"}}, {}});
    // Without the several-selections flag Jeden keeps only the first value given.
    form.fields.push_back({"Jeden", FieldKind::listBox, false, false, "", {{"a", "a"}, {"b", "b"}}, {}});
    form.fields.push_back({"Tlacitko", FieldKind::pushButton, false, false, "", {}, {}});
    return form;
}

using Op = FieldAction::Op;
using Kind = FieldProblem::Kind;

// Builds the action PlanFill is expected to return, with its fifth member always 0. The ordinal is
// for radios; the indices are for selections.
FieldAction Action(Op op, const char* field, FieldKind kind, std::string text = {}, int ordinal = 0,
                   std::vector<int> indices = {}) {
    return FieldAction{op, field, kind, std::move(text), 0, ordinal, std::move(indices)};
}

// Each case plans one XFDF value alone. Where a field takes one value, the first is used and a
// severalValues problem carries it ("a", or "b" for Jeden). A check box turns on for its export
// value or its on state, turns off for "Off" or "", and refuses anything else, with case counted:
// "ano" is not "Ano". List indices follow the order of the values (de gives 1, čeština gives 0),
// and an unknown "en" is reported while the rest are still selected.
TEST(FillPlan, MatchesValuesToFields) {
    const struct {
        const char* what;
        XfdfField value;
        std::vector<FieldAction> actions;
        std::vector<FieldProblem> problems;
    } cases[] = {
        {"text", {"Jmeno", {"Řehoř\nČížek"}}, {Action(Op::setText, "Jmeno", FieldKind::text, "Řehoř\nČížek")}, {}},
        {"text, two values", {"Jmeno", {"a", "b"}}, {Action(Op::setText, "Jmeno", FieldKind::text, "a")},
         {{Kind::severalValues, "Jmeno", "a"}}},
        {"check box by export value", {"Souhlas", {"Ano"}}, {Action(Op::turnOn, "Souhlas", FieldKind::checkBox)}, {}},
        {"check box by on state", {"Souhlas", {"Yes"}}, {Action(Op::turnOn, "Souhlas", FieldKind::checkBox)}, {}},
        {"check box off", {"Souhlas", {"Off"}}, {Action(Op::turnOff, "Souhlas", FieldKind::checkBox)}, {}},
        {"check box, empty value", {"Souhlas", {""}}, {Action(Op::turnOff, "Souhlas", FieldKind::checkBox)}, {}},
        {"text in a check box", {"Souhlas", {"ano"}}, {}, {{Kind::valueNotTaken, "Souhlas", "ano"}}},
        {"radio button", {"Pohlavi", {"Z"}}, {Action(Op::turnOn, "Pohlavi", FieldKind::radio, {}, 1)}, {}},
        {"radio, unknown export value", {"Pohlavi", {"X"}}, {}, {{Kind::valueNotTaken, "Pohlavi", "X"}}},
        {"combo by export value", {"Kraj", {"JM"}},
         {Action(Op::selectOptions, "Kraj", FieldKind::comboBox, {}, 0, {1})}, {}},
        {"combo by shown text", {"Kraj", {"Praha"}},
         {Action(Op::selectOptions, "Kraj", FieldKind::comboBox, {}, 0, {0})}, {}},
        {"combo, unknown option", {"Kraj", {"Brno"}}, {}, {{Kind::valueNotTaken, "Kraj", "Brno"}}},
        {"editable combo takes other text", {"Mesto", {"Ostrava"}},
         {Action(Op::setText, "Mesto", FieldKind::comboBox, "Ostrava")}, {}},
        {"list, several", {"Jazyky", {"de", "čeština", "en"}},
         {Action(Op::selectOptions, "Jazyky", FieldKind::listBox, {}, 0, {1, 0})},
         {{Kind::valueNotTaken, "Jazyky", "en"}}},
        {"single-choice list, several", {"Jeden", {"b", "a"}},
         {Action(Op::selectOptions, "Jeden", FieldKind::listBox, {}, 0, {1})}, {{Kind::severalValues, "Jeden", "b"}}},
        {"push button", {"Tlacitko", {"x"}}, {}, {{Kind::valueNotTaken, "Tlacitko", "x"}}},
        {"field the form lacks", {"Neni", {"x"}}, {}, {{Kind::noSuchField, "Neni", "x"}}},
    };
    const FormModel form = SampleForm();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FillPlan plan = PlanFill(form, {c.value});
        EXPECT_EQ(plan.actions, c.actions);
        EXPECT_EQ(plan.problems, c.problems);
    }
}

// A field with no value and no normal appearance gets a redraw action, but the check box does not.
// Once the field has a value, its setText is the only action, with no redraw beside it.
TEST(FillPlan, RedrawsUnfilledFieldsWithoutAppearance) {
    FormModel form = SampleForm();
    form.fields[0].widgets[0].hasNormalAppearance = false;  // Jmeno
    form.fields[1].widgets[0].hasNormalAppearance = false;  // Souhlas: buttons keep their states' looks
    EXPECT_EQ(PlanFill(form, {}).actions, std::vector<FieldAction>{Action(Op::redraw, "Jmeno", FieldKind::text)});
    EXPECT_EQ(PlanFill(form, {{"Jmeno", {"x"}}}).actions,
              std::vector<FieldAction>{Action(Op::setText, "Jmeno", FieldKind::text, "x")});
}

// With no indices the expected text is every option's shown text joined without a separator; with
// {1} it is that option's shown text. A text field's setText gives "".
TEST(FillPlan, ShownTextOfChoiceFields) {
    const FormModel form = SampleForm();
    EXPECT_EQ(ShownText(*form.Find("Jazyky"), Action(Op::selectOptions, "Jazyky", FieldKind::listBox)),
              "češtinaněmčina");
    EXPECT_EQ(ShownText(*form.Find("Kraj"), Action(Op::selectOptions, "Kraj", FieldKind::comboBox, {}, 0, {1})),
              "Jihomoravský");
    EXPECT_EQ(ShownText(*form.Find("Jmeno"), Action(Op::setText, "Jmeno", FieldKind::text, "ř")), "");
}

// The name before Tf is replaced and the size kept, and the double space in the second case
// becomes one. With no Tf at all, "/X 0 Tf " is put in front.
TEST(FormPrepare, ReplacesTheFontOfADefaultAppearance) {
    EXPECT_EQ(ReplaceAppearanceFont("/Helv 10 Tf 0 g", "popplerfont"), "/popplerfont 10 Tf 0 g");
    EXPECT_EQ(ReplaceAppearanceFont("0 0 1 rg /F1  0 Tf", "X"), "0 0 1 rg /X 0 Tf");
    EXPECT_EQ(ReplaceAppearanceFont("0 g", "X"), "/X 0 Tf 0 g");
}

// Czech messages put the path after a blank CRLF line and leave out the system's detail, though
// they keep the line and column. English puts the file first and the detail last. An empty problem
// list gives an empty Czech text.
TEST(ViewMessages, CzechAndEnglish) {
    const ViewError missing(ViewErrorKind::formMissing, "/f/tax.PDF", "No such file or directory");
    EXPECT_EQ(CzechMessage(missing), "Soubor s PDF sestavou nebyl nalezen!\r\n\r\n/f/tax.PDF");
    EXPECT_EQ(EnglishMessage(missing), "/f/tax.PDF: PDF form not found: No such file or directory");

    const ViewError malformed(ViewErrorKind::xfdfMalformed, "/t/a.xfdf", "mismatched tag", 4, 25);
    EXPECT_EQ(CzechMessage(malformed),
              "Soubor předaný jako parametr není platný soubor XFDF!\r\n\r\n/t/a.xfdf\r\n\r\n"
              "Chyba na řádku 4 ve sloupci 25.");
    EXPECT_EQ(EnglishMessage(malformed), "/t/a.xfdf: not well-formed XML at line 4, column 25: mismatched tag");

    const std::vector<FieldProblem> problems = {{Kind::noSuchField, "Neni", "x"},
                                                {Kind::valueNotTaken, "Kraj", "Brno"}};
    EXPECT_EQ(CzechProblems(problems),
              "Některé hodnoty nebyly do PDF sestavy vyplněny!\r\n\r\n"
              "Pole „Neni“ v PDF sestavě není.\r\nPole „Kraj“ nemůže mít hodnotu „Brno“.");
    EXPECT_EQ(EnglishProblems(problems),
              (std::vector<std::string>{"field \"Neni\": not in the form",
                                        "field \"Kraj\": cannot take the value \"Brno\""}));
    EXPECT_EQ(CzechProblems({}), "");
}

}  // namespace
}  // namespace pdfform
