/*
 * Writes new normal appearances for a filled form field. DrawField takes the field's first holder
 * and works out once, through ShownBy, what the field shows: plain text, password stars, comb
 * cells, or list items with their chosen flags. DrawWidget then handles each widget: it parses its
 * /DA, reads its old appearance and placement, picks a font, lays the text out, builds content
 * that keeps the old drawing where it can, and replaces /AP. An embedded font is named once per
 * font object in the form's /DR and in the /DR dictionaries along the holder's chain. Missing
 * characters, cut text and hidden lines collect in the returned FieldDrawing.
 */
#include "fill/appearance/widget_appearance.h"

#include "fill/appearance/appearance_stream.h"
#include "fill/pdf/qpdf_form.h"
#include "fill/xfdf/utf8_text.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFFormFieldObjectHelper.hh>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pdfform {

namespace {

// Field flags, as the PDF format numbers them (bit 1 is 1).
constexpr int kFlagMultiLine = 1 << 12;
// These are bits 14 and 25 in the format's numbering, beside MultiLine's bit 13.
constexpr int kFlagPassword = 1 << 13;
constexpr int kFlagComb = 1 << 24;

// A single non-number item empties the result, so callers that check the size (4 for a box, 3 for
// /Border) treat a partly bad array as absent.
std::vector<double> Numbers(QPDFObjectHandle array) {
    std::vector<double> out;
    if (!array.isArray()) return out;
    for (QPDFObjectHandle item : array.aitems()) {
        if (!item.isNumber()) return {};
        out.push_back(item.getNumericValue());
    }
    return out;
}

}  // namespace

// /BS takes precedence over /Border when it is a dictionary, and /Border's third number is its
// width. A style is kept only when its name is one letter, such as /B or /I. The width is clamped
// to 0 to 100, so a huge value cannot swallow the box.
WidgetLook LookOf(QPDFObjectHandle widget) {
    WidgetLook look;
    QPDFObjectHandle mk = Entry(widget, {"/MK"});
    if (mk.isDictionary()) {
        look.background = Numbers(Entry(mk, {"/BG"}));
        look.borderColor = Numbers(Entry(mk, {"/BC"}));
    }
    QPDFObjectHandle bs = Entry(widget, {"/BS"});
    const std::vector<double> border = Numbers(Entry(widget, {"/Border"}));
    if (bs.isDictionary()) {
        if (Entry(bs, {"/W"}).isNumber()) look.borderWidth = Entry(bs, {"/W"}).getNumericValue();
        QPDFObjectHandle style = Entry(bs, {"/S"});
        if (style.isName() && style.getName().size() == 2) look.borderStyle = style.getName()[1];
    } else if (border.size() >= 3) {
        look.borderWidth = border[2];
    }
    look.borderWidth = std::clamp(look.borderWidth, 0.0, 100.0);
    return look;
}

double DrawnBorder(const WidgetLook& look) {
    if (look.borderColor.empty() || look.borderWidth <= 0) return 0;
    // Beveled (B) and inset (I) borders add a shaded inner band as wide as the border, so text
    // keeps twice the width clear: a width of 1.5 gives 3. Without a border color, nothing is
    // drawn, whatever the width.
    const bool raised = look.borderStyle == 'B' || look.borderStyle == 'I';
    return raised ? 2 * look.borderWidth : look.borderWidth;
}

