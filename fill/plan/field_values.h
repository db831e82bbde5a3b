// Setting the values of a form's fields as the plan says (with qpdf): /V
// on the field, /AS on the widgets of buttons, the chosen indices of list
// boxes, and the rich-text value of text fields.
#pragma once

#include "fill/plan/fill_plan.h"
#include "fill/plan/form_inspect.h"

namespace pdfform {

void SetFieldValue(const FieldAction& action, const FormField& field, const FieldObjects& objects);

}  // namespace pdfform
