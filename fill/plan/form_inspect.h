// Reading a PDF form's fields (with qpdf).
#pragma once

#include "fill/plan/form_model.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <string>
#include <vector>

namespace pdfform {

// The objects of one field in the document.
struct FieldObjects {
    // The field dictionaries that hold its value: the ones carrying its name
    // (usually one; a damaged form may give two fields the same name).
    std::vector<QPDFObjectHandle> holders;
    // Its widget annotations, on any page.
    std::vector<QPDFObjectHandle> widgets;
};

struct InspectedForm {
    FormModel model;
    std::map<std::string, FieldObjects> objects;  // by fully qualified name
};

// The fields of the open document. A PDF without a form gives no fields.
// qpdf's exceptions pass through.
InspectedForm InspectForm(QPDF& document);

// The on state of a check box's or radio button's widget, without its "/":
// the state other than Off among its normal appearances, else among its
// down appearances (/AP /D), else its state (/AS) when not Off, else, where
// the field has options (/Opt), the widget's place among its parent's kids
// ("0", "1", ...). Empty when nothing names one.
std::string OnStateOf(QPDFObjectHandle widget);

// A name of the file (without its "/") as text: UTF-8 when its bytes are
// UTF-8, else read as PDFDocEncoding.
std::string NameAsText(const std::string& name);

}  // namespace pdfform
