/*
 * Prepares a PDF form with qpdf before poppler fills it, and finishes it afterwards. PrepareForm
 * removes the NeedAppearances flag, records the names in /AcroForm /DR /Font and may add a hidden
 * probe text field on the first page. The caller keeps fontsBefore and hands it, with poppler's
 * output, to AdoptProbeFont. AdoptProbeFont lists the fonts again, gives the first new one to the
 * named fields' default appearances, and takes the probe out of /Fields and out of each page's
 * /Annots. Both do their qpdf work inside RunQpdf and return bytes freshly written by WriteQpdf.
 */
#include "view/form_prepare.h"

#include "view/qpdf_form.h"

#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <algorithm>
#include <set>
#include <sstream>

namespace pdfform {

namespace {

// Names come back sorted and with their leading slash (for example "/Helv"), since they are the
// keys of a std::set. A form without a /DR /Font dictionary gives an empty list.
std::vector<std::string> FontNames(QPDF& document) {
    std::vector<std::string> names;
    QPDFObjectHandle fonts = document.getRoot().getKey("/AcroForm").getKey("/DR").getKey("/Font");
    if (!fonts.isDictionary()) return names;
    const std::set<std::string> keys = fonts.getKeys();
    names.assign(keys.begin(), keys.end());
    return names;
}

// Does nothing when the PDF has no pages or no /AcroForm dictionary. The probe is a merged field
// and widget with annotation flag 2 (hidden) and a zero rectangle, so it takes no room on the
// page.
void AddProbeField(QPDF& document, const std::string& appearance) {
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(document).getAllPages();
    QPDFObjectHandle form = document.getRoot().getKey("/AcroForm");
    if (pages.empty() || !form.isDictionary()) return;
    QPDFObjectHandle page = pages.front().getObjectHandle();
    QPDFObjectHandle probe = document.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Annot /Subtype /Widget /FT /Tx /F 2 /Rect [0 0 0 0] >>"));
    probe.replaceKey("/T", QPDFObjectHandle::newUnicodeString(kFontProbeField));
    probe.replaceKey("/DA", QPDFObjectHandle::newString(appearance));
    probe.replaceKey("/P", page);
    // A missing or non-array /Fields (and /Annots below) is replaced by a new empty array before
    // the probe is appended.
    if (!form.getKey("/Fields").isArray()) form.replaceKey("/Fields", QPDFObjectHandle::newArray());
    form.getKey("/Fields").appendItem(probe);
    if (!page.getKey("/Annots").isArray()) page.replaceKey("/Annots", QPDFObjectHandle::newArray());
    page.getKey("/Annots").appendItem(probe);
}

// Walks backwards so that erasing an item does not shift the indices still to be checked; every
// occurrence of the object is removed.
void RemoveFrom(QPDFObjectHandle array, QPDFObjGen item) {
    if (!array.isArray()) return;
    for (int i = array.getArrayNItems() - 1; i >= 0; --i) {
        if (array.getArrayItem(i).getObjGen() == item) array.eraseItem(i);
    }
}

// Every field whose fully qualified name equals the probe's name is removed from /AcroForm /Fields
// and from the /Annots of every page.
void RemoveProbeField(QPDF& document, QPDFAcroFormDocumentHelper& form) {
    for (QPDFFormFieldObjectHelper& field : form.getFormFields()) {
        if (field.getFullyQualifiedName() != kFontProbeField) continue;
        const QPDFObjGen probe = field.getObjectHandle().getObjGen();
        RemoveFrom(document.getRoot().getKey("/AcroForm").getKey("/Fields"), probe);
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(document).getAllPages())
            RemoveFrom(page.getObjectHandle().getKey("/Annots"), probe);
    }
}

// An object without a /DA string of its own starts from the inherited appearance, so the result is
// always written on the object itself.
void SetFont(QPDFObjectHandle object, const std::string& font, const std::string& inherited) {
    QPDFObjectHandle da = object.getKey("/DA");
    const std::string current = da.isString() ? da.getStringValue() : inherited;
    object.replaceKey("/DA", QPDFObjectHandle::newString(ReplaceAppearanceFont(current, font)));
}

void GiveFont(QPDFAcroFormDocumentHelper& form, const std::vector<std::string>& fields,
              const std::string& font) {
    for (QPDFFormFieldObjectHelper& field : form.getFormFields()) {
        if (std::find(fields.begin(), fields.end(), field.getFullyQualifiedName()) == fields.end())
            continue;
        // Read once, before SetFont rewrites the field's /DA.
        const std::string inherited = field.getDefaultAppearance();
        SetFont(field.getObjectHandle(), font, inherited);
        for (QPDFAnnotationObjectHelper& widget : form.getAnnotationsForField(field)) {
            // Only widgets with their own /DA are touched. Widgets without one keep using the
            // field's /DA, which was just changed.
            if (widget.getObjectHandle().hasKey("/DA")) SetFont(widget.getObjectHandle(), font, inherited);
        }
    }
}

}  // namespace

// Splits da on whitespace and replaces the token two before the first "Tf". With font "F5", "/Helv
// 12 Tf 0 g" becomes "/F5 12 Tf 0 g". With no such token, for example "0 g" or "12 Tf", the result
// is "/F5 0 Tf " followed by da unchanged. Rejoined tokens are separated by single spaces.
std::string ReplaceAppearanceFont(const std::string& da, const std::string& font) {
    std::istringstream in(da);
    std::vector<std::string> tokens;
    for (std::string token; in >> token;) tokens.push_back(token);
    const auto tf = std::find(tokens.begin(), tokens.end(), "Tf");
    if (tf == tokens.end() || tf - tokens.begin() < 2) return "/" + font + " 0 Tf " + da;
    *(tf - 2) = "/" + font;
    std::string out;
    for (const std::string& token : tokens) out += (out.empty() ? "" : " ") + token;
    return out;
}

PreparedForm PrepareForm(std::string_view pdf, const std::string& path,
                         const std::string& probeAppearance) {
    PreparedForm prepared;
    RunQpdf(path, [&] {
        QPDF document;
        OpenQpdf(document, pdf, path);
        QPDFObjectHandle form = document.getRoot().getKey("/AcroForm");
        if (form.isDictionary()) form.removeKey("/NeedAppearances");
        // Read before the probe is added, so AdoptProbeFont treats as new only the fonts that
        // appear after this write.
        prepared.fontsBefore = FontNames(document);
        if (!probeAppearance.empty()) AddProbeField(document, probeAppearance);
        prepared.pdf = WriteQpdf(document);
    });
    return prepared;
}

std::string AdoptProbeFont(std::string_view pdf, const std::string& path,
                           const std::vector<std::string>& fontsBefore,
                           const std::vector<std::string>& fields) {
    std::string out;
    RunQpdf(path, [&] {
        QPDF document;
        OpenQpdf(document, pdf, path);
        QPDFAcroFormDocumentHelper form(document);
        // Names arrive sorted, so the first new name in that order is the one adopted. The slash
        // is stripped because ReplaceAppearanceFont adds its own. At most one font is given out,
        // and the probe is removed even when none was new.
        for (const std::string& font : FontNames(document)) {
            if (std::find(fontsBefore.begin(), fontsBefore.end(), font) != fontsBefore.end()) continue;
            GiveFont(form, fields, font.substr(1));
            break;
        }
        RemoveProbeField(document, form);
        out = WriteQpdf(document);
    });
    return out;
}

}  // namespace pdfform
