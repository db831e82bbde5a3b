/*
 * Turns the values read from an XFDF file into a plan of actions and problems for a form, without
 * touching any PDF. PlanFill looks up each value's name in the form and hands the field and the
 * value to a Planner. The Planner chooses by field kind and appends at most one action per value,
 * plus any problems, to the shared plan. Once every value is planned, text and choice fields that
 * no action touches but that the form left to the viewer to draw get a redraw action. These
 * redraws are placed ahead of all the other actions.
 */
#include "fill/plan/fill_plan.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace pdfform {

namespace {

// Counts code points by counting every byte that is not a UTF-8 continuation byte (10xxxxxx), so a
// two-byte character such as é counts as one; MaxLen is compared against characters, not bytes.
std::size_t CharacterCount(const std::string& utf8) {
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A lone \r or \n counts as well as \r\n; it only triggers the linesJoined report and never
// refuses the value.
bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// Keeps no state beyond the plan reference, so two values with the same field name are planned
// independently and each may add its own action.
class Planner {
public:
    explicit Planner(FillPlan& plan) : plan_(plan) {}

    // Only the first value counts for text, button and combo fields, and an empty list is planned
    // as one empty value. For a button that turns it off, and for a combo it chooses nothing. List
    // boxes see every value; other kinds report each value they are given.
    void Plan(const FormField& field, const XfdfField& value) {
        const std::vector<std::string>& values = value.values;
        const std::string first = values.empty() ? std::string() : values.front();
        switch (field.kind) {
            case FieldKind::text:
                TakesOne(field, values);
                PlanText(field, first, value.richText);
                break;
            case FieldKind::checkBox:
            case FieldKind::radio:
                TakesOne(field, values);
                PlanButton(field, first);
                break;
            case FieldKind::comboBox:
                TakesOne(field, values);
                PlanCombo(field, first);
                break;
            case FieldKind::listBox:
                PlanList(field, values);
                break;
            default:
                for (const std::string& v : values) NotTaken(field, v);
                break;
        }
    }

private:
    // Returns a reference into plan_.actions that is valid only until the next push_back, so
    // callers fill in text or indices at once.
    FieldAction& Act(FieldAction::Op op, const FormField& field) {
        plan_.actions.push_back(FieldAction{op, field.name, field.kind, {}, {}, {}});
        return plan_.actions.back();
    }

    void Problem(FieldProblem::Kind kind, const FormField& field, const std::string& value) {
        plan_.problems.push_back({kind, field.name, value});
    }

    void NotTaken(const FormField& field, const std::string& value) {
        Problem(FieldProblem::Kind::valueNotTaken, field, value);
    }

    // Reports the extra values under the first one, which is the one planned; it refuses nothing
    // itself.
    void TakesOne(const FormField& field, const std::vector<std::string>& values) {
        if (values.size() > 1) Problem(FieldProblem::Kind::severalValues, field, values.front());
    }

    void PlanText(const FormField& field, const std::string& value, const std::string& richText) {
        // A value over the limit is refused rather than cut. With maxLength 3, "abcd" gives
        // valueNotTaken and no action, so the field keeps its old value.
        if (field.maxLength > 0 && CharacterCount(value) > static_cast<std::size_t>(field.maxLength)) {
            NotTaken(field, value);
            return;
        }
        FieldAction& action = Act(FieldAction::Op::setText, field);
        action.text = value;
        action.richText = richText;
        // The value is still set in full, line breaks included; the problem only reports that a
        // one-line field shows it on one line.
        if (!field.multiLine && HasLineBreak(value)) Problem(FieldProblem::Kind::linesJoined, field, value);
    }

    void PlanButton(const FormField& field, const std::string& value) {
        if (value.empty() || value == "Off") {
            Act(FieldAction::Op::turnOff, field);
            return;
        }
        // Export values are searched across all widgets before on states, so a widget whose export
        // value matches wins over an earlier one whose on state does.
        const FieldWidget* match = nullptr;
        for (const FieldWidget& widget : field.widgets) {
            if (!match && widget.exportValue == value) match = &widget;
        }
        for (const FieldWidget& widget : field.widgets) {
            if (!match && widget.onState == value) match = &widget;
        }
        // all_of is true for a field with no widgets, which is why widgets.empty() is checked
        // below.
        const bool unnamed = std::all_of(field.widgets.begin(), field.widgets.end(),
                                         [](const FieldWidget& w) { return w.onState.empty(); });
        if (!match && unnamed && field.kind == FieldKind::checkBox && !field.widgets.empty()) {
            // Nothing in the form names the on state: the value does.
            Act(FieldAction::Op::turnOn, field).text = value;
            return;
        }
        // A matched widget without an on state cannot be turned on, because turnOn selects widgets
        // by their on state.
        if (!match || match->onState.empty()) {
            NotTaken(field, value);
            return;
        }
        // The action carries the on state, not the value: for a widget with export value "Yes" and
        // on state "1", the value "Yes" plans turnOn with text "1".
        Act(FieldAction::Op::turnOn, field).text = match->onState;
    }

    // Export values are tried on every option before shown texts; the result is -1 when neither
    // matches.
    static int OptionIndex(const FormField& field, const std::string& value) {
        for (std::size_t i = 0; i < field.options.size(); ++i) {
            if (field.options[i].exportValue == value) return static_cast<int>(i);
        }
        for (std::size_t i = 0; i < field.options.size(); ++i) {
            if (field.options[i].display == value) return static_cast<int>(i);
        }
        return -1;
    }

    void PlanCombo(const FormField& field, const std::string& value) {
        const int index = OptionIndex(field, value);
        // An empty value that matches no option clears the selection instead of being refused; an
        // option whose export value is empty would be chosen instead.
        if (index >= 0 || value.empty()) {
            Act(FieldAction::Op::selectOptions, field).indices =
                index >= 0 ? std::vector<int>{index} : std::vector<int>{};
        } else if (field.editable) {
            Act(FieldAction::Op::setText, field).text = value;
        } else {
            NotTaken(field, value);
        }
    }

    void PlanList(const FormField& field, const std::vector<std::string>& values) {
        std::vector<int> indices;
        bool refused = false;
        for (const std::string& value : values) {
            const int index = OptionIndex(field, value);
            if (index >= 0) {
                indices.push_back(index);
            } else if (!value.empty()) {
                NotTaken(field, value);
                refused = true;
            }
        }
        // Values that were all empty, or no values at all, still reach selectOptions with no
        // indices, which clears the field.
        if (indices.empty() && refused) return;  // the field keeps what it had
        // A single-choice list keeps only the first match in value order. Values "b","a" over
        // options a,b give indices {1} and a severalValues problem naming "b".
        if (indices.size() > 1 && !field.multiSelect) {
            Problem(FieldProblem::Kind::severalValues, field,
                    field.options[static_cast<std::size_t>(indices.front())].exportValue);
            indices.erase(indices.begin() + 1, indices.end());  // only the first one
        }
        Act(FieldAction::Op::selectOptions, field).indices = std::move(indices);
    }

    FillPlan& plan_;
};

// A redraw is needed only when three things hold: the field is drawn from its value (text or
// choice), the form leaves drawing to the viewer (NeedAppearances, or a widget without a normal
// appearance), and no action in the plan names the field.
bool NeedsRedraw(const FormModel& form, const FormField& field, const std::unordered_set<std::string>& changed) {
    const bool drawable = field.kind == FieldKind::text || field.kind == FieldKind::comboBox ||
                          field.kind == FieldKind::listBox;
    const bool undrawn = form.needAppearances ||
                         std::any_of(field.widgets.begin(), field.widgets.end(),
                                     [](const FieldWidget& w) { return !w.hasNormalAppearance; });
    return drawable && undrawn && changed.count(field.name) == 0;
}

}  // namespace

FillPlan PlanFill(const FormModel& form, const std::vector<XfdfField>& values) {
    FillPlan plan;
    Planner planner(plan);
    for (const XfdfField& value : values) {
        // Find returns the first field with a given name, so only that field is planned.
        const FormField* field = form.Find(value.name);
        if (field) {
            planner.Plan(*field, value);
        } else {
            // noSuchField carries the first value, or an empty one when the XFDF gave none.
            const std::string first = value.values.empty() ? std::string() : value.values.front();
            plan.problems.push_back({FieldProblem::Kind::noSuchField, value.name, first});
        }
    }
    // Refused values add no action, so a field whose value was refused can still be redrawn.
    std::unordered_set<std::string> changed;
    for (const FieldAction& action : plan.actions) changed.insert(action.field);
    std::vector<FieldAction> redraws;
    // Redraws follow the form's field order, not the order of the values.
    for (const FormField& field : form.fields) {
        if (NeedsRedraw(form, field, changed))
            redraws.push_back(FieldAction{FieldAction::Op::redraw, field.name, field.kind, {}, {}, {}});
    }
    // Both lists keep their own order; the redraws simply go in front.
    plan.actions.insert(plan.actions.begin(), redraws.begin(), redraws.end());
    return plan;
}

}  // namespace pdfform
