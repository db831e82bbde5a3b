/*
 * Helpers for the view tests that run shell commands, build XFDF input and read PDFs back. Run
 * captures a command's standard output and standard error together, and Quoted makes paths safe to
 * splice into those commands. FormWidgets parses `qpdf --json` output into one record per widget,
 * and ReadFields folds those records into per-field states. Words, DarkPixels and FieldBox all
 * work in top-down points on page 1, so a field's box can be compared directly with pdftotext word
 * boxes and with pdftoppm pixels at 72 dpi. The remaining helpers read flags from forms, or write
 * forms, through the qpdf library.
 */
#include "tests/view/view_support.h"

#include <qpdf/JSON.hh>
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

// popen runs the command through sh with "2>&1", so both streams arrive in one pipe in the order
// they were written.
int Run(const std::string& command, std::string* output) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen((command + " 2>&1").c_str(), "r"), ::pclose);
    if (!pipe) return -1;
    std::string text;
    std::array<char, 4096> buffer{};
    std::size_t count = 0;
    while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        text.append(buffer.data(), count);
    // release() hands the FILE to this pclose, so the deleter does not close it a second time and
    // the status is kept.
    const int status = ::pclose(pipe.release());
    if (output) *output = text;
    // A command killed by a signal returns -1, as a failed popen does, which no exit status 0–255
    // can be confused with.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Each ' becomes '\'' (close the quote, an escaped quote, reopen the quote), so it's becomes
// 'it'\''s'.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string Fixture(const std::string& name) {
    return std::string(PDFFORM_TEST_DATA) + "/" + name;
}

// Names and values are inserted verbatim, so a value may carry its own markup or entities. Line
// ends are CRLF, and some tags break inside, before their closing ">".
std::string XfdfOf(const std::vector<std::pair<std::string, std::string>>& fields,
                   const std::string& href) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<xfdf xmlns=\"http://ns.adobe.com/xfdf/\" "
        "xml:space=\"preserve\">\r\n\t<fields>\r\n";
    const std::string rich = "+rich";
    for (const auto& [name, value] : fields) {
        // A name longer than "+rich" that ends with it gets a richtext body, with the suffix
        // dropped, so "Pozn+rich" becomes field "Pozn". A name that is exactly "+rich" stays
        // plain.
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

// A non-string gives "". Only the "u:" prefix is stripped, so a "b:" string comes back still in
// hex.
std::string JsonString(const JSON& value) {
    std::string text;
    if (!value.getString(text)) return {};
    // qpdf marks text strings "u:" and other strings "b:" (in hex).
    if (text.rfind("u:", 0) == 0) return text.substr(2);
    return text;
}

// An array gives each item, null gives nothing, and any other value gives one item, so single and
// multiple selections read alike.
std::vector<std::string> JsonStrings(const JSON& value) {
    std::vector<std::string> out;
    if (value.isArray()) {
        value.forEachArrayItem([&](JSON item) { out.push_back(JsonString(item)); });
    } else if (!value.isNull()) {
        out.push_back(JsonString(value));
    }
    return out;
}

// Scans every entry, so the last match wins. An absent key gives null JSON.
JSON Item(const JSON& dictionary, const std::string& key) {
    JSON found = JSON::makeNull();
    dictionary.forEachDictItem([&](std::string const& k, JSON value) {
        if (k == key) found = value;
    });
    return found;
}

// A nonzero status throws with qpdf's output in the message.
JSON QpdfJson(const std::string& arguments) {
    std::string output;
    if (Run("qpdf --json " + arguments, &output) != 0) throw std::runtime_error("qpdf --json failed: " + output);
    return JSON::parse(output);
}

}  // namespace

// Each element of the acroform "fields" array becomes one FormWidget.
std::vector<FormWidget> FormWidgets(const std::string& pdfPath) {
    std::vector<FormWidget> widgets;
    const JSON json = QpdfJson("--json-key=acroform " + Quoted(pdfPath));
    Item(Item(json, "acroform"), "fields").forEachArrayItem([&](JSON field) {
        FormWidget widget;
        widget.field = JsonString(Item(field, "fullname"));
        widget.values = JsonStrings(Item(field, "value"));
        const JSON annotation = Item(field, "annotation");
        widget.state = JsonString(Item(annotation, "appearancestate"));
        widget.object = JsonString(Item(annotation, "object"));
        std::string page;
        Item(field, "pageposfrom1").getNumber(page);
        // A field with no page number gets page 0.
        widget.page = page.empty() ? 0 : std::stoi(page);
        widgets.push_back(widget);
    });
    return widgets;
}

