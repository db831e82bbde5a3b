#include "fill/plan/form_inspect.h"

#include "fill/xfdf/valid_utf8.h"
#include "fill/pdf/qpdf_form.h"

#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QUtil.hh>

#include <algorithm>
#include <utility>

namespace pdfform {

const FormField* FormModel::Find(const std::string& name) const {
    for (; indexed_ < fields.size(); ++indexed_) index_.emplace(fields[indexed_].name, indexed_);
    const auto found = index_.find(name);
    return found == index_.end() ? nullptr : &fields[found->second];
}

FormField* FormModel::Find(const std::string& name) {
    return const_cast<FormField*>(static_cast<const FormModel&>(*this).Find(name));
}

std::string NameAsText(const std::string& name) {
    return MakeValidUtf8(name) == name ? name : QUtil::pdf_doc_to_utf8(name);
}

namespace {

// Field flags, as the PDF format numbers them (bit 1 is 1).
constexpr int kFlagMultiLine = 1 << 12;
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

// The state other than Off among the appearances of one kind (/N or /D),
// without its "/".
std::string StateAmong(QPDFObjectHandle appearances) {
    if (!appearances.isDictionary()) return {};
    for (const std::string& key : appearances.getKeys()) {
        if (key != "/Off" && !appearances.getKey(key).isNull()) return key.substr(1);
    }
    return {};
}

// The widget's place among its parent's kids: 0 without a parent, -1 when
// the parent does not list it.
int PlaceAmongKids(QPDFObjectHandle widget) {
    QPDFObjectHandle kids = Entry(widget, {"/Parent", "/Kids"});
    if (!kids.isArray()) return 0;
    for (int i = 0; i < kids.getArrayNItems(); ++i) {
        if (kids.getArrayItem(i).getObjGen() == widget.getObjGen()) return i;
    }
    return -1;
}

// A button's export value: its entry of the field's Opt array where the
// field has one (the entry at the widget's place among its parent's kids),
// else its on state.
std::string ExportValueOf(QPDFFormFieldObjectHelper& field, QPDFObjectHandle widget,
                          const std::string& onState) {
    const std::string stateText = NameAsText(onState);
    QPDFObjectHandle opt = field.getInheritableFieldValue("/Opt");
    if (!opt.isArray()) return stateText;
    const int index = PlaceAmongKids(widget);
    if (index < 0 || index >= opt.getArrayNItems() || !opt.getArrayItem(index).isString())
        return stateText;
    return opt.getArrayItem(index).getUTF8Value();
}

// The dictionary that carries the field's name: the field itself, or for a
// widget without a name of its own, the nearest ancestor with one.
QPDFObjectHandle HolderOf(QPDFObjectHandle field) {
    QPDFObjectHandle holder = field;
    for (int depth = 0; depth < 100 && Entry(holder, {"/T"}).isNull() && Entry(holder, {"/Parent"}).isDictionary(); ++depth)
        holder = Entry(holder, {"/Parent"});
    return Entry(holder, {"/T"}).isNull() ? field : holder;
}

FormField NewField(QPDFFormFieldObjectHelper& field, const std::string& name) {
    FormField out;
    out.name = name;
    out.kind = KindOf(field);
    const int flags = field.getFlags();
    out.multiSelect = (flags & kFlagMultiSelect) != 0;
    out.editable = (flags & kFlagEdit) != 0;
    out.multiLine = (flags & kFlagMultiLine) != 0;
    QPDFObjectHandle maxLength = field.getInheritableFieldValue("/MaxLen");
    if (maxLength.isInteger() && maxLength.getIntValue() > 0 && maxLength.getIntValue() < 1000000)
        out.maxLength = maxLength.getIntValueAsInt();
    out.options = OptionsOf(field);
    return out;
}

bool IsButton(FieldKind kind) { return kind == FieldKind::checkBox || kind == FieldKind::radio; }

void AddOnce(std::vector<QPDFObjectHandle>& objects, QPDFObjectHandle object) {
    const bool known = std::any_of(objects.begin(), objects.end(), [&](QPDFObjectHandle& o) {
        return o.getObjGen() == object.getObjGen() && (o.isIndirect() || o.isSameObjectAs(object));
    });
    if (!known) objects.push_back(object);
}

// Adds field to the form. qpdf counts a widget that is a kid of a field
// without a name of its own (a radio button) as a field of its own with its
// parent's name; its widgets join those of the field already described.
void DescribeField(QPDFAcroFormDocumentHelper& acroForm, QPDFFormFieldObjectHelper& field,
                   InspectedForm& form) {
    const std::string name = field.getFullyQualifiedName();
    FormField* known = form.model.Find(name);
    if (!known) {
        form.model.fields.push_back(NewField(field, name));
        known = &form.model.fields.back();
    }
    FieldObjects& objects = form.objects[name];
    AddOnce(objects.holders, HolderOf(field.getObjectHandle()));
    for (QPDFAnnotationObjectHelper& annotation : acroForm.getAnnotationsForField(field)) {
        QPDFObjectHandle widget = annotation.getObjectHandle();
        AddOnce(objects.widgets, widget);
        FieldWidget w;
        if (IsButton(known->kind)) {
            w.onState = OnStateOf(widget);
            w.exportValue = ExportValueOf(field, widget, w.onState);
        }
        QPDFObjectHandle normal = Entry(widget, {"/AP", "/N"});
        w.hasNormalAppearance = normal.isStream() || normal.isDictionary();
        known->widgets.push_back(std::move(w));
    }
}

}  // namespace

std::string OnStateOf(QPDFObjectHandle widget) {
    std::string state = StateAmong(Entry(widget, {"/AP", "/N"}));
    if (state.empty()) state = StateAmong(Entry(widget, {"/AP", "/D"}));
    QPDFObjectHandle current = Entry(widget, {"/AS"});
    if (state.empty() && current.isName() && current.getName() != "/Off" && current.getName().size() > 1)
        state = current.getName().substr(1);
    QPDFFormFieldObjectHelper field(widget);
    const int index = PlaceAmongKids(widget);
    if (state.empty() && field.getInheritableFieldValue("/Opt").isArray() && index >= 0)
        state = std::to_string(index);
    return state;
}

InspectedForm InspectForm(QPDF& document) {
    InspectedForm form;
    QPDFAcroFormDocumentHelper acroForm(document);
    for (QPDFFormFieldObjectHelper& field : acroForm.getFormFields()) DescribeField(acroForm, field, form);
    form.model.needAppearances = acroForm.getNeedAppearances();
    return form;
}

}  // namespace pdfform
