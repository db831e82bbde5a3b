// What a PDF form offers to fill: its fields, their kinds, the options of
// choice fields and the export values of buttons.
#pragma once

#include <string>
#include <vector>

namespace pdfform {

enum class FieldKind { text, checkBox, radio, pushButton, comboBox, listBox, signature, other };

struct ChoiceOption {
    std::string exportValue;  // what the field's value holds when it is chosen
    std::string display;      // what the field shows
};

// One widget (the visible part) of a field. A widget is found again by its
// page (0-based) and its place among the widgets of the same field on that
// page, in the order of the page's annotations.
struct FieldWidget {
    int page = 0;
    int ordinal = 0;
    std::string onState;      // buttons: the appearance state that shows it on
    std::string exportValue;  // buttons: the value that turns it on
    bool hasNormalAppearance = false;
};

struct FormField {
    std::string name;  // fully qualified, UTF-8
    FieldKind kind = FieldKind::other;
    bool multiSelect = false;  // list box: several options may be chosen
    bool editable = false;     // combo box: text outside the options is allowed
    std::string defaultAppearance;
    std::vector<ChoiceOption> options;
    std::vector<FieldWidget> widgets;
};

struct FormModel {
    std::vector<FormField> fields;
    bool needAppearances = false;  // the form asks viewers to draw the fields

    // The field with that fully qualified name, or nullptr.
    const FormField* Find(const std::string& name) const;
};

}  // namespace pdfform