std::string ObjectEntry(const std::string& pdfPath, const std::string& object, const std::string& key) {
    // An object such as "12 0 R" is cut at its first space to "12", which limits qpdf to that
    // object. It is then found under the key "obj:12 0 R".
    const std::string number = object.substr(0, object.find(' '));
    const JSON json = QpdfJson("--json-key=qpdf --json-object=" + number + " " + Quoted(pdfPath));
    std::string entry;
    Item(json, "qpdf").forEachArrayItem([&](JSON part) {
        const JSON value = Item(Item(Item(part, "obj:" + object), "value"), key);
        if (!value.isNull()) entry = JsonString(value);
    });
    return entry;
}

// Maps every "obj:…" key and "trailer" to its JSON, resolves /Root and then /AcroForm one
// reference each, and returns the entry's JSON text, such as true. An absent entry gives "".
std::string AcroFormEntry(const std::string& pdfPath, const std::string& key) {
    const JSON json = QpdfJson("--json-key=qpdf " + Quoted(pdfPath));
    std::map<std::string, JSON> objects;
    Item(json, "qpdf").forEachArrayItem([&](JSON part) {
        part.forEachDictItem([&](const std::string& k, JSON value) { objects.emplace(k, value); });
    });
    const auto resolve = [&](JSON value) {
        std::string ref;
        // Any string naming a known object counts as a reference; other values come back as they
        // are.
        if (value.getString(ref) && objects.count("obj:" + ref)) return Item(objects["obj:" + ref], "value");
        return value;
    };
    const JSON root = resolve(Item(Item(objects["trailer"], "value"), "/Root"));
    const JSON entry = Item(resolve(Item(root, "/AcroForm")), key);
    return entry.isNull() ? std::string() : entry.unparse();
}

std::vector<Word> Words(const std::string& pdfPath) {
    std::string html;
    // The exit status is ignored. Without output, no words are found.
    Run("pdftotext -bbox -f 1 -l 1 " + Quoted(pdfPath) + " -", &html);
    std::vector<Word> words;
    std::istringstream lines(html);
    for (std::string line; std::getline(lines, line);) {
        Word word;
        // The leading space in the format matches any indentation. Lines that are not words fail
        // to match four numbers and are skipped.
        if (std::sscanf(line.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">", &word.box.x1,
                        &word.box.y1, &word.box.x2, &word.box.y2) != 4)
            continue;
        const std::size_t begin = line.find('>') + 1;
        // The text is what lies between the first '>' and the last "</word>".
        word.text = line.substr(begin, line.rfind("</word>") - begin);
        words.push_back(word);
    }
    return words;
}

std::map<std::string, FieldState> ReadFields(const std::string& pdfPath) {
    std::map<std::string, FieldState> fields;
    std::vector<FormWidget> widgets = FormWidgets(pdfPath);
    // A stable sort by page keeps qpdf's order within each page, so buttonOn follows the widgets'
    // order. Widgets with page 0 come first.
    std::stable_sort(widgets.begin(), widgets.end(),
                     [](const FormWidget& a, const FormWidget& b) { return a.page < b.page; });
    for (const FormWidget& widget : widgets) {
        FieldState& state = fields[widget.field];
        // A widget with an appearance state is a button, on unless its state is /Off. For text and
        // choice fields, the last widget sets the text to the first value.
        const bool button = !widget.state.empty();
        if (button) {
            state.buttonOn.push_back(widget.state != "/Off");
        } else {
            state.text = widget.values.empty() ? std::string() : widget.values.front();
            state.selected = widget.values;
        }
    }
    return fields;
}

std::string PageText(const std::string& pdfPath) {
    std::string text;
    if (Run("pdftotext -layout " + Quoted(pdfPath) + " -", &text) != 0)
        throw std::runtime_error("pdftotext failed on " + pdfPath);
    return text;
}

