#include "tests/view/view_support.h"

#include <poppler.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace viewtest {

namespace fs = std::filesystem;

int Run(const std::string& command, std::string* output) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen((command + " 2>&1").c_str(), "r"), ::pclose);
    if (!pipe) return -1;
    std::string text;
    std::array<char, 4096> buffer{};
    std::size_t count = 0;
    while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        text.append(buffer.data(), count);
    const int status = ::pclose(pipe.release());
    if (output) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string Fixture(const std::string& name) {
    return std::string(PDFFORM_TEST_DATA) + "/" + name;
}

std::string XfdfOf(const std::vector<std::pair<std::string, std::string>>& fields,
                   const std::string& href) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<xfdf xmlns=\"http://ns.adobe.com/xfdf/\" "
        "xml:space=\"preserve\">\r\n\t<fields>\r\n";
    const std::string rich = "+rich";
    for (const auto& [name, value] : fields) {
        const bool isRich = name.size() > rich.size() && name.ends_with(rich);
        out += "\t\t<field name=\"" + (isRich ? name.substr(0, name.size() - rich.size()) : name) +
               "\">\r\n";
        if (isRich) {
            out +=
                "<value-richtext\r\n><body xmlns=\"http://www.w3.org/1999/xhtml\" "
                "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\" "
                "xfa:APIVersion=\"Acrobat:6.0.2\" "
                "xfa:spec=\"2.0.2\" style=\"font-size:10pt\"\r\n><p\r\n>" +
                value + "</p\r\n></body\r\n></value-richtext>\r\n\t\t</field>\r\n";
        } else {
            out += "\t\t\t<value>" + value + "</value>\r\n\t\t</field>\r\n";
        }
    }
    return out + "\t</fields>\r\n<f href=\"" + href + "\"/>\r\n</xfdf>";
}

namespace {

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct Free {
    void operator()(gpointer memory) const { g_free(memory); }
};

std::string Take(char* text) {
    std::unique_ptr<char, Free> owned(text);
    return owned ? owned.get() : "";
}

void ReadField(PopplerFormField* field, FieldState& state) {
    switch (poppler_form_field_get_field_type(field)) {
        case POPPLER_FORM_FIELD_TEXT:
            state.text = Take(poppler_form_field_text_get_text(field));
            break;
        case POPPLER_FORM_FIELD_BUTTON:
            state.buttonOn.push_back(poppler_form_field_button_get_state(field));
            break;
        case POPPLER_FORM_FIELD_CHOICE:
            state.selected.clear();
            for (int i = 0; i < poppler_form_field_choice_get_n_items(field); ++i) {
                if (poppler_form_field_choice_is_item_selected(field, i))
                    state.selected.push_back(Take(poppler_form_field_choice_get_item(field, i)));
            }
            if (poppler_form_field_choice_is_editable(field))
                state.text = Take(poppler_form_field_choice_get_text(field));
            break;
        default: break;
    }
}

}  // namespace

std::map<std::string, FieldState> ReadFields(const std::string& pdfPath) {
    std::map<std::string, FieldState> fields;
    std::unique_ptr<char, Free> uri(
        g_filename_to_uri(fs::absolute(pdfPath).c_str(), nullptr, nullptr));
    std::unique_ptr<PopplerDocument, Unref> document(
        poppler_document_new_from_file(uri.get(), nullptr, nullptr));
    if (!document) return fields;
    for (int p = 0; p < poppler_document_get_n_pages(document.get()); ++p) {
        std::unique_ptr<PopplerPage, Unref> page(poppler_document_get_page(document.get(), p));
        GList* mapping = poppler_page_get_form_field_mapping(page.get());
        std::vector<PopplerFormField*> widgets;
        for (GList* item = mapping; item; item = item->next)
            widgets.push_back(static_cast<PopplerFormFieldMapping*>(item->data)->field);
        std::sort(widgets.begin(), widgets.end(), [](PopplerFormField* a, PopplerFormField* b) {
            return poppler_form_field_get_id(a) < poppler_form_field_get_id(b);
        });
        for (PopplerFormField* widget : widgets)
            ReadField(widget, fields[Take(poppler_form_field_get_name(widget))]);
        poppler_page_free_form_field_mapping(mapping);
    }
    return fields;
}

Box FieldBox(const std::string& pdfPath, const std::string& field) {
    QPDF pdf;
    pdf.processFile(pdfPath.c_str());
    QPDFAcroFormDocumentHelper form(pdf);
    QPDFPageObjectHelper page = QPDFPageDocumentHelper(pdf).getAllPages().at(0);
    const double height = page.getMediaBox().getArrayAsRectangle().ury;
    for (QPDFAnnotationObjectHelper& widget : form.getWidgetAnnotationsForPage(page)) {
        if (form.getFieldForAnnotation(widget).getFullyQualifiedName() != field) continue;
        const auto rect = widget.getRect();
        return Box{rect.llx, height - rect.ury, rect.urx, height - rect.lly};
    }
    throw std::runtime_error("no field " + field + " in " + pdfPath);
}

