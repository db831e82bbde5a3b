// The pure steps: where the form is and which values go into which fields.

#include "fill/plan/fill_plan.h"
#include "fill/xfdf/form_path.h"

#include <gtest/gtest.h>

namespace pdfform {
namespace {

// Each case resolves one href against one XFDF path. A relative href is joined to the XFDF's
// folder with ".." left in place, and an absolute path is kept. An XFDF with no folder leaves the
// href as it is. A file URL is percent-decoded, so %C3%A1 gives á and %20 a space, and its
// "localhost" host is dropped. An empty href gives an empty path rather than the folder.
TEST(FormPath, ResolvesHrefAgainstTheXfdfFolder) {
    const struct {
        // Each case holds the XFDF's own path, the href as the file writes it, and the form path
        // expected.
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
    // Streaming the href names the failing case, since the table has no labels.
    for (const auto& c : cases) EXPECT_EQ(ResolveFormPath(c.xfdf, c.href), c.form) << c.href;
}

// Each field here exists for one or more cases below. The order matters, because
// RedrawsFieldsTheFormLeftToTheViewer reaches Jmeno as fields[0] and Souhlas as fields[3].
FormModel SampleForm() {
    FormModel form;
    // The reference returned points into form.fields and is only good until the next push_back may
    // reallocate. That is why each use of it ends within its own statement.
    auto add = [&](const char* name, FieldKind kind) -> FormField& {
        form.fields.push_back({});
        form.fields.back().name = name;
        form.fields.back().kind = kind;
        return form.fields.back();
    };
    // Widgets are {on state, export value, hasNormalAppearance}. Jmeno gets an explicit widget
    // with a normal appearance so the redraw test can take that appearance away.
    add("Jmeno", FieldKind::text).widgets = {{"", "", true}};
    add("Poznamka", FieldKind::text).multiLine = true;
    // The cap counts characters, not bytes: "řžčš" is 8 bytes in UTF-8 and is still taken, while
    // "12345" is refused.
    add("Rc", FieldKind::text).maxLength = 4;
    // The on state "Yes" and the export value "Ano" differ, so the cases can show that either one
    // turns the box on.
    add("Souhlas", FieldKind::checkBox).widgets = {{"Yes", "Ano", true}};
    add("Pohlavi", FieldKind::radio).widgets = {{"M", "M", true}, {"Z", "Z", true}};
    // States spelled in PDFDocEncoding and in UTF-8, with and without export values.
    add("Prijem", FieldKind::radio).widgets = {{"\xFC" "ber", "über", true}, {"0", "Höhe", true}};
    // Options are {export value, shown text}; either one selects the option, and the action
    // carries its index.
    add("Kraj", FieldKind::comboBox).options = {{"PHA", "Praha"}, {"JM", "Jihomoravský"}};
    add("Mesto", FieldKind::comboBox).options = {{"Brno", "Brno"}};
    // Editable lets Mesto take text that matches no option, as setText instead of selectOptions.
    form.fields.back().editable = true;
    add("Jazyky", FieldKind::listBox).options = {{"cs", "čeština"}, {"de", "němčina"}};
    // Without multiSelect, Jeden keeps only the first value given and reports the rest as
    // severalValues.
    form.fields.back().multiSelect = true;
    add("Jeden", FieldKind::listBox).options = {{"a", "a"}, {"b", "b"}};
    add("Tlacitko", FieldKind::pushButton);
    return form;
}

using Op = FieldAction::Op;
using Kind = FieldProblem::Kind;

// Defaults for text, indices and richText let each case spell out only what its action uses. A
// turnOff or redraw action therefore carries empty text and no indices.
FieldAction Action(Op op, const char* field, FieldKind kind, std::string text = {}, std::vector<int> indices = {},
                   std::string richText = {}) {
    return FieldAction{op, field, kind, std::move(text), std::move(indices), std::move(richText)};
}

TEST(FillPlan, MatchesValuesToFields) {
    const struct {
        // Shown by SCOPED_TRACE so a failure names its case.
        const char* what;
        // The one XFDF field planned on its own against SampleForm.
        XfdfField value;
        // Expected actions, compared in order. For a list, the indices follow the order of the
        // values, so "de", "čeština" gives {1, 0}.
        std::vector<FieldAction> actions;
        // Each problem carries its kind, the field and a value. For severalValues that value is
        // the one taken ("a" of "a", "b"), not the ones dropped.
        std::vector<FieldProblem> problems;
    } cases[] = {
        {"text", {"Poznamka", {"Řehoř\nČížek"}}, {Action(Op::setText, "Poznamka", FieldKind::text, "Řehoř\nČížek")}, {}},
        {"text, two values", {"Jmeno", {"a", "b"}}, {Action(Op::setText, "Jmeno", FieldKind::text, "a")},
         {{Kind::severalValues, "Jmeno", "a"}}},
        {"rich text", {"Poznamka", {"tučně"}, "<body><p><b>tučně</b></p></body>"},
         {Action(Op::setText, "Poznamka", FieldKind::text, "tučně", {}, "<body><p><b>tučně</b></p></body>")}, {}},
        {"lines in a one-line field", {"Jmeno", {"a\r\nb"}}, {Action(Op::setText, "Jmeno", FieldKind::text, "a\r\nb")},
         {{Kind::linesJoined, "Jmeno", "a\r\nb"}}},
        {"as long as the field allows", {"Rc", {"řžčš"}}, {Action(Op::setText, "Rc", FieldKind::text, "řžčš")}, {}},
        {"longer than the field allows", {"Rc", {"12345"}}, {}, {{Kind::valueNotTaken, "Rc", "12345"}}},
        {"check box by export value", {"Souhlas", {"Ano"}}, {Action(Op::turnOn, "Souhlas", FieldKind::checkBox, "Yes")}, {}},
        {"check box by on state", {"Souhlas", {"Yes"}}, {Action(Op::turnOn, "Souhlas", FieldKind::checkBox, "Yes")}, {}},
        {"check box off", {"Souhlas", {"Off"}}, {Action(Op::turnOff, "Souhlas", FieldKind::checkBox)}, {}},
        {"check box, empty value", {"Souhlas", {""}}, {Action(Op::turnOff, "Souhlas", FieldKind::checkBox)}, {}},
        {"text in a check box", {"Souhlas", {"ano"}}, {}, {{Kind::valueNotTaken, "Souhlas", "ano"}}},
        {"radio button", {"Pohlavi", {"Z"}}, {Action(Op::turnOn, "Pohlavi", FieldKind::radio, "Z")}, {}},
        {"radio state in PDFDocEncoding", {"Prijem", {"über"}},
         {Action(Op::turnOn, "Prijem", FieldKind::radio, "\xFC" "ber")}, {}},
        {"radio export value beyond ASCII", {"Prijem", {"Höhe"}}, {Action(Op::turnOn, "Prijem", FieldKind::radio, "0")}, {}},
        {"radio, unknown export value", {"Pohlavi", {"X"}}, {}, {{Kind::valueNotTaken, "Pohlavi", "X"}}},
        {"combo by export value", {"Kraj", {"JM"}}, {Action(Op::selectOptions, "Kraj", FieldKind::comboBox, {}, {1})}, {}},
        {"combo by shown text", {"Kraj", {"Praha"}}, {Action(Op::selectOptions, "Kraj", FieldKind::comboBox, {}, {0})}, {}},
        {"combo, unknown option", {"Kraj", {"Brno"}}, {}, {{Kind::valueNotTaken, "Kraj", "Brno"}}},
        {"editable combo takes other text", {"Mesto", {"Ostrava"}},
         {Action(Op::setText, "Mesto", FieldKind::comboBox, "Ostrava")}, {}},
        {"list, several", {"Jazyky", {"de", "čeština", "en"}},
         {Action(Op::selectOptions, "Jazyky", FieldKind::listBox, {}, {1, 0})}, {{Kind::valueNotTaken, "Jazyky", "en"}}},
        {"list, nothing it has: left as it was", {"Jazyky", {"en"}}, {}, {{Kind::valueNotTaken, "Jazyky", "en"}}},
        {"list, empty value chooses nothing", {"Jazyky", {""}},
         {Action(Op::selectOptions, "Jazyky", FieldKind::listBox)}, {}},
        {"single-choice list, several", {"Jeden", {"b", "a"}},
         {Action(Op::selectOptions, "Jeden", FieldKind::listBox, {}, {1})}, {{Kind::severalValues, "Jeden", "b"}}},
        {"push button", {"Tlacitko", {"x"}}, {}, {{Kind::valueNotTaken, "Tlacitko", "x"}}},
        {"field the form lacks", {"Neni", {"x"}}, {}, {{Kind::noSuchField, "Neni", "x"}}},
    };
    // Built once and shared by every case, since PlanFill only reads it.
    const FormModel form = SampleForm();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // No redraw actions appear in these cases, because every SampleForm widget has its normal
        // appearance and needAppearances is off.
        const FillPlan plan = PlanFill(form, {c.value});
        EXPECT_EQ(plan.actions, c.actions);
        EXPECT_EQ(plan.problems, c.problems);
    }
}

// The cases show which fields get a redraw action: text fields that lack a normal appearance, not
// buttons, and every text and choice field once needAppearances is set.
TEST(FillPlan, RedrawsFieldsTheFormLeftToTheViewer) {
    FormModel form = SampleForm();
    // Jmeno is the only text field that loses its appearance, so it is the only one to be redrawn.
    form.fields[0].widgets[0].hasNormalAppearance = false;  // Jmeno
    // Souhlas loses its appearance too but gets no redraw: no action for it appears in any
    // expectation below.
    form.fields[3].widgets[0].hasNormalAppearance = false;  // Souhlas: buttons keep their states' looks
    // With no values given, the plan holds nothing but the redraw.
    EXPECT_EQ(PlanFill(form, {}).actions, std::vector<FieldAction>{Action(Op::redraw, "Jmeno", FieldKind::text)});
    // Setting the text stands in for the redraw, so only one action is planned for Jmeno.
    EXPECT_EQ(PlanFill(form, {{"Jmeno", {"x"}}}).actions,
              std::vector<FieldAction>{Action(Op::setText, "Jmeno", FieldKind::text, "x")});
    // A refused value leaves the field to be drawn as it is.
    EXPECT_EQ(PlanFill(form, {{"Rc", {"too long"}}}).actions,
              std::vector<FieldAction>{Action(Op::redraw, "Jmeno", FieldKind::text)});

    // Where the form asks viewers to draw every field, every text and choice field is drawn.
    form.needAppearances = true;
    // Only redraw actions are gathered, so Kraj's selectOptions is left out.
    std::vector<std::string> redrawn;
    for (const FieldAction& action : PlanFill(form, {{"Kraj", {"JM"}}}).actions)
        if (action.op == Op::redraw) redrawn.push_back(action.field);
    // Kraj is missing from the list because its selectOptions takes the place of its redraw. The
    // check box, the radio fields and the push button never appear. The rest come in the form's
    // order.
    EXPECT_EQ(redrawn, (std::vector<std::string>{"Jmeno", "Poznamka", "Rc", "Mesto", "Jazyky", "Jeden"}));
}

}  // namespace
}  // namespace pdfform
