/*
 * Draws the normal appearances that check boxes and radio buttons lack. DrawMissing walks a
 * field's widgets and passes each widget still missing its Off or on state to DrawWidget.
 * DrawWidget collects the default appearance, the mark from /MK /CA, the look and the /Rect size.
 * It then builds one form XObject per missing state with ButtonContent, and all of them use the
 * single ZapfDingbats font object that Font() makes on first use. Last, it sets /AS from the field
 * value where the widget has none.
 */
#include "fill/appearance/button_appearance.h"

#include "fill/appearance/appearance_stream.h"
#include "fill/appearance/widget_appearance.h"
#include "fill/pdf/qpdf_form.h"

#include <qpdf/QPDFFormFieldObjectHelper.hh>

#include <algorithm>
#include <cmath>

namespace pdfform {

namespace {

// The marks viewers offer, in ZapfDingbats: their advance and the box of
// their ink, in thousandths of the size.
struct Mark {
    char code;
    double advance, left, bottom, right, top;
};
constexpr Mark kMarks[] = {
    {'4', 846, 36, -13, 811, 706},  // check
    {'l', 791, 35, -14, 757, 708},  // circle
    {'8', 677, 36, -14, 642, 705},  // cross
    {'u', 788, 35, -14, 754, 705},  // diamond
    {'n', 761, 35, 0, 726, 691},    // square
    {'H', 816, 35, -13, 782, 707},  // star
};

// A code missing from kMarks gets the first entry, the check, so MarkContent then draws the check
// instead.
const Mark& MarkOf(char code) {
    for (const Mark& mark : kMarks)
        if (mark.code == code) return mark;
    return kMarks[0];
}

// A circle of radius r around (cx, cy), as four Bézier curves.
std::string CirclePath(double cx, double cy, double r) {
    // Each quarter arc puts its control points k along the tangents at its two ends, a standard
    // cubic approximation of a circle.
    const double k = 0.5523 * r;
    auto point = [](double x, double y) { return Number(x) + " " + Number(y); };
    return point(cx + r, cy) + " m\n" + point(cx + r, cy + k) + " " + point(cx + k, cy + r) + " " +
           point(cx, cy + r) + " c\n" + point(cx - k, cy + r) + " " + point(cx - r, cy + k) + " " +
           point(cx - r, cy) + " c\n" + point(cx - r, cy - k) + " " + point(cx - k, cy - r) + " " +
           point(cx, cy - r) + " c\n" + point(cx + k, cy - r) + " " + point(cx + r, cy - k) + " " +
           point(cx + r, cy) + " c\n";
}

// A radio button's round background and border.
std::string RoundBox(const WidgetLook& look, double width, double height) {
    // The radius comes from the shorter side, so the circle stays whole and centred in a widget
    // that is not square.
    const double r = std::min(width, height) / 2;
    std::string out;
    const std::string fill = ColorOperator(look.background, false);
    if (!fill.empty()) out += fill + "\n" + CirclePath(width / 2, height / 2, r) + "f\n";
    const std::string stroke = ColorOperator(look.borderColor, true);
    // The stroke is centred on radius r - w/2, so its outer edge meets r: r 10 and w 2 stroke
    // radius 9, with ink from 8 to 10. Clamping w to r keeps that radius positive.
    const double w = std::min(look.borderWidth, r);
    if (stroke.empty() || w <= 0) return out;
    return out + stroke + "\n" + Number(w) + " w\n" + CirclePath(width / 2, height / 2, r - w / 2) + "S\n";
}

std::string MarkContent(const ButtonDrawing& button, const WidgetLook& look, double width, double height,
                        const std::string& fontName) {
    const Mark& mark = MarkOf(button.mark);
    // Keeps the mark one unit clear of the border's drawn width.
    const double inset = DrawnBorder(look) + 1;
    const double inkWidth = mark.right - mark.left, inkHeight = mark.top - mark.bottom;
    double size = button.fontSize;
    // The largest size whose ink box fits the inset area: a 20 x 20 widget with inset 2 and the
    // check (ink 775 x 719) gives min(16000/775, 16000/719) = 20.6. Zero when the insets leave no
    // room.
    const double fits = std::max(0.0, std::min((width - 2 * inset) * 1000 / inkWidth,
                                               (height - 2 * inset) * 1000 / inkHeight));
    // A size of 0 (fit) or one too large for the box is replaced by the fitting size.
    if (size <= 0 || size > fits) size = fits;
    // A widget too small for any mark draws no mark.
    if (size <= 0) return {};
    // Centres the ink, not the glyph origin, by subtracting the ink's left and bottom: size 20 and
    // the check give x = (20 - 15.5) / 2 - 0.72 = 1.53.
    const double x = (width - inkWidth * size / 1000) / 2 - mark.left * size / 1000;
    const double y = (height - inkHeight * size / 1000) / 2 - mark.bottom * size / 1000;
    const char code[] = {'(', mark.code, ')', '\0'};
    return "q\nBT\n/" + fontName + " " + Number(size) + " Tf\n" + button.color + "\n1 0 0 1 " + Number(x) + " " +
           Number(y) + " Tm\n" + code + " Tj\nET\nQ\n";
}

// /MK /CA counts only when it is exactly one character naming a known mark; otherwise a radio
// button gets the circle and a check box the check.
char MarkCode(QPDFObjectHandle widget, bool radio) {
    QPDFObjectHandle caption = Entry(widget, {"/MK", "/CA"});
    const std::string text = caption.isString() ? caption.getStringValue() : std::string();
    for (const Mark& mark : kMarks)
        if (text.size() == 1 && text[0] == mark.code) return mark.code;
    return radio ? 'l' : '4';
}

// Needs four numbers in /Rect, else {0, 0}. Corners may come in either order, hence fabs, and each
// side is capped at 10000.
std::vector<double> Size(QPDFObjectHandle widget) {
    QPDFObjectHandle rect = Entry(widget, {"/Rect"});
    std::vector<double> r;
    if (rect.isArray())
        for (QPDFObjectHandle item : rect.aitems())
            if (item.isNumber()) r.push_back(item.getNumericValue());
    if (r.size() != 4) return {0, 0};
    return {std::min(std::fabs(r[2] - r[0]), 10000.0), std::min(std::fabs(r[3] - r[1]), 10000.0)};
}

// A state counts as present only when its entry is a stream.
bool HasState(QPDFObjectHandle normal, const std::string& state) {
    return Entry(normal, {("/" + state).c_str()}).isStream();
}

}  // namespace

std::string ButtonContent(const ButtonDrawing& button, const WidgetLook& look, double width, double height,
                          bool on, const std::string& fontName) {
    std::string out = button.radio ? RoundBox(look, width, height) : BoxDrawing(look, width, height);
    if (on) out += MarkContent(button, look, width, height, fontName);
    return out;
}

ButtonAppearanceWriter::ButtonAppearanceWriter(QPDF& document) : document_(document) {}

// A default handle is not indirect, so the font is made on the first call and shared by every
// stream this writer makes.
QPDFObjectHandle ButtonAppearanceWriter::Font() {
    if (!font_.isIndirect())
        font_ = document_.makeIndirectObject(
            QPDFObjectHandle::parse("<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>"));
    return font_;
}

void ButtonAppearanceWriter::DrawMissing(const FormField& field, const FieldObjects& objects,
                                         const std::string& fallbackOnState) {
    // Nothing is drawn for other field kinds or for a field without a holder.
    if (objects.holders.empty() || (field.kind != FieldKind::checkBox && field.kind != FieldKind::radio)) return;
    for (QPDFObjectHandle widget : objects.widgets) {
        QPDFObjectHandle normal = Entry(widget, {"/AP", "/N"});
        if (normal.isStream()) continue;  // one look for every state: the form's own
        std::string on = OnStateOf(widget);
        if (on.empty()) on = fallbackOnState;
        // A widget is left alone when Off exists and so does its on state; when no on state is
        // known, Off alone is enough.
        if (HasState(normal, "Off") && (on.empty() || HasState(normal, on))) continue;
        DrawWidget(field.kind == FieldKind::radio, objects.holders.front(), widget, on);
    }
}

void ButtonAppearanceWriter::DrawWidget(bool radio, QPDFObjectHandle holder, QPDFObjectHandle widget,
                                        const std::string& onState) {
    QPDFObjectHandle daObject = Entry(widget, {"/DA"});
    const DefaultAppearance da = ParseDefaultAppearance(
        daObject.isString() ? daObject.getStringValue() : QPDFFormFieldObjectHelper(holder).getDefaultAppearance());
    const ButtonDrawing button{radio, MarkCode(widget, radio), da.size, da.color};
    const WidgetLook look = LookOf(widget);
    const std::vector<double> size = Size(widget);
    const std::string bbox = "[0 0 " + Number(size[0]) + " " + Number(size[1]) + "]";

    QPDFObjectHandle ap = Entry(widget, {"/AP"});
    // An existing /AP is kept, so its other entries survive.
    ap = ap.isDictionary() ? ap : QPDFObjectHandle::newDictionary();
    QPDFObjectHandle normal = Entry(ap, {"/N"});
    // Works on a shallow copy of /N that keeps the states already drawn; the new dictionary
    // replaces /N at the end.
    normal = normal.isDictionary() ? normal.shallowCopy() : QPDFObjectHandle::newDictionary();
    for (const bool on : {true, false}) {
        const std::string state = on ? onState : "Off";
        if (state.empty() || HasState(normal, state)) continue;
        QPDFObjectHandle stream =
            QPDFObjectHandle::newStream(&document_, ButtonContent(button, look, size[0], size[1], on, "ZaDb"));
        QPDFObjectHandle dict = stream.getDict();
        dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
        dict.replaceKey("/BBox", QPDFObjectHandle::parse(bbox));
        QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
        fonts.replaceKey("/ZaDb", Font());
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/Font", fonts);
        dict.replaceKey("/Resources", resources);
        normal.replaceKey("/" + state, stream);
    }
    ap.replaceKey("/N", normal);
    widget.replaceKey("/AP", ap);
    // An existing /AS stays as it is.
    if (Entry(widget, {"/AS"}).isName()) return;
    QPDFObjectHandle value = QPDFFormFieldObjectHelper(holder).getInheritableFieldValue("/V");
    // On only when /V is the name of the on state: /V /Yes with onState "Yes" gives /AS /Yes;
    // anything else gives /Off.
    const bool on = !onState.empty() && value.isName() && value.getName() == "/" + onState;
    widget.replaceKey("/AS", QPDFObjectHandle::newName(on ? "/" + onState : "/Off"));
}

}  // namespace pdfform