namespace {

int RotationOf(QPDFObjectHandle widget) {
    QPDFObjectHandle r = Entry(widget, {"/MK", "/R"});
    if (!r.isInteger()) return 0;
    // This normalizes negative values: -90 gives ((-90 % 360) + 360) % 360 = 270. A rotation that
    // is not a multiple of 90 counts as none.
    const long long turn = ((r.getIntValue() % 360) + 360) % 360;
    return turn == 90 || turn == 180 || turn == 270 ? static_cast<int>(turn) : 0;
}

// The matrix that turns an appearance of the widget's rotation into its
// rectangle of width x height (the appearance's box is height x width when
// the widget is turned by 90 or 270 degrees).
std::string RotationMatrix(int rotation, double width, double height) {
    switch (rotation) {
        // At 90 degrees, a point (x, y) of the appearance goes to (width - y, x), so the
        // appearance's corner (height, width) lands at (0, height), inside the rectangle.
        case 90: return "[0 1 -1 0 " + Number(width) + " 0]";
        case 180: return "[-1 0 0 -1 " + Number(width) + " " + Number(height) + "]";
        case 270: return "[0 -1 1 0 0 " + Number(height) + "]";
        default: return {};
    }
}

// A copy of resources (which may be shared) whose fonts include font as name.
QPDFObjectHandle ResourcesWith(QPDFObjectHandle resources, const std::string& name, QPDFObjectHandle font) {
    // The shallow copies keep a /DR or /Resources that others share from gaining this name as a
    // side effect. /Font is copied as well, because it may be shared on its own.
    QPDFObjectHandle out =
        resources.isDictionary() ? resources.shallowCopy() : QPDFObjectHandle::newDictionary();
    QPDFObjectHandle fonts = Entry(out, {"/Font"});
    fonts = fonts.isDictionary() ? fonts.shallowCopy() : QPDFObjectHandle::newDictionary();
    fonts.replaceKey("/" + name, font);
    out.replaceKey("/Font", fonts);
    return out;
}

// C1 control characters (U+0080 to U+009F), which no font draws and which a
// value holds where Windows-1252 text was taken byte for byte, as the
// Windows-1252 characters of the same byte (U+0096 is "–"). The five bytes
// that Windows-1252 leaves empty stay, to be reported.
std::u32string WithWindowsCharacters(std::u32string text) {
    static const char32_t kWindows1252[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // Only the 32 C1 code points change; every other character passes through unchanged.
    for (char32_t& c : text)
        if (c >= 0x80 && c <= 0x9F) c = kWindows1252[c - 0x80];
    return text;
}

// A font resource name for the embedded font that resources do not use.
std::string FreeFontName(QPDFObjectHandle resources, const std::string& base) {
    QPDFObjectHandle fonts = Entry(resources, {"/Font"});
    std::string name = base;
    // Tries base, then base1, base2 and so on until the name is free. Without a /Font dictionary,
    // base is used as it is.
    for (int n = 1; fonts.isDictionary() && fonts.hasKey("/" + name); ++n) name = base + std::to_string(n);
    return name;
}

// The decoded content of an existing appearance stream; false when there is
// none or it cannot be read.
bool ExistingContent(QPDFObjectHandle stream, std::string& content) {
    if (!stream.isStream()) return false;
    try {
        // This decodes the general-purpose filters such as Flate. A stream that cannot be decoded
        // throws and is treated as having no appearance.
        const std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
        content.assign(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// The integers of an array (or of a single integer).
std::vector<int> Integers(QPDFObjectHandle object) {
    std::vector<int> out;
    // Non-integer items are skipped, unlike in Numbers, which rejects the whole array.
    if (object.isInteger()) out.push_back(object.getIntValueAsInt());
    if (object.isArray())
        for (QPDFObjectHandle item : object.aitems())
            if (item.isInteger()) out.push_back(item.getIntValueAsInt());
    return out;
}

// The text strings of an array (or a single string), as UTF-8.
std::vector<std::string> Strings(QPDFObjectHandle object) {
    std::vector<std::string> out;
    if (object.isString()) out.push_back(object.getUTF8Value());
    if (object.isArray())
        for (QPDFObjectHandle item : object.aitems())
            if (item.isString()) out.push_back(item.getUTF8Value());
    return out;
}

}  // namespace

// What a field shows, worked out once and shared by all its widgets: either a text with its mode
// and comb cell count, or a list's items with which of them are chosen.
struct AppearanceWriter::Shown {
    enum class Kind { text, list } kind = Kind::text;
    TextMode mode = TextMode::singleLine;
    std::u32string text;
    int combCells = 0;
    ListRequest list;
};

// formFonts_ starts as the form's /DR /Font and is refreshed whenever NameEmbeddedFont replaces
// /DR.
AppearanceWriter::AppearanceWriter(QPDF& document)
    : document_(document),
      fonts_(document),
      formFonts_(Entry(document.getRoot(), {"/AcroForm", "/DR", "/Font"})) {}

AppearanceWriter::Shown AppearanceWriter::ShownBy(const FormField& field, QPDFObjectHandle holder) const {
    Shown shown;
    QPDFFormFieldObjectHelper helper(holder);
    const int flags = helper.getFlags();
    // /V, /I and /TI are inherited through the field's parents, so a kid without its own value
    // shows its parent's.
    QPDFObjectHandle value = helper.getInheritableFieldValue("/V");
    if (field.kind == FieldKind::listBox) {
        shown.kind = Shown::Kind::list;
        const std::vector<int> indices = Integers(helper.getInheritableFieldValue("/I"));
        const std::vector<std::string> values = Strings(value);
        for (std::size_t i = 0; i < field.options.size(); ++i) {
            const bool byIndex = std::find(indices.begin(), indices.end(), static_cast<int>(i)) != indices.end();
            const bool byValue =
                std::find(values.begin(), values.end(), field.options[i].exportValue) != values.end();
            shown.list.items.push_back(WithWindowsCharacters(DecodeUtf8(field.options[i].display)));
            // A non-empty /I decides which items are chosen. Otherwise, an item is chosen when its
            // export value is among the /V strings. With options a, b and c, /V [(b)] and no /I,
            // only b is chosen.
            shown.list.chosen.push_back(indices.empty() ? byValue : byIndex);
        }
        QPDFObjectHandle top = helper.getInheritableFieldValue("/TI");
        if (top.isInteger()) shown.list.topIndex = top.getIntValueAsInt();
        return shown;
    }
    const std::vector<std::string> values = Strings(value);
    // A text or combo box shows only the first string, whether /V is a string or an array.
    std::string text = values.empty() ? std::string() : values.front();
    if (field.kind == FieldKind::comboBox) {
        // A combo box shows the display text of the option whose export value matches. A value
        // that is not among the options is shown as it stands.
        for (const ChoiceOption& option : field.options)
            if (option.exportValue == text) {
                text = option.display;
                break;
            }
    }
    shown.text = WithWindowsCharacters(DecodeUtf8(text));
    // Each character becomes one star, so the drawn text keeps the value's length.
    if (field.kind == FieldKind::text && (flags & kFlagPassword)) std::fill(shown.text.begin(), shown.text.end(), U'*');
    if (field.kind == FieldKind::text && (flags & kFlagMultiLine)) shown.mode = TextMode::multiLine;
    // Comb mode needs a positive /MaxLen and is ignored on multiline or password fields. Each of
    // the maxLength cells takes one character.
    if (field.kind == FieldKind::text && (flags & kFlagComb) && !(flags & (kFlagMultiLine | kFlagPassword)) &&
        field.maxLength > 0) {
        shown.mode = TextMode::comb;
        shown.combCells = field.maxLength;
    }
    return shown;
}

FieldDrawing AppearanceWriter::DrawField(const FormField& field, const FieldObjects& objects) {
    FieldDrawing drawing;
    // A field with no holder draws nothing.
    if (objects.holders.empty()) return drawing;
    const QPDFObjectHandle holder = objects.holders.front();
    const Shown shown = ShownBy(field, holder);
    for (QPDFObjectHandle widget : objects.widgets) DrawWidget(shown, holder, widget, drawing);
    // The text is reported only when a visible widget cut it. For a list it is empty, since list
    // items are not kept in shown.text.
    if (drawing.cut) drawing.text = EncodeUtf8(shown.text);
    return drawing;
}

namespace {

// A widget's normal appearance before the filling.
struct OldAppearance {
    bool present = false;
    std::string content;  // decoded
    QPDFObjectHandle dictionary;
    QPDFObjectHandle resources;
};

OldAppearance OldAppearanceOf(QPDFObjectHandle widget) {
    OldAppearance old;
    QPDFObjectHandle stream = Entry(widget, {"/AP", "/N"});
    old.present = ExistingContent(stream, old.content);
    // When there is no readable stream, the dictionary is null.
    old.dictionary = old.present ? stream.getDict() : QPDFObjectHandle::newNull();
    old.resources = Entry(old.dictionary, {"/Resources"});
    return old;
}

// Where the appearance is drawn: the old appearance's box, or the widget's
// rectangle turned by its rotation.
struct Placement {
    double width = 0, height = 0;
    double originX = 0, originY = 0;
    QPDFObjectHandle bbox;    // for the new appearance
    QPDFObjectHandle matrix;  // null when none
};

Placement PlacementOf(QPDFObjectHandle widget, const OldAppearance& old) {
    Placement place;
    const std::vector<double> oldBox = Numbers(Entry(old.dictionary, {"/BBox"}));
    // An old /BBox is kept together with its /Matrix, so the new appearance lands where the old
    // one did. Its corners may come in any order, hence min and fabs: [10 5 110 25] gives origin
    // (10, 5) and a size of 100 by 20.
    if (oldBox.size() == 4) {
        place.originX = std::min(oldBox[0], oldBox[2]);
        place.originY = std::min(oldBox[1], oldBox[3]);
        place.width = std::fabs(oldBox[2] - oldBox[0]);
        place.height = std::fabs(oldBox[3] - oldBox[1]);
        place.bbox = Entry(old.dictionary, {"/BBox"});
        place.matrix = Entry(old.dictionary, {"/Matrix"});
        return place;
    }
    const std::vector<double> rect = Numbers(Entry(widget, {"/Rect"}));
    place.width = rect.size() == 4 ? std::fabs(rect[2] - rect[0]) : 0;
    place.height = rect.size() == 4 ? std::fabs(rect[3] - rect[1]) : 0;
    const int rotation = RotationOf(widget);
    const std::string matrix = RotationMatrix(rotation, place.width, place.height);
    place.matrix = matrix.empty() ? QPDFObjectHandle::newNull() : QPDFObjectHandle::parse(matrix);
    // The rotation matrix is built from the rectangle's width and height before this swap. The
    // swap then gives the box the appearance's own size.
    if (rotation == 90 || rotation == 270) std::swap(place.width, place.height);
    place.bbox = QPDFObjectHandle::parse("[0 0 " + Number(place.width) + " " + Number(place.height) + "]");
    return place;
}

// The whole content: the old one with its text section replaced, or with
// ours added when it has none and draws no text, else the widget's
// background and border with our text.
std::string Drawing(const OldAppearance& old, std::string section, const WidgetLook& look, const Placement& place) {
    // The laid-out text starts at (0, 0), so it is shifted to the old box's origin inside its own
    // q/Q pair.
    if (place.originX != 0 || place.originY != 0)
        section = "q 1 0 0 1 " + Number(place.originX) + " " + Number(place.originY) + " cm\n" + section + "Q\n";
    std::string drawn;
    // Keeping the old content preserves whatever else it draws. An old appearance that draws other
    // text and has no section to replace gives way to a fresh box and border.
    if (old.present && ReplaceTextSection(old.content, section, drawn)) return drawn;
    if (old.present && !DrawsText(old.content)) return old.content + "\n" + section;
    return BoxDrawing(look, place.width, place.height) + section;
}

// Every /DR besides the form's that a viewer may resolve the widget's /DA
// against (the widget's own, its field's and the field's parents') names
// font as name too.
void NameInOwnResources(QPDFObjectHandle widget, QPDFObjectHandle holder, const std::string& name,
                        QPDFObjectHandle font) {
    constexpr int kDeepest = 64;  // parents, as far as a sane form nests its fields
    std::vector<QPDFObjectHandle> chain{widget};
    // The chain is the widget, then the holder, then its parents, up to 64 entries in all; the cap
    // also ends a /Parent loop.
    for (QPDFObjectHandle node = holder; node.isDictionary() && chain.size() < kDeepest;
         node = Entry(node, {"/Parent"}))
        chain.push_back(node);
    for (QPDFObjectHandle node : chain) {
        QPDFObjectHandle resources = Entry(node, {"/DR"});
        // A /DR that already maps the name to this very font is left alone; any other gets a copy
        // that adds it. A node without a /DR gains none.
        if (resources.isDictionary() && !Entry(resources, {"/Font", ("/" + name).c_str()}).isSameObjectAs(font))
            node.replaceKey("/DR", ResourcesWith(resources, name, font));
    }
}

}  // namespace

void AppearanceWriter::NameEmbeddedFont(QPDFObjectHandle holder, QPDFObjectHandle widget,
                                        const DefaultAppearance& da, QPDFObjectHandle font,
                                        const std::string& baseName) {
    // There is one name per font object: the first widget drawn with a font adds it to the form's
    // /DR, and later widgets reuse that name. Without an /AcroForm dictionary, nothing is named
    // and /DA is left unchanged.
    std::string& name = formFontNames_[font.getObjGen()];
    if (name.empty()) {
        QPDFObjectHandle acroForm = Entry(document_.getRoot(), {"/AcroForm"});
        if (!acroForm.isDictionary()) return;
        QPDFObjectHandle resources = Entry(acroForm, {"/DR"});
        name = FreeFontName(resources, baseName);
        resources = ResourcesWith(resources, name, font);
        acroForm.replaceKey("/DR", resources);
        formFonts_ = Entry(resources, {"/Font"});
    }
    const QPDFObjectHandle text = QPDFObjectHandle::newString(WithFont(da, name));
    holder.replaceKey("/DA", text);
    // The widget's /DA is rewritten only when it has one of its own, since that one overrides the
    // holder's.
    if (Entry(widget, {"/DA"}).isString()) widget.replaceKey("/DA", text);
    NameInOwnResources(widget, holder, name, font);
}

FontChoice AppearanceWriter::FontFor(const Shown& shown, const DefaultAppearance& da, QPDFObjectHandle oldResources) {
    const std::string key = "/" + da.font;
    QPDFObjectHandle formFont = Entry(formFonts_, {key.c_str()});
    // The /DA font is looked up first among the form's fonts, then in the old appearance's
    // resources. A /DA with no font name passes a null font to the chooser.
    if (!formFont.isDictionary()) formFont = Entry(oldResources, {"/Font", key.c_str()});
    if (da.font.empty()) formFont = QPDFObjectHandle::newNull();
    std::u32string all = shown.text;
    // List items are joined with newlines so that one choice covers every item. LayOut later cuts
    // choice.text apart at the same lengths.
    for (const std::u32string& item : shown.list.items) all += item + U"\n";
    return fonts_.Choose(formFont, all);
}

TextLayout AppearanceWriter::LayOut(const Shown& shown, const FontChoice& choice, const FieldBox& box,
                                    const DefaultAppearance& da, int quadding) const {
    if (shown.kind != Shown::Kind::list)
        return LayOutText(box, {shown.mode, choice.text, da.size, quadding, shown.combCells}, choice.font);
    ListRequest request = shown.list;
    std::size_t at = 0;  // the items, as drawable, are in choice.text one after another
    for (std::u32string& item : request.items) {
        // This needs choice.text to keep one character for each character of all. For example,
        // items "ab" and "c" start at 0 and 3.
        item = choice.text.substr(at, item.size());
        at += item.size() + 1;
    }
    request.fontSize = da.size;
    request.quadding = quadding;
    return LayOutList(box, request, choice.font);
}

void AppearanceWriter::DrawWidget(const Shown& shown, QPDFObjectHandle holder, QPDFObjectHandle widget,
                                  FieldDrawing& drawing) {
    QPDFFormFieldObjectHelper field(holder);
    QPDFObjectHandle daObject = Entry(widget, {"/DA"});
    const DefaultAppearance da =
        ParseDefaultAppearance(daObject.isString() ? daObject.getStringValue() : field.getDefaultAppearance());
    QPDFObjectHandle quadding = Entry(widget, {"/Q"});
    // A /Q on the widget overrides the field's inherited quadding.
    const int q = quadding.isInteger() ? quadding.getIntValueAsInt() : field.getQuadding();

    const OldAppearance old = OldAppearanceOf(widget);
    const FontChoice choice = FontFor(shown, da, old.resources);
    for (char32_t c : choice.missing)
        if (drawing.missing.find(c) == std::u32string::npos) drawing.missing += c;
    if (!choice.tooLarge.empty()) drawing.tooLarge = choice.tooLarge;

    Placement place = PlacementOf(widget, old);
    const WidgetLook look = LookOf(widget);
    const FieldBox box{place.width, place.height, DrawnBorder(look)};
    // An embedded font gets a name that is free in the old resources, since the new /Resources
    // copies them. Otherwise, the /DA's own font name is used.
    const std::string fontName =
        choice.font.IsEmbedded() ? FreeFontName(old.resources, choice.font.ResourceName()) : da.font;
    const TextLayout layout = LayOut(shown, choice, box, da, q);
    QPDFObjectHandle flags = Entry(widget, {"/F"});
    // Bit 2 of /F marks a hidden annotation; its cut text and hidden lines go unreported.
    const bool hidden = flags.isInteger() && (flags.getIntValue() & 2) != 0;  // nobody sees it cut
    // Results gather over all widgets: the field is cut when any visible widget cuts, and the
    // largest hidden-line count wins.
    drawing.cut = drawing.cut || (layout.cut && !hidden);
    if (!hidden) drawing.hiddenLines = std::max(drawing.hiddenLines, layout.hiddenLines);
    const std::string section = TextSection(layout, fontName, da.color,
                                            [&](const std::u32string& text) { return choice.font.Encode(text); });
    if (choice.font.IsEmbedded())
        NameEmbeddedFont(holder, widget, da, choice.font.Object(), choice.font.ResourceName());

    // The new /AP holds only this /N stream, so any other appearances it had are replaced.
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&document_, Drawing(old, section, look, place));
    QPDFObjectHandle dict = stream.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    dict.replaceKey("/BBox", place.bbox);
    if (!place.matrix.isNull()) dict.replaceKey("/Matrix", place.matrix);
    // The stream's resources are the old ones plus the chosen font under fontName, copied so that
    // shared resources stay unchanged.
    dict.replaceKey("/Resources", ResourcesWith(old.resources, fontName, choice.font.Object()));
    QPDFObjectHandle appearances = QPDFObjectHandle::newDictionary();
    appearances.replaceKey("/N", stream);
    widget.replaceKey("/AP", appearances);
}

}  // namespace pdfform
