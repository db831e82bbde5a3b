/*
 * Turns XFDF values into a FillPlan of per-field actions plus the problems found, without touching
 * any PDF. PlanFill first adds a redraw action for every field that NeedsRedraw picks. It then
 * passes each XFDF entry, in order, to a Planner that appends actions and problems to that same
 * plan. ShownText reads one planned action back against its field to give the text a choice field
 * will show.
 */
#include "view/fill_plan.h"

#include <algorithm>
#include <utility>

namespace pdfform {

namespace {

// Appends straight into the FillPlan it borrows, so that plan must outlive the Planner.
class Planner {
public:
    explicit Planner(FillPlan& plan) : plan_(plan) {}

    void Plan(const FormField& field, const std::vector<std::string>& values) {
        // An empty value list plans as the empty string, so a text field gets cleared and a button
        // gets turned off.
        const std::string first = values.empty() ? std::string() : values.front();
        switch (field.kind) {
            case FieldKind::text:
                TakesOne(field, values);
                Act(FieldAction::Op::setText, field).text = first;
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
                // Push buttons, signatures and other kinds take nothing: each value becomes
                // valueNotTaken, and an empty list records no problem.
                for (const std::string& value : values) NotTaken(field, value);
                break;
        }
    }

private:
    // The returned reference stays valid only until the next push_back, so each caller fills its
    // extra members at once.
    FieldAction& Act(FieldAction::Op op, const FormField& field) {
        plan_.actions.push_back(FieldAction{op, field.name, field.kind, {}, 0, 0, {}});
        return plan_.actions.back();
    }

    void NotTaken(const FormField& field, const std::string& value) {
        plan_.problems.push_back({FieldProblem::Kind::valueNotTaken, field.name, value});
    }

    // Only records severalValues, naming the first value; planning then goes on with that first
    // value alone.
    void TakesOne(const FormField& field, const std::vector<std::string>& values) {
        if (values.size() > 1)
            plan_.problems.push_back({FieldProblem::Kind::severalValues, field.name, values.front()});
    }

    void PlanButton(const FormField& field, const std::string& value) {
        if (value.empty() || value == "Off") {
            Act(FieldAction::Op::turnOff, field);
            return;
        }
        const FieldWidget* match = nullptr;
        // Two passes, so an export value on any widget beats an on state on an earlier one: for
        // value "B", widget 2 with on state "B" loses to widget 3 with export value "B".
        for (const FieldWidget& widget : field.widgets) {
            if (!match && widget.exportValue == value) match = &widget;
        }
        for (const FieldWidget& widget : field.widgets) {
            if (!match && widget.onState == value) match = &widget;
        }
        if (!match) {
            NotTaken(field, value);
            return;
        }
        FieldAction& action = Act(FieldAction::Op::turnOn, field);
        action.page = match->page;
        action.ordinal = match->ordinal;
    }

    // The first option whose export value matches, else the first whose display text matches, else
    // -1.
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
        // An unmatched empty value selects the empty list, clearing the choice; an option whose
        // export value is empty would match it instead.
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
        for (const std::string& value : values) {
            const int index = OptionIndex(field, value);
            if (index >= 0) {
                indices.push_back(index);
            } else if (!value.empty()) {
                NotTaken(field, value);
            }
        }
        // A single-select list keeps only the first match: values "a", "b" give indices {0, 1},
        // which is reported under option 0's export value and cut to {0}.
        if (indices.size() > 1 && !field.multiSelect) {
            plan_.problems.push_back({FieldProblem::Kind::severalValues, field.name,
                                      field.options[static_cast<std::size_t>(indices.front())].exportValue});
            indices.resize(1);
        }
        Act(FieldAction::Op::selectOptions, field).indices = std::move(indices);
    }

    FillPlan& plan_;
};

}  // namespace

namespace {

// True only for a text or choice field that has a widget without a normal appearance and that no
// XFDF entry names.
bool NeedsRedraw(const FormField& field, const std::vector<XfdfField>& values) {
    const bool drawable = field.kind == FieldKind::text || field.kind == FieldKind::comboBox ||
                          field.kind == FieldKind::listBox;
    const bool undrawn = std::any_of(field.widgets.begin(), field.widgets.end(),
                                     [](const FieldWidget& w) { return !w.hasNormalAppearance; });
    const bool filled = std::any_of(values.begin(), values.end(),
                                    [&](const XfdfField& v) { return v.name == field.name; });
    return drawable && undrawn && !filled;
}

}  // namespace

FillPlan PlanFill(const FormModel& form, const std::vector<XfdfField>& values) {
    FillPlan plan;
    Planner planner(plan);
    for (const FormField& field : form.fields) {
        // Redraw actions come before every value action in the plan.
        if (NeedsRedraw(field, values))
            plan.actions.push_back(FieldAction{FieldAction::Op::redraw, field.name, field.kind, {}, 0, 0, {}});
    }
    // A field named twice in the XFDF is planned twice, giving two actions.
    for (const XfdfField& value : values) {
        const FormField* field = form.Find(value.name);
        if (field) {
            planner.Plan(*field, value.values);
        } else {
            // The problem carries the first value, or an empty string when the entry has none.
            const std::string first = value.values.empty() ? std::string() : value.values.front();
            plan.problems.push_back({FieldProblem::Kind::noSuchField, value.name, first});
        }
    }
    return plan;
}

// Reads only kind, op, text and indices; indices outside the options are skipped.
std::string ShownText(const FormField& field, const FieldAction& action) {
    std::string shown;
    if (field.kind == FieldKind::listBox) {
        for (const ChoiceOption& option : field.options) shown += option.display;
    } else if (field.kind == FieldKind::comboBox) {
        if (action.op == FieldAction::Op::setText) shown = action.text;
        for (int index : action.indices) {
            if (index >= 0 && static_cast<std::size_t>(index) < field.options.size())
                shown += field.options[static_cast<std::size_t>(index)].display;
        }
    }
    return shown;
}

}  // namespace pdfform
