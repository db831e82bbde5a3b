/*
 * Fills a PDF held in memory with XFDF values through qpdf. FillPdf opens the bytes, inspects the
 * form, plans the fill, sets each planned field's value, redraws the widgets of text, combo and
 * list box fields, and writes the document back to bytes. The result lists the plan's problems
 * first, then a notDrawn problem for each field whose drawing lacked characters. All qpdf work
 * runs inside RunQpdf, so its failures become FillErrors naming the path.
 */
#include "fill/qpdf_fill.h"

#include "fill/field_values.h"
#include "fill/fill_plan.h"
#include "fill/form_inspect.h"
#include "fill/qpdf_form.h"
#include "fill/utf8_text.h"
#include "fill/widget_appearance.h"

#include <algorithm>

namespace pdfform {

namespace {

bool IsDrawn(FieldKind kind) {
    return kind == FieldKind::text || kind == FieldKind::comboBox || kind == FieldKind::listBox;
}

// The fields whose widgets are drawn anew, each once, in the order of the plan.
std::vector<std::string> FieldsToDraw(const FillPlan& plan) {
    std::vector<std::string> fields;
    // A field that several actions touch is listed at its first action only; the linear search
    // keeps the plan's order.
    for (const FieldAction& action : plan.actions) {
        if (IsDrawn(action.kind) && std::find(fields.begin(), fields.end(), action.field) == fields.end())
            fields.push_back(action.field);
    }
    return fields;
}

// Every value is set before any widget is drawn, so each drawing shows the field as it finally
// holds its value.
void Fill(QPDF& document, const std::vector<XfdfField>& values, std::vector<FieldProblem>& problems) {
    const InspectedForm form = InspectForm(document);
    const FillPlan plan = PlanFill(form.model, values);
    problems = plan.problems;
    for (const FieldAction& action : plan.actions) {
        const FormField* field = form.model.Find(action.field);
        if (field) SetFieldValue(action, *field, form.objects.at(action.field));
    }
    AppearanceWriter writer(document);
    for (const std::string& name : FieldsToDraw(plan)) {
        // The characters no font had come back as code points and are encoded as UTF-8 for the
        // problem's text.
        const std::u32string missing = writer.DrawField(*form.model.Find(name), form.objects.at(name));
        if (!missing.empty()) problems.push_back({FieldProblem::Kind::notDrawn, name, EncodeUtf8(missing)});
    }
    // With the appearances drawn, the flag asking viewers to draw them anew is dropped; Entry
    // gives null when /AcroForm is absent, and the dictionary check passes over that.
    QPDFObjectHandle acroForm = Entry(document.getRoot(), {"/AcroForm"});
    if (acroForm.isDictionary()) acroForm.removeKey("/NeedAppearances");
}

}  // namespace

FilledPdf FillPdf(std::string_view pdf, const std::string& path, const std::vector<XfdfField>& values) {
    FilledPdf filled;
    RunQpdf(path, [&] {
        QPDF document;
        OpenQpdf(document, pdf, path);
        Fill(document, values, filled.problems);
        filled.pdf = WriteQpdf(document);
    });
    return filled;
}

}  // namespace pdfform
