#include "fill/pdf/qpdf_fill.h"

#include "fill/pdf/field_flattening.h"
#include "fill/plan/field_values.h"
#include "fill/plan/fill_plan.h"
#include "fill/plan/form_inspect.h"
#include "fill/pdf/qpdf_form.h"
#include "fill/xfdf/utf8_text.h"
#include "fill/appearance/button_appearance.h"
#include "fill/appearance/widget_appearance.h"

#include <unordered_map>
#include <unordered_set>

namespace pdfform {

namespace {

bool IsDrawn(FieldKind kind) {
    return kind == FieldKind::text || kind == FieldKind::comboBox || kind == FieldKind::listBox;
}

// The fields whose widgets are drawn anew, each once, in the order of the
// plan, and whether the values named each (else it is drawn as the form
// has it, and what it shows is not the user's problem).
std::vector<std::pair<std::string, bool>> FieldsToDraw(const FillPlan& plan) {
    std::unordered_set<std::string> named;
    for (const FieldAction& action : plan.actions)
        if (action.op != FieldAction::Op::redraw) named.insert(action.field);
    std::vector<std::pair<std::string, bool>> fields;
    std::unordered_set<std::string> seen;
    for (const FieldAction& action : plan.actions) {
        if (IsDrawn(action.kind) && seen.insert(action.field).second)
            fields.emplace_back(action.field, named.count(action.field) > 0);
    }
    return fields;
}

void Draw(QPDF& document, const InspectedForm& form, const FillPlan& plan, std::vector<FieldProblem>& problems) {
    AppearanceWriter writer(document);
    std::vector<FieldProblem> cut;
    for (const auto& [name, named] : FieldsToDraw(plan)) {
        const FieldDrawing drawing = writer.DrawField(*form.model.Find(name), form.objects.at(name));
        if (!named) continue;
        if (!drawing.missing.empty())
            problems.push_back({FieldProblem::Kind::notDrawn, name, EncodeUtf8(drawing.missing)});
        if (!drawing.tooLarge.empty()) problems.push_back({FieldProblem::Kind::fontTooLarge, name, drawing.tooLarge});
        if (drawing.hiddenLines > 0)
            cut.push_back({FieldProblem::Kind::linesHidden, name, std::to_string(drawing.hiddenLines)});
        else if (drawing.cut)
            cut.push_back({FieldProblem::Kind::cutOff, name, drawing.text});
    }
    problems.insert(problems.end(), cut.begin(), cut.end());
}

// Check boxes and radio buttons get the appearances of their states that
// their widgets lack, before their values are set.
void DrawButtons(QPDF& document, const InspectedForm& form, const FillPlan& plan) {
    std::unordered_map<std::string, std::string> turnedOn;  // field: the state the plan turns on
    for (const FieldAction& action : plan.actions)
        if (action.op == FieldAction::Op::turnOn) turnedOn[action.field] = action.text;
    ButtonAppearanceWriter writer(document);
    for (const FormField& field : form.model.fields) {
        const auto on = turnedOn.find(field.name);
        writer.DrawMissing(field, form.objects.at(field.name), on == turnedOn.end() ? std::string() : on->second);
    }
}

// Does every widget of the form have an appearance of its own? (Signature
// fields not yet signed have none to show.)
bool EveryWidgetDrawn(const InspectedForm& form) {
    for (const FormField& field : form.model.fields) {
        if (field.kind == FieldKind::signature) continue;
        for (QPDFObjectHandle widget : form.objects.at(field.name).widgets) {
            QPDFObjectHandle normal = Entry(widget, {"/AP", "/N"});
            if (!normal.isStream() && !(normal.isDictionary() && !normal.getKeys().empty())) return false;
        }
    }
    return true;
}

void Fill(QPDF& document, const std::vector<XfdfField>& values, std::vector<FieldProblem>& problems) {
    const InspectedForm form = InspectForm(document);
    const FillPlan plan = PlanFill(form.model, values);
    problems = plan.problems;
    DrawButtons(document, form, plan);
    for (const FieldAction& action : plan.actions) {
        const FormField* field = form.model.Find(action.field);
        if (field) SetFieldValue(action, *field, form.objects.at(action.field));
    }
    Draw(document, form, plan, problems);
    QPDFObjectHandle acroForm = Entry(document.getRoot(), {"/AcroForm"});
    if (!acroForm.isDictionary()) return;
    // Viewers are asked to draw the fields as long as a widget has nothing
    // of its own to show.
    if (EveryWidgetDrawn(form)) acroForm.removeKey("/NeedAppearances");
    // A viewer that reads XFA would show the form's old XFA data, not the values.
    acroForm.removeKey("/XFA");
}

}  // namespace

FilledPdf FillPdf(std::string_view pdf, const std::string& path, const std::vector<XfdfField>& values,
                  const FillOptions& options) {
    FilledPdf filled;
    RunQpdf(path, [&] {
        QPDF document;
        OpenQpdf(document, pdf, path);
        Fill(document, values, filled.problems);
        if (options.flatten) FlattenFields(document);
        filled.pdf = WriteQpdf(document);
    });
    return filled;
}

}  // namespace pdfform