int DarkPixels(const std::string& pdfPath, const Box& box, double inset) {
    TempDir dir;
    const std::string prefix = dir / "page";
    if (Run("pdftoppm -r 72 -gray -singlefile -f 1 -l 1 " + Quoted(pdfPath) + " " +
            Quoted(prefix)) != 0)
        return -1;
    std::istringstream image(ReadFile(prefix + ".pgm"));
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    image >> magic >> width >> height >> maximum;
    image.get();
    const std::string pixels((std::istreambuf_iterator<char>(image)),
                             std::istreambuf_iterator<char>());
    if (magic != "P5" || pixels.size() < static_cast<std::size_t>(width) * height) return -1;
    int dark = 0;
    for (int y = static_cast<int>(box.y1 + inset);
         y < static_cast<int>(box.y2 - inset) && y < height; ++y) {
        for (int x = static_cast<int>(box.x1 + inset);
             x < static_cast<int>(box.x2 - inset) && x < width; ++x) {
            if (static_cast<unsigned char>(pixels[static_cast<std::size_t>(y) * width + x]) < 128)
                ++dark;
        }
    }
    return dark;
}

std::map<std::string, bool> WidgetsHaveAppearance(const std::string& pdfPath) {
    QPDF pdf;
    pdf.processFile(pdfPath.c_str());
    QPDFAcroFormDocumentHelper form(pdf);
    std::map<std::string, bool> result;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        for (QPDFAnnotationObjectHelper& widget : form.getWidgetAnnotationsForPage(page)) {
            const std::string name = form.getFieldForAnnotation(widget).getFullyQualifiedName();
            QPDFObjectHandle normal = widget.getObjectHandle().getKey("/AP").getKey("/N");
            const bool has = normal.isStream() || normal.isDictionary();
            result[name] = (result.count(name) ? result[name] : true) && has;
        }
    }
    return result;
}

void CopyWithoutNeedAppearances(const std::string& from, const std::string& to) {
    QPDF pdf;
    pdf.processFile(from.c_str());
    QPDFObjectHandle form = pdf.getRoot().getKey("/AcroForm");
    if (form.isDictionary()) form.removeKey("/NeedAppearances");
    QPDFWriter writer(pdf, to.c_str());
    writer.write();
}

bool NeedsAppearances(const std::string& pdfPath) {
    QPDF pdf;
    pdf.processFile(pdfPath.c_str());
    return QPDFAcroFormDocumentHelper(pdf).getNeedAppearances();
}

void WriteNestedForm(const std::string& path) {
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle page = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 300 200] /Resources << >> >>"));
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
    page = QPDFPageDocumentHelper(pdf).getAllPages().at(0).getObjectHandle();
    QPDFObjectHandle helv = pdf.makeIndirectObject(QPDFObjectHandle::parse(
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"));
    auto widget = [&](const char* name, const char* rect) {
        QPDFObjectHandle w = pdf.makeIndirectObject(QPDFObjectHandle::parse(
            std::string(
                "<< /Type /Annot /Subtype /Widget /FT /Tx /F 4 /DA (/Helv 10 Tf 0 g) /T (") +
            name + ") /Rect " + rect + " >>"));
        w.replaceKey("/P", page);
        return w;
    };
    QPDFObjectHandle jmeno = widget("jmeno", "[20 120 280 140]");
    jmeno.replaceKey("/V", QPDFObjectHandle::newString("Predvyplneno"));
    QPDFObjectHandle mesto = widget("mesto", "[20 60 280 80]");
    QPDFObjectHandle osoba = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /T (osoba) >>"));
    osoba.replaceKey("/Kids", QPDFObjectHandle::newArray({jmeno}));
    jmeno.replaceKey("/Parent", osoba);
    page.replaceKey("/Annots", QPDFObjectHandle::newArray({jmeno, mesto}));
    QPDFObjectHandle form =
        QPDFObjectHandle::parse("<< /DA (/Helv 10 Tf 0 g) /NeedAppearances true >>");
    form.replaceKey("/Fields", QPDFObjectHandle::newArray({osoba, mesto}));
    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    fonts.replaceKey("/Helv", helv);
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/Font", fonts);
    form.replaceKey("/DR", resources);
    pdf.getRoot().replaceKey("/AcroForm", pdf.makeIndirectObject(form));
    QPDFWriter writer(pdf, path.c_str());
    writer.write();
}

}  // namespace viewtest
