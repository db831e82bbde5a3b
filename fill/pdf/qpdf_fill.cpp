#include "fill/pdf/qpdf_fill.h"

#include "fill/pdf/field_flattening.h"
#include "fill/plan/field_values.h"
#include "fill/plan/fill_plan.h"
#include "fill/plan/form_inspect.h"
#include "fill/pdf/qpdf_form.h"
#include "fill/xfdf/utf8_text.h"
#include "fill/appearance/widget_appearance.h"

#include <unordered_set>

namespace pdfform {

namespace {

bool IsDrawn(FieldKind kind) {
    return kind == FieldKind::text || kind == FieldKind::comboBox || kind == FieldKind::listBox;
}

// The fields whose widgets are drawn anew, each once, in the order of the plan.
std::vector<std::string> FieldsToDraw(const FillPlan& plan) {
    std::vector<std::string> fields;
    std::unordered_set<std::string> seen;
    for (const FieldAction& action : plan.actions) {
        if (IsDrawn(action.kind) && seen.insert(action.field).second) fields.push_back(action.field);
    }
    return fields;
}

void Draw(QPDF& document, const InspectedForm& form, const FillPlan& plan, std::vector<FieldProblem>& problems) {
    AppearanceWriter writer(document);
    std::vector<FieldProblem> cut;
    for (const std::string& name : FieldsToDraw(plan)) {
        const FieldDrawing drawing = writer.DrawField(*form.model.Find(name), form.objects.at(name));
        if (!drawing.missing.empty())
            problems.push_back({FieldProblem::Kind::notDrawn, name, EncodeUtf8(drawing.missing)});
        if (!drawing.tooLarge.empty()) problems.push_back({FieldProblem::Kind::fontTooLarge, name, drawing.tooLarge});
        if (drawing.cut) cut.push_back({FieldProblem::Kind::cutOff, name, drawing.text});
    }
    problems.insert(problems.end(), cut.begin(), cut.end());
}

void Fill(QPDF& document, const std::vector<XfdfField>& values, std::vector<FieldProblem>& problems) {
    const InspectedForm form = InspectForm(document);
    const FillPlan plan = PlanFill(form.model, values);
    problems = plan.problems;
    for (const FieldAction& action : plan.actions) {
        const FormField* field = form.model.Find(action.field);
        if (field) SetFieldValue(action, *field, form.objects.at(action.field));
    }
    Draw(document, form, plan, problems);
    QPDFObjectHandle acroForm = Entry(document.getRoot(), {"/AcroForm"});
    if (!acroForm.isDictionary()) return;
    acroForm.removeKey("/NeedAppearances");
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
