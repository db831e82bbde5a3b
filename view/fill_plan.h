// Matching the values of an XFDF file to the fields of a PDF form: what to
// set in each field, and what cannot be set. Pure: no PDF is touched.
#pragma once

#include "view/fill_problem.h"
#include "view/form_model.h"
#include "view/xfdf_reader.h"

#include <string>
#include <vector>

namespace pdfform {

struct FieldAction {
    enum class Op {
        setText,        // text field, or the typed text of an editable combo box: text
        turnOn,         // button: the widget at page, ordinal
        turnOff,        // button: every widget of the field
        selectOptions,  // choice field: exactly the options at indices
        redraw,         // text or choice field: draw what it holds
    };
    Op op;
    std::string field;
    FieldKind kind;
    std::string text;
    int page = 0;
    int ordinal = 0;
    std::vector<int> indices;

    bool operator==(const FieldAction&) const = default;
};

struct FillPlan {
    std::vector<FieldAction> actions;
    std::vector<FieldProblem> problems;
};

// Plans the filling of form with values, in the order of values:
// - text field: the value; a second value is a problem (severalValues).
// - check box, radio button: the widget whose export value (or on state) is
//   the value; "Off" or an empty value turns the field off; another value is
//   valueNotTaken.
// - combo box, list box: the option whose export value, or failing that whose
//   shown text, is the value; an editable combo box takes other text as typed
//   text; an empty value chooses nothing; other values are valueNotTaken.
//   Several values only where the list box allows several choices.
// - push buttons and signatures take no value (valueNotTaken).
// A name the form lacks is noSuchField.
// Text and choice fields that the values leave alone but that have a widget
// without an appearance of its own are redrawn: the form relied on the
// viewer to draw them, and the filled copy no longer asks it to.
FillPlan PlanFill(const FormModel& form, const std::vector<XfdfField>& values);

// The text a choice field shows once action is done: every option of a
// list box, the chosen option or typed text of a combo box. Empty for other
// fields.
std::string ShownText(const FormField& field, const FieldAction& action);

}  // namespace pdfform
