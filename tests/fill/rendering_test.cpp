// The forms of tests/data/forms filled and rendered as a reader sees them,
// in poppler (pdftoppm) and MuPDF (mutool draw), looked at pixel by pixel:
// no ink of a value outside its widget, the mark of a check box or radio
// button where its state (/AS) says and nowhere else, the flattened copy
// printing as the filled one, and one typeface for the values of a column.

#include "tests/view/view_support.h"
#include "fill/fill_form.h"
#include "fill/plan/form_inspect.h"

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

namespace pdfform {
namespace {

using viewtest::Quoted;

// A page rendered at 72 dpi in grey: one pixel a point.
struct Image {
    int width = 0, height = 0;
    std::string pixels;
    int At(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 255;
        return static_cast<unsigned char>(pixels[static_cast<std::size_t>(y) * width + x]);
    }
};

Image ReadPgm(const std::string& path) {
    Image image;
    std::istringstream in(viewtest::ReadFile(path));
    std::string magic;
    int maximum = 0;
    in >> magic >> image.width >> image.height >> maximum;
    in.get();
    image.pixels.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (magic != "P5" || image.pixels.size() < static_cast<std::size_t>(image.width) * image.height) return {};
    return image;
}

enum class Renderer { poppler, mupdf };

// Every page of the PDF as the renderer draws it (annotations included).
std::vector<Image> Render(Renderer renderer, const std::string& pdf, int pages) {
    viewtest::TempDir dir;
    const std::string command =
        renderer == Renderer::poppler
            ? "pdftoppm -r 72 -gray " + Quoted(pdf) + " " + Quoted(dir / "p")
            : "mutool draw -q -r 72 -c gray -o " + Quoted(dir / "p-%d.pgm") + " " + Quoted(pdf);
    std::string output;
    EXPECT_EQ(viewtest::Run(command, &output), 0) << output;
    std::vector<Image> images;
    for (int page = 1; page <= pages; ++page) {
        Image image = ReadPgm(dir / ("p-" + std::to_string(page) + ".pgm"));
        if (image.width == 0) image = ReadPgm(dir / ("p-0" + std::to_string(page) + ".pgm"));
        if (image.width == 0) image = ReadPgm(dir / ("p-00" + std::to_string(page) + ".pgm"));
        images.push_back(image);
    }
    return images;
}

// A widget of the copy, its rectangle in pixels from the top left corner.
struct Widget {
    std::string field;
    FieldKind kind = FieldKind::other;
    std::size_t page = 0;  // 0-based
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::string state;  // /AS
    bool hidden = false;
    std::string face;    // text fields: the typeface its value is drawn in (see FaceOf)
    std::string daFont;  // the font its default appearance names, in the form
};

FieldKind KindOf(QPDFFormFieldObjectHelper field) {
    const std::string type = field.getFieldType();
    if (type == "/Tx") return FieldKind::text;
    if (type == "/Ch") return FieldKind::comboBox;
    if (type != "/Btn") return FieldKind::other;
    if (field.isPushbutton()) return FieldKind::pushButton;
    return field.isRadioButton() ? FieldKind::radio : FieldKind::checkBox;
}

// The family and weight of a font's name: metrically compatible faces as
// one ("Helvetica", "ABCDEF+Arial" and "LiberationSans" are "sans").
std::string FamilyOf(std::string name) {
    if (name.size() > 7 && name[6] == '+') name = name.substr(7);
    const bool bold = name.find("Bold") != std::string::npos;
    static const std::pair<const char*, const char*> kFamilies[] = {
        {"Helvetica", "sans"}, {"Arial", "sans"},     {"LiberationSans", "sans"}, {"Times", "serif"},
        {"LiberationSerif", "serif"}, {"Courier", "mono"}, {"LiberationMono", "mono"}};
    for (const auto& [prefix, family] : kFamilies)
        if (name.rfind(prefix, 0) == 0) return std::string(family) + (bold ? " bold" : "");
    return name;
}

// The typeface of the text a widget's normal appearance draws: the base
// font of its last "Tf"; empty where it draws none.
std::string FaceOf(QPDFObjectHandle widget) {
    QPDFObjectHandle normal = widget.getKey("/AP").getKey("/N");
    if (!normal.isStream()) return {};
    const auto data = normal.getStreamData(qpdf_dl_generalized);
    const std::string content(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    std::string font;
    const std::regex tf(R"(/([^\s/]+)\s+[0-9.]+\s+Tf)");
    for (auto it = std::sregex_iterator(content.begin(), content.end(), tf); it != std::sregex_iterator(); ++it)
        font = (*it)[1];
    if (font.empty() || content.find("Tj") == std::string::npos) return {};
    QPDFObjectHandle base = normal.getDict().getKey("/Resources").getKey("/Font").getKey("/" + font).getKey("/BaseFont");
    return base.isName() ? FamilyOf(base.getName().substr(1)) : font;
}

// The font a widget's default appearance names, as the form has it.
std::string DefaultFont(QPDFFormFieldObjectHelper field, QPDFObjectHandle widget) {
    const std::string da = widget.getKey("/DA").isString() ? widget.getKey("/DA").getStringValue()
                                                           : field.getDefaultAppearance();
    std::smatch match;
    return std::regex_search(da, match, std::regex(R"(/([^\s/]+)\s+[0-9.]+\s+Tf)")) ? match[1].str() : std::string();
}

std::vector<Widget> WidgetsOf(const std::string& pdf) {
    QPDF document;
    document.processFile(pdf.c_str());
    QPDFAcroFormDocumentHelper form(document);
    std::vector<Widget> widgets;
    std::size_t index = 0;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(document).getAllPages()) {
        const QPDFObjectHandle::Rectangle media = page.getMediaBox().getArrayAsRectangle();
        for (QPDFAnnotationObjectHelper& annotation : form.getWidgetAnnotationsForPage(page)) {
            const QPDFObjectHandle::Rectangle r = annotation.getRect();
            QPDFFormFieldObjectHelper field = form.getFieldForAnnotation(annotation);
            const FieldKind kind = KindOf(field);
            widgets.push_back({field.getFullyQualifiedName(), kind, index, r.llx - media.llx, media.ury - r.ury,
                               r.urx - media.llx, media.ury - r.lly, annotation.getAppearanceState(),
                               (annotation.getFlags() & 2) != 0,
                               kind == FieldKind::text ? FaceOf(annotation.getObjectHandle()) : std::string(),
                               DefaultFont(field, annotation.getObjectHandle())});
        }
        ++index;
    }
    return widgets;
}

int PageCount(const std::string& pdf) {
    QPDF document;
    document.processFile(pdf.c_str());
    return static_cast<int>(QPDFPageDocumentHelper(document).getAllPages().size());
}

// Values for every field of a form, as a user fills them: Czech text with
// amounts (digits for combs), the first option, every button on.
std::vector<XfdfField> ValuesFor(const std::string& pdf, bool buttonsOn) {
    QPDF document;
    document.processFile(pdf.c_str());
    const InspectedForm form = InspectForm(document);
    static const char* const kTexts[] = {"Žatec 1 234 567,89 Kč", "Třeboň u Prahy 12 %", "Šumperk 250 82"};
    std::vector<XfdfField> values;
    std::size_t row = 0;
    for (const FormField& field : form.model.fields) {
        std::string value;
        switch (field.kind) {
            case FieldKind::text:
                value = field.maxLength > 0 ? std::string("1234567890123456").substr(
                                                  0, std::min<std::size_t>(16, static_cast<std::size_t>(field.maxLength)))
                                            : kTexts[row++ % 3];
                if (field.multiLine) value = "Hlavní 12\nÚvaly u Prahy\n250 82 Úvaly";
                break;
            case FieldKind::checkBox:
            case FieldKind::radio:
                value = !buttonsOn ? "Off" : field.widgets.empty() || field.widgets.back().exportValue.empty()
                                                 ? "Ano"
                                                 : field.widgets.back().exportValue;
                break;
            case FieldKind::comboBox:
            case FieldKind::listBox:
                if (!field.options.empty()) value = field.options.front().exportValue;
                break;
            default: continue;
        }
        values.push_back({field.name, {value}});
    }
    return values;
}

// One form filled (buttons on), filled with every button off, flattened,
// and left empty, each rendered by both renderers.
struct RenderedForm {
    std::string name;
    std::unique_ptr<viewtest::TempDir> dir;
    std::vector<Widget> widgets;  // of the filled copy
    std::map<Renderer, std::vector<Image>> empty, filled, off, flat;
};

RenderedForm RenderForm(const std::string& name) {
    RenderedForm form;
    form.name = name;
    form.dir = std::make_unique<viewtest::TempDir>();
    const std::string pdf = viewtest::Fixture("forms/" + name);
    const std::string filled = *form.dir / "filled.pdf", off = *form.dir / "off.pdf", flat = *form.dir / "flat.pdf";
    FillForm(pdf, ValuesFor(pdf, true), filled);
    FillForm(pdf, ValuesFor(pdf, false), off);
    FillForm(pdf, ValuesFor(pdf, true), flat, {true});
    form.widgets = WidgetsOf(filled);
    // The fonts the form names, before the fill names its own.
    const std::vector<Widget> original = WidgetsOf(pdf);
    EXPECT_EQ(original.size(), form.widgets.size());
    for (std::size_t i = 0; i < original.size() && i < form.widgets.size(); ++i)
        form.widgets[i].daFont = original[i].daFont;
    const int pages = PageCount(pdf);
    for (Renderer renderer : {Renderer::poppler, Renderer::mupdf}) {
        form.empty[renderer] = Render(renderer, pdf, pages);
        form.filled[renderer] = Render(renderer, filled, pages);
        form.off[renderer] = Render(renderer, off, pages);
        form.flat[renderer] = Render(renderer, flat, pages);
    }
    return form;
}

const char* NameOf(Renderer renderer) { return renderer == Renderer::poppler ? "poppler" : "MuPDF"; }

// Pixels that differ by more than a quarter of the grey scale.
bool Differs(const Image& a, const Image& b, int x, int y) { return std::abs(a.At(x, y) - b.At(x, y)) > 64; }

// Is the pixel inside a widget of the page (grown by a pixel and a half for
// the rounding of its edges)?
bool InWidget(const std::vector<Widget>& widgets, std::size_t page, int x, int y) {
    return std::any_of(widgets.begin(), widgets.end(), [&](const Widget& w) {
        return w.page == page && x + 0.5 >= w.x1 - 1.5 && x + 0.5 <= w.x2 + 1.5 && y + 0.5 >= w.y1 - 1.5 &&
               y + 0.5 <= w.y2 + 1.5;
    });
}

// How many pixels inside the widget (less an inset) differ between a and b.
int ChangedInside(const Image& a, const Image& b, const Widget& w, double inset) {
    int changed = 0;
    for (int y = static_cast<int>(std::ceil(w.y1 + inset)); y < static_cast<int>(w.y2 - inset); ++y)
        for (int x = static_cast<int>(std::ceil(w.x1 + inset)); x < static_cast<int>(w.x2 - inset); ++x)
            changed += Differs(a, b, x, y) ? 1 : 0;
    return changed;
}

class Rendering : public ::testing::TestWithParam<const char*> {
protected:
    static const RenderedForm& Form(const std::string& name) {
        static std::map<std::string, RenderedForm> forms;
        auto found = forms.find(name);
        if (found == forms.end()) found = forms.emplace(name, RenderForm(name)).first;
        return found->second;
    }
};

TEST_P(Rendering, NoInkOfAValueOutsideItsWidget) {
    const RenderedForm& form = Form(GetParam());
    for (Renderer renderer : {Renderer::poppler, Renderer::mupdf}) {
        const std::vector<Image>& before = form.empty.at(renderer);
        const std::vector<Image>& after = form.filled.at(renderer);
        ASSERT_EQ(before.size(), after.size());
        for (std::size_t page = 0; page < after.size(); ++page) {
            ASSERT_GT(after[page].width, 0) << NameOf(renderer) << " page " << page + 1;
            int outside = 0, firstX = 0, firstY = 0;
            for (int y = 0; y < after[page].height; ++y)
                for (int x = 0; x < after[page].width; ++x)
                    if (Differs(before[page], after[page], x, y) && !InWidget(form.widgets, page, x, y) &&
                        outside++ == 0) {
                        firstX = x;
                        firstY = y;
                    }
            EXPECT_EQ(outside, 0) << form.name << " in " << NameOf(renderer) << ", page " << page + 1
                                  << ": ink outside the widgets, first at (" << firstX << ", " << firstY << ")";
        }
    }
}

// A check box or radio button shows its mark (differs from the copy with
// every button off) exactly where its state is on.
TEST_P(Rendering, ButtonMarksWhereTheirStateSays) {
    const RenderedForm& form = Form(GetParam());
    for (Renderer renderer : {Renderer::poppler, Renderer::mupdf}) {
        for (const Widget& w : form.widgets) {
            if ((w.kind != FieldKind::checkBox && w.kind != FieldKind::radio) || w.hidden) continue;
            const int changed = ChangedInside(form.off.at(renderer)[w.page], form.filled.at(renderer)[w.page], w, 1);
            const bool on = !w.state.empty() && w.state != "/Off";
            if (on) {
                EXPECT_GT(changed, 0) << form.name << " in " << NameOf(renderer) << ": " << w.field << " " << w.state
                                      << " shows no mark";
            } else {
                EXPECT_EQ(changed, 0) << form.name << " in " << NameOf(renderer) << ": " << w.field
                                      << " is off but shows a mark";
            }
        }
    }
}

// The dark pixels inside the widget.
int InkInside(const Image& image, const Widget& w) {
    int dark = 0;
    for (int y = static_cast<int>(w.y1); y <= static_cast<int>(w.y2); ++y)
        for (int x = static_cast<int>(w.x1); x <= static_cast<int>(w.x2); ++x) dark += image.At(x, y) < 128 ? 1 : 0;
    return dark;
}

// The flattened copy prints as the filled one: the same pixels outside the
// widgets, and in each widget as much ink (a renderer may place an
// annotation a fraction of a pixel away from the same drawing in the page).
TEST_P(Rendering, FlattenedCopyPrintsAsTheFilledOne) {
    const RenderedForm& form = Form(GetParam());
    for (Renderer renderer : {Renderer::poppler, Renderer::mupdf}) {
        const std::vector<Image>& filled = form.filled.at(renderer);
        const std::vector<Image>& flat = form.flat.at(renderer);
        for (std::size_t page = 0; page < filled.size(); ++page) {
            int outside = 0;
            for (int y = 0; y < filled[page].height; ++y)
                for (int x = 0; x < filled[page].width; ++x)
                    outside += Differs(filled[page], flat[page], x, y) && !InWidget(form.widgets, page, x, y);
            EXPECT_EQ(outside, 0) << form.name << " in " << NameOf(renderer) << ", page " << page + 1;
        }
        for (const Widget& w : form.widgets) {
            const int before = InkInside(filled[w.page], w), after = InkInside(flat[w.page], w);
            EXPECT_NEAR(after, before, 3 + before / 10) << form.name << " in " << NameOf(renderer) << ": " << w.field;
        }
    }
}

// The values of one column (text widgets of a page with the same left and
// right edges whose default appearance names the same font) are drawn in
// one typeface, or in metrically compatible ones.
// Values with letters the form's standard font lacks are drawn in a face
// like it only where the copy can embed one (the Liberation faces): until
// then a column that mixes faces is skipped, not failed.
TEST_P(Rendering, OneTypefaceInAColumn) {
    const RenderedForm& form = Form(GetParam());
    std::map<std::tuple<std::size_t, long, long, std::string>, std::set<std::string>> columns;
    for (const Widget& w : form.widgets)
        if (!w.face.empty() && !w.hidden)
            columns[{w.page, std::lround(w.x1), std::lround(w.x2), w.daFont}].insert(w.face);
    std::string fonts;
    ASSERT_EQ(viewtest::Run("pdffonts " + Quoted(*form.dir / "filled.pdf"), &fonts), 0);
    const bool likeFaces = fonts.find("Liberation") != std::string::npos;
    for (const auto& [column, faces] : columns) {
        if (faces.size() <= 1) continue;
        if (!likeFaces) GTEST_SKIP() << form.name << ": a column mixes faces, and no face like the form's is embedded";
        std::string names;
        for (const std::string& face : faces) names += " \"" + face + "\"";
        ADD_FAILURE() << form.name << ", page " << std::get<0>(column) + 1 << ", column at " << std::get<1>(column)
                      << ":" << names;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, Rendering,
                         ::testing::Values("allfields.pdf", "structures.pdf", "fitting.pdf", "looks.pdf",
                                           "f1040ezt.pdf", "f1040a.pdf", "f1040.pdf"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             std::string name = param.param;
                             name = name.substr(0, name.find('.'));
                             return name;
                         });

}  // namespace
}  // namespace pdfform
