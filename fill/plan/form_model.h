// What a PDF form offers to fill: its fields, their kinds, the options of
// choice fields and the states of buttons.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace pdfform {

enum class FieldKind { text, checkBox, radio, pushButton, comboBox, listBox, signature, other };

struct ChoiceOption {
    std::string exportValue;  // what the field's value holds when it is chosen
    std::string display;      // what the field shows
};

// One widget (the visible part) of a button field.
struct FieldWidget {
    std::string onState;      // the appearance state that shows it on, as the file spells it
    std::string exportValue;  // the value that turns it on (UTF-8): its entry in the
                              // field's options, else its on state read as text
    bool hasNormalAppearance = false;
};

struct FormField {
    std::string name;  // fully qualified, UTF-8
    FieldKind kind = FieldKind::other;
    bool multiSelect = false;  // list box: several options may be chosen
    bool editable = false;     // combo box: text outside the options is allowed
    bool multiLine = false;    // text field of several lines
    int maxLength = 0;         // text field: at most this many characters; 0: no limit
    std::vector<ChoiceOption> options;
    std::vector<FieldWidget> widgets;
};

struct FormModel {
    std::vector<FormField> fields;  // only ever appended to
    bool needAppearances = false;   // the form asks viewers to draw the fields

    // The first field with that fully qualified name, or nullptr. Found
    // through an index of the names, which takes in the fields appended
    // since the last call.
    const FormField* Find(const std::string& name) const;
    FormField* Find(const std::string& name);

private:
    mutable std::unordered_map<std::string, std::size_t> index_;
    mutable std::size_t indexed_ = 0;
};

}  // namespace pdfform
