/*
 * Writes one planned action's value into a field's PDF objects, setting each key alike on all of
 * the field's holders. Text goes to /V and /RV; a button state goes to /V and to each widget's
 * /AS; chosen options become export values in /V with their indices in /I. SetFieldValue picks the
 * step by the action's op.
 */
#include "fill/plan/field_values.h"

#include "fill/pdf/qpdf_form.h"

#include <qpdf/QUtil.hh>

#include <algorithm>

namespace pdfform {

namespace {

// A text string: as it is when plain ASCII, else in UTF-16, which every
// reader takes for Unicode.
QPDFObjectHandle TextString(const std::string& utf8) {
    // For example, "abc" stays as it is, while "é" has a byte of 0x80 or above and goes through
    // utf8_to_utf16.
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return QPDFObjectHandle::newString(ascii ? utf8 : QUtil::utf8_to_utf16(utf8));
}

void SetOnHolders(const FieldObjects& objects, const std::string& key, QPDFObjectHandle value) {
    for (QPDFObjectHandle holder : objects.holders) {
        // A null value removes the key from every holder, so an entry left from before does not
        // stay in force.
        if (value.isNull()) {
            holder.removeKey(key);
        } else {
            holder.replaceKey(key, value);
        }
    }
}

void SetText(const FieldAction& action, const FieldObjects& objects) {
    SetOnHolders(objects, "/V", TextString(action.text));
    // A rich-text value left from before would show instead of the new one.
    SetOnHolders(objects, "/RV", action.richText.empty() ? QPDFObjectHandle::newNull() : TextString(action.richText));
    // A combo box's /I indices from an earlier choice are dropped, as its value is now text.
    if (action.kind == FieldKind::comboBox) SetOnHolders(objects, "/I", QPDFObjectHandle::newNull());
}

// Every widget whose normal appearances have the state shows it; the others are off.
void SetButton(const std::string& state, const FieldObjects& objects) {
    SetOnHolders(objects, "/V", QPDFObjectHandle::newName("/" + state));
    for (QPDFObjectHandle widget : objects.widgets) {
        const std::string key = "/" + state;
        // "Off" is never shown as on. For a state "Yes", a widget whose /AP /N has no /Yes entry
        // gets /AS /Off, so only the widgets that have the chosen state show it.
        const bool on = state != "Off" && !Entry(widget, {"/AP", "/N", key.c_str()}).isNull();
        widget.replaceKey("/AS", QPDFObjectHandle::newName(on ? "/" + state : "/Off"));
    }
}

void SelectOptions(const FieldAction& action, const FormField& field, const FieldObjects& objects) {
    std::vector<QPDFObjectHandle> chosen;
    for (int index : action.indices) chosen.push_back(TextString(field.options[static_cast<std::size_t>(index)].exportValue));
    // No choice removes /V, one choice is a single string, and several form an array in the
    // action's order, e.g. indices {2,0} give [export 2, export 0].
    QPDFObjectHandle value = chosen.empty()        ? QPDFObjectHandle::newNull()
                             : chosen.size() == 1 ? chosen.front()
                                                  : QPDFObjectHandle::newArray(chosen);
    SetOnHolders(objects, "/V", value);
    std::vector<int> sorted = action.indices;
    // /I lists indices in ascending order, e.g. {2,0} becomes [0 1 2]-style order [0 2]; only a
    // list box with at least one choice keeps /I, and every other case removes it.
    std::sort(sorted.begin(), sorted.end());
    std::vector<QPDFObjectHandle> indices;
    for (int index : sorted) indices.push_back(QPDFObjectHandle::newInteger(index));
    const bool list = field.kind == FieldKind::listBox && !indices.empty();
    SetOnHolders(objects, "/I", list ? QPDFObjectHandle::newArray(indices) : QPDFObjectHandle::newNull());
}

}  // namespace

void SetFieldValue(const FieldAction& action, const FormField& field, const FieldObjects& objects) {
    switch (action.op) {
        case FieldAction::Op::setText: SetText(action, objects); break;
        case FieldAction::Op::turnOn: SetButton(action.text, objects); break;
        case FieldAction::Op::turnOff: SetButton("Off", objects); break;
        case FieldAction::Op::selectOptions: SelectOptions(action, field, objects); break;
        // redraw sets no value; the plan's drawing step still draws the field's widgets anew.
        case FieldAction::Op::redraw: break;
    }
}

}  // namespace pdfform
