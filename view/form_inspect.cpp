#include "view/form_inspect.h"

#include "view/qpdf_form.h"
#include "view/view_error.h"

#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <algorithm>
#include <map>
#include <utility>

namespace pdfform {

const FormField* FormModel::Find(const std::string& name) const {
    for (const FormField& field : fields) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

namespace {

// Field flags, as the PDF format numbers them (bit 1 is 1).
constexpr int kFlagCombo = 1 << 17;
constexpr int kFlagEdit = 1 << 18;
constexpr int kFlagMultiSelect = 1 << 21;

FieldKind KindOf(QPDFFormFieldObjectHelper& field) {
    const std::string type = field.getFieldType();
    if (type == "/Tx") return FieldKind::text;
    if (type == "/Sig") return FieldKind::signature;
    if (type == "/Ch") return (field.getFlags() & kFlagCombo) ? FieldKind::comboBox : FieldKind::listBox;
    if (type != "/Btn") return FieldKind::other;
    if (field.isPushbutton()) return FieldKind::pushButton;
    return field.isRadioButton() ? FieldKind::radio : FieldKind::checkBox;
}

std::vector<ChoiceOption> OptionsOf(QPDFFormFieldObjectHelper& field) {
    std::vector<ChoiceOption> options;
    QPDFObjectHandle opt = field.getInheritableFieldValue("/Opt");
    if (!opt.isArray()) return options;
    for (QPDFObjectHandle item : opt.aitems()) {
        if (item.isString()) {
            options.push_back({item.getUTF8Value(), item.getUTF8Value()});
        } else if (item.isArray() && item.getArrayNItems() >= 2 && item.getArrayItem(0).isString() &&
                   item.getArrayItem(1).isString()) {
            options.push_back({item.getArrayItem(0).getUTF8Value(), item.getArrayItem(1).getUTF8Value()});
        }
    }
    return options;
}

// The appearance state other than Off among the normal appearances.
std::string OnStateOf(QPDFObjectHandle widget) {
    QPDFObjectHandle normal = widget.getKey("/AP").getKey("/N");
    if (!normal.isDictionary()) return {};
    for (const std::string& key : normal.getKeys()) {
        if (key != "/Off") return key.substr(1);
    }
    return {};
}

// A button's export value: its entry of the field's Opt array where the
// field has one (the entry at the widget's place among its parent's kids),
// else its on state.
std::string ExportValueOf(QPDFFormFieldObjectHelper& field, QPDFObjectHandle widget,
                          const std::string& onState) {
    QPDFObjectHandle opt = field.getInheritableFieldValue("/Opt");
    if (!opt.isArray()) return onState;
    QPDFObjectHandle kids = widget.getKey("/Parent").getKey("/Kids");
    int index = 0;
    if (kids.isArray()) {
        index = -1;
        for (int i = 0; i < kids.getArrayNItems(); ++i) {
            if (kids.getArrayItem(i).getObjGen() == widget.getObjGen()) index = i;
        }
    }
    if (index < 0 || index >= opt.getArrayNItems() || !opt.getArrayItem(index).isString())
        return onState;
    return opt.getArrayItem(index).getUTF8Value();
}

using WidgetPlaces = std::map<QPDFObjGen, std::pair<int, int>>;

// Page and place among the same field's widgets on that page, of every widget.
WidgetPlaces PlaceWidgets(QPDF& pdf, QPDFAcroFormDocumentHelper& form) {
    WidgetPlaces places;
    int pageIndex = 0;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        std::map<std::string, int> counts;
        for (QPDFAnnotationObjectHelper& widget : form.getWidgetAnnotationsForPage(page)) {
            QPDFFormFieldObjectHelper field = form.getFieldForAnnotation(widget);
            if (field.getObjectHandle().isNull()) continue;  // a widget of no field
            const std::string name = field.getFullyQualifiedName();
            places[widget.getObjectHandle().getObjGen()] = {pageIndex, counts[name]++};
        }
        ++pageIndex;
    }
    return places;
}

FormField NewField(QPDFFormFieldObjectHelper& field, const std::string& name) {
    FormField out;
    out.name = name;
    out.kind = KindOf(field);
    out.multiSelect = (field.getFlags() & kFlagMultiSelect) != 0;
    out.editable = (field.getFlags() & kFlagEdit) != 0;
    out.defaultAppearance = field.getDefaultAppearance();
    out.options = OptionsOf(field);
    return out;
}

bool IsButton(FieldKind kind) { return kind == FieldKind::checkBox || kind == FieldKind::radio; }

// Adds field to the model. qpdf counts a widget that is a kid of a field
// without a name of its own (a radio button) as a field of its own with its
// parent's name; its widgets join those of the field already described.
void DescribeField(QPDFAcroFormDocumentHelper& form, QPDFFormFieldObjectHelper& field,
                   const WidgetPlaces& places, FormModel& model) {
    const std::string name = field.getFullyQualifiedName();
    auto known = std::find_if(model.fields.begin(), model.fields.end(),
                              [&](const FormField& f) { return f.name == name; });
    if (known == model.fields.end()) known = model.fields.insert(known, NewField(field, name));
    FormField* out = &*known;
    for (QPDFAnnotationObjectHelper& annotation : form.getAnnotationsForField(field)) {
        QPDFObjectHandle widget = annotation.getObjectHandle();
        const auto place = places.find(widget.getObjGen());
        if (place == places.end()) continue;  // on no page
        FieldWidget w;
        w.page = place->second.first;
        w.ordinal = place->second.second;
        if (IsButton(out->kind)) {
            w.onState = OnStateOf(widget);
            w.exportValue = ExportValueOf(field, widget, w.onState);
        }
        QPDFObjectHandle normal = widget.getKey("/AP").getKey("/N");
        w.hasNormalAppearance = normal.isStream() || normal.isDictionary();
        out->widgets.push_back(std::move(w));
    }
}

}  // namespace

FormModel InspectForm(std::string_view pdf, const std::string& path) {
    FormModel model;
    RunQpdf(path, [&] {
        QPDF document;
        OpenQpdf(document, pdf, path);
        QPDFAcroFormDocumentHelper form(document);
        const WidgetPlaces places = PlaceWidgets(document, form);
        for (QPDFFormFieldObjectHelper& field : form.getFormFields())
            DescribeField(form, field, places, model);
        model.needAppearances = form.getNeedAppearances();
    });
    return model;
}

}  // namespace pdfform
