/*
 * Fills a PDF form from XFDF values and saves the result. FillForm reads the form, inspects it and
 * plans an action per field, then collects the fields whose shown text goes beyond ASCII. For
 * those fields the form is prepared with their default appearance, and a probe field is filled
 * with all of that text before AdoptProbeFont works on the named fields. Filling and saving come
 * last. Problems the plan found are returned rather than thrown, while read and lookup failures
 * throw ViewError.
 */
#include "view/pdfform_fill.h"

#include "view/file_bytes.h"
#include "view/fill_plan.h"
#include "view/form_inspect.h"
#include "view/form_path.h"
#include "view/form_prepare.h"
#include "view/poppler_fill.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pdfform {

namespace {

// The choice fields whose shown text needs more than the form's font may
// offer (anything beyond ASCII), with the text and the default appearance
// for the font probe.
struct FontNeeds {
    std::vector<std::string> fields;
    std::string text;
    std::string appearance;
};

bool BeyondAscii(const std::string& text) {
    // The cast to unsigned char is needed because char may be signed, and bytes of 0x80 and above
    // would then compare as negative.
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

FontNeeds FindFontNeeds(const FormModel& form, const FillPlan& plan) {
    FontNeeds needs;
    for (const FieldAction& action : plan.actions) {
        const FormField* field = form.Find(action.field);
        // Actions for fields the form does not have are skipped here.
        if (!field) continue;
        const std::string shown = ShownText(*field, action);
        if (!BeyondAscii(shown)) continue;
        needs.fields.push_back(field->name);
        // All texts are joined so that the probe sees every character at once; for example, "č"
        // and "ž" from two fields give "čž".
        needs.text += shown;
        // The first non-empty default appearance among the needy fields is kept; later ones are
        // ignored.
        if (needs.appearance.empty()) needs.appearance = field->defaultAppearance;
    }
    // This fallback is only used when some field needs a font but none had an appearance: Helv,
    // size 0 (automatic size in PDF), black fill.
    if (!needs.fields.empty() && needs.appearance.empty()) needs.appearance = "/Helv 0 Tf 0 g";
    return needs;
}

std::string ReadForm(const std::string& formPath) {
    std::string pdf;
    const int error = ReadFileBytes(formPath, pdf);
    // ENOTDIR arises when a part of the path is a file rather than a folder, so it counts as a
    // missing form as well.
    if (error == ENOENT || error == ENOTDIR)
        throw ViewError(ViewErrorKind::formMissing, formPath, std::strerror(error));
    if (error != 0) throw ViewError(ViewErrorKind::formUnreadable, formPath, std::strerror(error));
    return pdf;
}

}  // namespace

std::string FormPathOf(const std::string& xfdfPath, const XfdfData& xfdf) {
    const std::string path = ResolveFormPath(xfdfPath, xfdf.formHref);
    // An empty result from ResolveFormPath means the XFDF names no form, which is reported against
    // the XFDF file.
    if (path.empty()) throw ViewError(ViewErrorKind::noFormNamed, xfdfPath);
    return path;
}

std::vector<FieldProblem> FillForm(const std::string& formPath, const std::vector<XfdfField>& values,
                                   const std::string& outPath) {
    const std::string pdf = ReadForm(formPath);
    const FormModel form = InspectForm(pdf, formPath);
    const FillPlan plan = PlanFill(form, values);
    const FontNeeds needs = FindFontNeeds(form, plan);
    PreparedForm prepared = PrepareForm(pdf, formPath, needs.appearance);
    std::string ready = std::move(prepared.pdf);
    // With no text beyond ASCII, the probe steps are skipped and the prepared bytes go straight to
    // FillAndSave.
    if (!needs.fields.empty()) {
        ready = FillProbeField(ready, formPath, needs.text);
        ready = AdoptProbeFont(ready, formPath, prepared.fontsBefore, needs.fields);
    }
    FillAndSave(ready, formPath, plan, outPath);
    return plan.problems;
}

}  // namespace pdfform
