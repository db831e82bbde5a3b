#include "fill/pdf/field_flattening.h"

#include "fill/pdf/qpdf_form.h"

#include <qpdf/QPDFNumberTreeObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <exception>
#include <set>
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

// The parent tree keys (/StructParent) of the widgets of every page.
std::set<long long> WidgetKeys(QPDFPageDocumentHelper& pages) {
    std::set<long long> keys;
    for (QPDFPageObjectHelper& page : pages.getAllPages()) {
        QPDFObjectHandle annots = Entry(page.getObjectHandle(), {"/Annots"});
        if (!annots.isArray()) continue;
        for (QPDFObjectHandle annotation : annots.aitems()) {
            QPDFObjectHandle key = Entry(annotation, {"/StructParent"});
            if (IsWidget(annotation) && key.isInteger()) keys.insert(key.getIntValue());
        }
    }
    return keys;
}

// Is kid a reference to a widget (an /OBJR whose /Obj is one)? Every widget
// is gone once the fields are flattened.
bool PointsToWidget(QPDFObjectHandle kid) {
    return Entry(kid, {"/Type"}).isNameAndEquals("/OBJR") && IsWidget(Entry(kid, {"/Obj"}));
}

// Takes out of a structure element, and of those below it, the kids that
// point to widgets (adding the widgets' parent tree keys to keys); an element
// left with no kids at all goes as well. Returns whether element itself is
// to go.
bool DropWidgetKids(QPDFObjectHandle element, std::set<long long>& keys, std::set<QPDFObjGen>& seen, int depth) {
    if (!element.isDictionary() || depth > 200) return false;
    if (element.isIndirect() && !seen.insert(element.getObjGen()).second) return false;
    if (PointsToWidget(element)) {
        QPDFObjectHandle key = Entry(element, {"/Obj", "/StructParent"});
        if (key.isInteger()) keys.insert(key.getIntValue());
        return true;
    }
    QPDFObjectHandle kids = Entry(element, {"/K"});
    if (kids.isDictionary()) {
        if (!DropWidgetKids(kids, keys, seen, depth + 1)) return false;
        element.removeKey("/K");
        return true;
    }
    if (!kids.isArray()) return false;
    std::vector<QPDFObjectHandle> kept;
    for (QPDFObjectHandle kid : kids.aitems())
        if (!DropWidgetKids(kid, keys, seen, depth + 1)) kept.push_back(kid);
    if (kept.size() == static_cast<std::size_t>(kids.getArrayNItems())) return false;
    if (kept.empty() && !Entry(element, {"/Type"}).isNameAndEquals("/StructTreeRoot")) return true;
    element.replaceKey("/K", QPDFObjectHandle::newArray(kept));
    return false;
}

// The structure tree without the widgets: no element points to them, and
// the parent tree has no entries for them. A parent tree too damaged to
// change stays as it is.
void DropWidgetsFromStructure(QPDF& document, std::set<long long> keys) {
    QPDFObjectHandle root = Entry(document.getRoot(), {"/StructTreeRoot"});
    if (!root.isDictionary()) return;
    std::set<QPDFObjGen> seen;
    DropWidgetKids(root, keys, seen, 0);
    QPDFObjectHandle parentTree = Entry(root, {"/ParentTree"});
    if (!parentTree.isDictionary()) return;
    try {
        QPDFNumberTreeObjectHelper numbers(parentTree, document);
        for (long long key : keys) numbers.remove(key);
    } catch (const std::exception&) {
    }
}

}  // namespace

void FlattenFields(QPDF& document) {
    QPDFPageDocumentHelper pages(document);
    // Every appearance there is to draw is drawn: a form still asking viewers
    // to draw its fields would have qpdf leave all widgets unflattened.
    QPDFObjectHandle acroForm = Entry(document.getRoot(), {"/AcroForm"});
    if (acroForm.isDictionary()) acroForm.removeKey("/NeedAppearances");
    const std::set<long long> keys = WidgetKeys(pages);
    std::vector<std::vector<QPDFObjectHandle>> others;
    for (QPDFPageObjectHelper& page : pages.getAllPages()) others.push_back(SetOtherAnnotationsAside(page.getObjectHandle()));
    pages.flattenAnnotations();
    std::size_t index = 0;
    for (QPDFPageObjectHelper& page : pages.getAllPages()) PutOtherAnnotationsBack(page.getObjectHandle(), others[index++]);
    document.getRoot().removeKey("/AcroForm");
    DropWidgetsFromStructure(document, keys);
}

}  // namespace pdfform
