#include "fill/pdf/field_flattening.h"

#include "fill/pdf/qpdf_form.h"

#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <vector>

namespace pdfform {

namespace {

bool IsWidget(QPDFObjectHandle annotation) {
    QPDFObjectHandle subtype = Entry(annotation, {"/Subtype"});
    return subtype.isName() && subtype.getName() == "/Widget";
}

// The page's annotations split: widgets stay in /Annots, the others are
// returned, to go back once the widgets are flattened.
std::vector<QPDFObjectHandle> SetOtherAnnotationsAside(QPDFObjectHandle page) {
    std::vector<QPDFObjectHandle> others;
    QPDFObjectHandle annots = Entry(page, {"/Annots"});
    if (!annots.isArray()) return others;
    std::vector<QPDFObjectHandle> widgets;
    for (QPDFObjectHandle annotation : annots.aitems())
        (IsWidget(annotation) ? widgets : others).push_back(annotation);
    page.replaceKey("/Annots", QPDFObjectHandle::newArray(widgets));
    return others;
}

// Puts the other annotations back; widgets left (hidden ones, which have
// nothing to draw) go, as their fields do.
void PutOtherAnnotationsBack(QPDFObjectHandle page, const std::vector<QPDFObjectHandle>& others) {
    if (others.empty()) {
        page.removeKey("/Annots");
        return;
    }
    page.replaceKey("/Annots", QPDFObjectHandle::newArray(others));
}

}  // namespace

void FlattenFields(QPDF& document) {
    QPDFPageDocumentHelper pages(document);
    std::vector<std::vector<QPDFObjectHandle>> others;
    for (QPDFPageObjectHelper& page : pages.getAllPages()) others.push_back(SetOtherAnnotationsAside(page.getObjectHandle()));
    pages.flattenAnnotations();
    std::size_t index = 0;
    for (QPDFPageObjectHelper& page : pages.getAllPages()) PutOtherAnnotationsBack(page.getObjectHandle(), others[index++]);
    document.getRoot().removeKey("/AcroForm");
}

}  // namespace pdfform