std::string RenderWarnings(const std::string& pdfPath) {
    TempDir dir;
    std::string output;
    // Images are written into the temporary folder and discarded with it. Only the messages are
    // returned.
    Run("pdftoppm -r 20 " + Quoted(pdfPath) + " " + Quoted(dir / "page"), &output);  // images go to files
    return output;
}

Box FieldBox(const std::string& pdfPath, const std::string& field) {
    QPDF pdf;
    pdf.processFile(pdfPath.c_str());
    QPDFAcroFormDocumentHelper form(pdf);
    QPDFPageObjectHelper page = QPDFPageDocumentHelper(pdf).getAllPages().at(0);
    // PDF y grows upward, so y is flipped against the top of the media box. Height 200 with Rect
    // [20 120 280 140] gives Box{20, 60, 280, 80}.
    const double height = page.getMediaBox().getArrayAsRectangle().ury;
    for (QPDFAnnotationObjectHelper& widget : form.getWidgetAnnotationsForPage(page)) {
        if (form.getFieldForAnnotation(widget).getFullyQualifiedName() != field) continue;
        const auto rect = widget.getRect();
        return Box{rect.llx, height - rect.ury, rect.urx, height - rect.lly};
    }
    // Only page 1 is searched, and its first widget with that name is used.
    throw std::runtime_error("no field " + field + " in " + pdfPath);
}

int DarkPixels(const std::string& pdfPath, const Box& box, double inset) {
    TempDir dir;
    const std::string prefix = dir / "page";
    // At 72 dpi one point is one pixel, so FieldBox coordinates index pixels directly. -singlefile
    // writes prefix.pgm.
    if (Run("pdftoppm -r 72 -gray -singlefile -f 1 -l 1 " + Quoted(pdfPath) + " " +
            Quoted(prefix)) != 0)
        return -1;
    std::istringstream image(ReadFile(prefix + ".pgm"));
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    image >> magic >> width >> height >> maximum;
    // Consumes the single whitespace byte that ends the PGM header before the pixel bytes.
    image.get();
    const std::string pixels((std::istreambuf_iterator<char>(image)),
                             std::istreambuf_iterator<char>());
    // The status is -1 when the image is not binary greyscale (P5) or holds fewer than width ×
    // height bytes.
    if (magic != "P5" || pixels.size() < static_cast<std::size_t>(width) * height) return -1;
    int dark = 0;
    // The box is shrunk by inset on each side and clipped to the image. Box{20, 60, 280, 80} with
    // inset 2 scans x 22–277 and y 62–77, which is 4096 pixels, and counts those below 128.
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
            // A field is true only if every one of its widgets has a /N appearance, either a
            // stream or a dictionary of states.
            result[name] = (result.count(name) ? result[name] : true) && has;
        }
    }
    return result;
}

void CopyWithoutNeedAppearances(const std::string& from, const std::string& to) {
    QPDF pdf;
    pdf.processFile(from.c_str());
    QPDFObjectHandle form = pdf.getRoot().getKey("/AcroForm");
    // Only the /NeedAppearances key is removed; QPDFWriter rewrites the rest of the file.
    if (form.isDictionary()) form.removeKey("/NeedAppearances");
    QPDFWriter writer(pdf, to.c_str());
    writer.write();
}

bool NeedsAppearances(const std::string& pdfPath) {
    QPDF pdf;
    pdf.processFile(pdfPath.c_str());
    return QPDFAcroFormDocumentHelper(pdf).getNeedAppearances();
}

// Builds a one-page 300×200 form with no appearance streams. Its text field "osoba.jmeno" is
// prefilled and sits under a parent, and its text field "mesto" stands alone.
void WriteNestedForm(const std::string& path) {
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle page = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 300 200] /Resources << >> >>"));
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
    // The handle is taken back from the document's page list, so /P and /Annots go on the page
    // object the document holds.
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
    // /Kids and /Parent link the tree both ways, which makes jmeno's full name "osoba.jmeno".
    jmeno.replaceKey("/Parent", osoba);
    // /Annots lists only the widgets, because osoba has no /Rect and is not an annotation.
    page.replaceKey("/Annots", QPDFObjectHandle::newArray({jmeno, mesto}));
    QPDFObjectHandle form =
        QPDFObjectHandle::parse("<< /DA (/Helv 10 Tf 0 g) /NeedAppearances true >>");
    // /Fields lists only the top-level fields: the parent osoba, not jmeno, and mesto.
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
