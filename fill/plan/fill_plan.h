// Matching the values of an XFDF file to the fields of a PDF form: what to
// set in each field, and what cannot be set. Pure: no PDF is touched.
#pragma once

#include "fill/fill_problem.h"
#include "fill/plan/form_model.h"
#include "fill/xfdf/xfdf_reader.h"

#include <string>
#include <vector>

namespace pdfform {

struct FieldAction {
    enum class Op {
        setText,        // text field, or the typed text of an editable combo box: text
                        // (and richText, the rich-text value, when there is one)
        turnOn,         // button: every widget whose on state is text; the others off
        turnOff,        // button: every widget
        selectOptions,  // choice field: exactly the options at indices
        redraw,         // text or choice field: draw what it holds
    };
    Op op;
    std::string field;
    FieldKind kind;
    std::string text;
    std::vector<int> indices;
    std::string richText;

    bool operator==(const FieldAction&) const = default;
};

struct FillPlan {
    std::vector<FieldAction> actions;
    std::vector<FieldProblem> problems;
};

// Plans the filling of form with values, in the order of values:
// - text field: the value; a second value is a problem (severalValues). A
//   value longer than the field's maximum length is not taken
//   (valueNotTaken); one with line breaks in a one-line field is taken and
//   reported (linesJoined), as it is shown on one line.
// - check box, radio button: the widgets whose export value (or on state) is
//   the value; "Off" or an empty value turns the field off; another value is
//   valueNotTaken. A check box whose widgets name no on state at all takes
//   the value as its on state.
// - combo box, list box: the option whose export value, or failing that whose
//   shown text, is the value; an editable combo box takes other text as typed
//   text; an empty value chooses nothing; other values are valueNotTaken.
//   Several values only where the list box allows several choices.
// - push buttons and signatures take no value (valueNotTaken).
// A value that is not taken leaves its field as it was. A name the form
// lacks is noSuchField.
// Text and choice fields that the values leave alone are redrawn where the
// form relied on the viewer to draw them (a widget without an appearance of
// its own, or the form asking viewers to draw its fields): the filled copy no
// longer asks the viewer to.
FillPlan PlanFill(const FormModel& form, const std::vector<XfdfField>& values);

}  // namespace pdfform
