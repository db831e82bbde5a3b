/*
 * Fills a PDF form through poppler's GLib interface and saves the result. PopplerForm loads the
 * bytes once and indexes every widget by field name, page and ordinal, the same address that
 * FieldWidget uses. Carry applies one FieldAction of a FillPlan to the widget it names.
 * FillProbeField sets only the probe's text and returns the saved bytes, for AdoptProbeFont to
 * read. FillAndSave saves to a temporary file beside outPath and then puts it over outPath, and
 * TempFile deletes that file on every path that does not reach Keep.
 */
#include "view/poppler_fill.h"

#include "view/file_bytes.h"
#include "view/form_prepare.h"
#include "view/view_error.h"

#include "framework/cfile.h"
#include "platform/gtk/glib_ptr.h"

#include <poppler.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>

namespace pdfform {

namespace {

using gtkui::GObjectUnref;

struct GBytesUnref {
    void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};
struct MappingFree {
    void operator()(GList* list) const { poppler_page_free_form_field_mapping(list); }
};

using DocumentPtr = std::unique_ptr<PopplerDocument, GObjectUnref>;
using PagePtr = std::unique_ptr<PopplerPage, GObjectUnref>;
using FieldPtr = std::unique_ptr<PopplerFormField, GObjectUnref>;
using TextPtr = gtkui::GCharPtr;
using ErrorPtr = gtkui::GErrorPtr;
using BytesPtr = std::unique_ptr<GBytes, GBytesUnref>;
using MappingPtr = std::unique_ptr<GList, MappingFree>;

// The GError can be null even when the call failed, and then the text is "unknown error".
std::string Message(const ErrorPtr& error) {
    return error ? error->message : "unknown error";
}

// A new empty file in the folder of target, under a name of its own; it is
// removed when it goes out of scope, unless kept.
class TempFile {
public:
    // The file is created in the folder of target, which lets FillAndSave move it over outPath. On
    // failure path_ stays empty and problem_ holds the cause.
    explicit TempFile(const std::string& target) {
        CFile file;
        CFileException error;
        if (!file.CreateBeside(CString(target), &error)) {
            problem_ = CFileException::DescribeCause(error.m_cause).Str();
            return;
        }
        path_ = file.GetFilePath().Str();
        file.Abort();  // the file is written by name, by poppler
    }
    // Removal errors are swallowed, since the destructor may run while a ViewError is unwinding.
    ~TempFile() {
        if (path_.empty()) return;
        try {
            CFile::Remove(CString(path_));
        } catch (const CFileException&) {
        }
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    const std::string& path() const { return path_; }
    // What went wrong when path() is empty.
    const std::string& problem() const { return problem_; }
    // Called once the file has been moved over outPath, so the destructor no longer removes
    // anything.
    void Keep() { path_.clear(); }

private:
    std::string path_;
    std::string problem_;
};

// poppler_document_save takes a URI, so relative paths are made absolute first. An empty result
// means the conversion failed, and Save treats it as a failure.
std::string FileUri(const std::string& path) {
    const std::string absolute = std::filesystem::absolute(path).string();
    TextPtr uri(g_filename_to_uri(absolute.c_str(), nullptr, nullptr));
    return uri ? uri.get() : std::string();
}

// A form opened in poppler, with its widgets found by field name, page and
// place among the field's widgets on that page.
class PopplerForm {
public:
    // bytes_ is declared before document_, so it outlives the document built on it. The widget
    // index is built once, here.
    PopplerForm(std::string_view pdf, const std::string& path)
        : bytes_(g_bytes_new(pdf.data(), pdf.size())) {
        GError* error = nullptr;
        document_.reset(poppler_document_new_from_bytes(bytes_.get(), nullptr, &error));
        ErrorPtr owned(error);
        if (!document_) throw ViewError(ViewErrorKind::formNotPdf, path, Message(owned));
        const int pages = poppler_document_get_n_pages(document_.get());
        for (int page = 0; page < pages; ++page) IndexPage(page);
    }

    PopplerFormField* Widget(const std::string& name, int page, int ordinal) const {
        const auto found = widgets_.find({name, page, ordinal});
        return found == widgets_.end() ? nullptr : found->second.get();
    }

    // The map is ordered by name, then page, then ordinal, so for a given name this yields its
    // widget with the lowest page and ordinal.
    PopplerFormField* AnyWidget(const std::string& name) const {
        for (const auto& [key, field] : widgets_) {
            if (std::get<0>(key) == name) return field.get();
        }
        return nullptr;
    }

    // Saves to path; returns an empty string or what went wrong.
    std::string Save(const std::string& path) const {
        const std::string uri = FileUri(path);
        GError* error = nullptr;
        const bool saved =
            !uri.empty() && poppler_document_save(document_.get(), uri.c_str(), &error);
        ErrorPtr owned(error);
        return saved ? std::string() : Message(owned);
    }

private:
    // Pages poppler cannot return are skipped. Each field gets its own reference because freeing
    // the mapping drops the mapping's references. On one page, widgets named a, b, a in id order
    // become (a, page, 0), (b, page, 0) and (a, page, 1). Unnamed widgets are indexed under "".
    void IndexPage(int index) {
        PagePtr page(poppler_document_get_page(document_.get(), index));
        if (!page) return;
        MappingPtr mapping(poppler_page_get_form_field_mapping(page.get()));
        std::vector<PopplerFormField*> fields;
        for (GList* item = mapping.get(); item; item = item->next)
            fields.push_back(static_cast<PopplerFormFieldMapping*>(item->data)->field);
        // Widget ids count the page's widgets in the order of its annotations.
        std::sort(fields.begin(), fields.end(), [](PopplerFormField* a, PopplerFormField* b) {
            return poppler_form_field_get_id(a) < poppler_form_field_get_id(b);
        });
        std::map<std::string, int> counts;
        for (PopplerFormField* field : fields) {
            TextPtr name(poppler_form_field_get_name(field));
            const std::string key = name ? name.get() : "";
            g_object_ref(field);
            widgets_.emplace(std::make_tuple(key, index, counts[key]++), FieldPtr(field));
        }
    }

    BytesPtr bytes_;
    DocumentPtr document_;
    std::map<std::tuple<std::string, int, int>, FieldPtr> widgets_;
};

// Indices outside the choice's items are skipped. The first valid index goes through select_item
// and the ones after it through toggle_item. An empty list leaves every item unselected.
void SelectOptions(PopplerFormField* field, const std::vector<int>& indices) {
    const int count = poppler_form_field_choice_get_n_items(field);
    poppler_form_field_choice_unselect_all(field);
    bool first = true;
    for (int index : indices) {
        if (index < 0 || index >= count) continue;
        if (first) {
            poppler_form_field_choice_select_item(field, index);
        } else {
            poppler_form_field_choice_toggle_item(field, index);
        }
        first = false;
    }
}

// Field types other than text and choice are left as they are.
void SetText(PopplerFormField* field, const std::string& text) {
    const PopplerFormFieldType type = poppler_form_field_get_field_type(field);
    if (type == POPPLER_FORM_FIELD_TEXT) poppler_form_field_text_set_text(field, text.c_str());
    if (type == POPPLER_FORM_FIELD_CHOICE) poppler_form_field_choice_set_text(field, text.c_str());
}

// Sets again what the field holds, so that poppler draws it.
void Redraw(PopplerFormField* field) {
    switch (poppler_form_field_get_field_type(field)) {
        case POPPLER_FORM_FIELD_TEXT: {
            TextPtr text(poppler_form_field_text_get_text(field));
            poppler_form_field_text_set_text(field, text ? text.get() : "");
            break;
        }
        case POPPLER_FORM_FIELD_CHOICE: {
            std::vector<int> chosen;
            for (int i = 0; i < poppler_form_field_choice_get_n_items(field); ++i) {
                if (poppler_form_field_choice_is_item_selected(field, i)) chosen.push_back(i);
            }
            TextPtr text(poppler_form_field_choice_get_text(field));
            // An editable choice with no item selected but with text keeps that text. Otherwise
            // the same items are selected again, or none are.
            if (chosen.empty() && text && *text.get()) {
                poppler_form_field_choice_set_text(field, text.get());
            } else {
                SelectOptions(field, chosen);
            }
            break;
        }
        default: break;
    }
}

// turnOn needs the exact widget, because a button's widgets turn on separately. Every other
// operation goes to any widget of the field. An action for a missing field, or for a field of the
// wrong type, does nothing.
void Carry(const PopplerForm& form, const FieldAction& action) {
    PopplerFormField* field = action.op == FieldAction::Op::turnOn
                                  ? form.Widget(action.field, action.page, action.ordinal)
                                  : form.AnyWidget(action.field);
    if (!field) return;
    const PopplerFormFieldType type = poppler_form_field_get_field_type(field);
    switch (action.op) {
        case FieldAction::Op::setText: SetText(field, action.text); break;
        case FieldAction::Op::turnOn:
        case FieldAction::Op::turnOff:
            if (type == POPPLER_FORM_FIELD_BUTTON)
                poppler_form_field_button_set_state(field, action.op == FieldAction::Op::turnOn);
            break;
        case FieldAction::Op::selectOptions:
            if (type == POPPLER_FORM_FIELD_CHOICE) SelectOptions(field, action.indices);
            break;
        case FieldAction::Op::redraw: Redraw(field); break;
    }
}

}  // namespace

// Without a probe widget the PDF is saved unchanged. The bytes are read back from a temporary file
// in the system's temporary folder, and that file is removed on return. Failures throw
// outputFailed naming the temporary path, which is empty when the file could not be created.
std::string FillProbeField(std::string_view pdf, const std::string& path, const std::string& text) {
    PopplerForm form(pdf, path);
    if (PopplerFormField* probe = form.AnyWidget(kFontProbeField)) SetText(probe, text);
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    TempFile temp((folder / "pdfform-probe").string());
    std::string problem = temp.path().empty() ? temp.problem() : form.Save(temp.path());
    std::string bytes;
    if (problem.empty()) {
        if (const int error = ReadFileBytes(temp.path(), bytes); error != 0) problem = std::strerror(error);
    }
    if (!problem.empty()) throw ViewError(ViewErrorKind::outputFailed, temp.path(), problem);
    return bytes;
}

void FillAndSave(std::string_view pdf, const std::string& path, const FillPlan& plan,
                 const std::string& outPath) {
    PopplerForm form(pdf, path);
    // Actions are carried out in plan order.
    for (const FieldAction& action : plan.actions) Carry(form, action);
    TempFile temp(outPath);
    if (temp.path().empty()) throw ViewError(ViewErrorKind::outputFailed, outPath, temp.problem());
    const std::string problem = form.Save(temp.path());
    if (!problem.empty()) throw ViewError(ViewErrorKind::outputFailed, outPath, problem);
    // Up to this point outPath is untouched, and any throw removes the temporary file. Keep comes
    // only after a successful Replace.
    try {
        CFile::Replace(CString(temp.path()), CString(outPath));
    } catch (const CFileException& e) {
        throw ViewError(ViewErrorKind::outputFailed, outPath,
                        CFileException::DescribeCause(e.m_cause).Str());
    }
    temp.Keep();
}

}  // namespace pdfform
