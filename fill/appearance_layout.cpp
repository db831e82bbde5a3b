/*
 * Places a widget's text in its box and chooses the font size, for single-line, comb and
 * multi-line text and for list boxes. It breaks the text into lines and gives each run its start
 * and baseline. Sizes are in points, and TextMeasure widths are in thousandths of the size, so
 * widths are scaled by size / 1000. A font size of 0 or less asks for an automatic size. Every
 * layout is clipped to the box inside its border.
 */
#include "fill/appearance_layout.h"

#include <algorithm>
#include <cmath>

namespace pdfform {

namespace {

constexpr double kTextMargin = 2;   // between the border and the text, left and right
constexpr double kMinAutoSize = 4;  // the smallest size chosen for a size of 0
constexpr double kMaxAutoMultiLine = 12;
constexpr double kListAutoSize = 12;

bool IsBreak(char32_t c) { return c == U'\n' || c == U'\r'; }

// Line breaks as single spaces ("\r\n" gives one).
std::u32string JoinLines(std::u32string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skipping the \r of a \r\n pair makes the pair one space, so "a\r\nb" gives "a b".
        if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') continue;
        out += IsBreak(text[i]) ? U' ' : text[i];
    }
    return out;
}

std::u32string_view TrimEnd(std::u32string_view text) {
    while (!text.empty() && text.back() == U' ') text.remove_suffix(1);
    return text;
}

// Appends the lines of one paragraph (no line breaks in it).
void WrapParagraph(const TextMeasure& font, std::u32string_view text, double maxWidth,
                   std::vector<std::u32string>& lines) {
    while (true) {
        double width = 0;
        std::size_t end = 0;
        std::size_t lastSpace = std::u32string_view::npos;
        for (; end < text.size(); ++end) {
            if (text[end] == U' ') lastSpace = end;
            width += font.Advance(text[end]);
            // Only a non-space character can overflow, so spaces at the end of a line never force
            // a break.
            if (width > maxWidth && text[end] != U' ') break;
        }
        if (end == text.size()) {
            lines.emplace_back(TrimEnd(text));
            return;
        }
        std::size_t next = 0;
        // The line breaks at the last space seen, unless that space is the first character, which
        // would leave an empty line. For example, at maxWidth 1000 with each character 500 wide,
        // "ab cd" overflows at 'c' and gives "ab" then "cd".
        if (lastSpace != std::u32string_view::npos && lastSpace > 0) {
            end = lastSpace;
            next = lastSpace;
        } else {
            end = std::max<std::size_t>(end, 1);  // at least one character a line
            next = end;
        }
        lines.emplace_back(TrimEnd(text.substr(0, end)));
        while (next < text.size() && text[next] == U' ') ++next;
        text = text.substr(next);
        if (text.empty()) return;
    }
}

double Inset(const FieldBox& box) { return box.border; }

Rect ClipOf(const FieldBox& box) {
    const double b = Inset(box);
    return {b, b, std::max(0.0, box.width - 2 * b), std::max(0.0, box.height - 2 * b)};
}

double AlignedX(const FieldBox& box, double lineWidth, int quadding) {
    const double left = Inset(box) + kTextMargin;
    const double room = box.width - 2 * left;
    // Quadding 0 or less is left, 1 is centred and any other value is right. A line wider than the
    // room starts at the left. For example, with width 100 and border 1, left is 3 and room is 94,
    // so a 40-point centred line starts at 30.
    if (lineWidth >= room || quadding <= 0) return left;
    return left + (quadding == 1 ? (room - lineWidth) / 2 : room - lineWidth);
}

// The baseline of one line centred in the box's height.
double CentredBaseline(const FieldBox& box, const TextMeasure& font, double size) {
    const double ascent = font.Ascent() * size / 1000;
    const double descent = font.Descent() * size / 1000;
    // Descent is taken as negative, below the baseline. Height 20, size 10, ascent 800 and descent
    // -200 give a baseline of 7, so the glyphs span 5 to 15.
    return (box.height - (ascent - descent)) / 2 - descent;
}

// The size at which one line fills the box's height.
double HeightFit(const FieldBox& box, const TextMeasure& font) {
    // The inner height less one point above and below, divided by the line height. Height 22,
    // border 1 and line height 1.15 give 18 / 1.15 ≈ 15.65, never less than 4.
    const double room = box.height - 2 * Inset(box) - 2;
    return std::max(kMinAutoSize, room / LineHeight(font));
}

TextLayout SingleLine(const FieldBox& box, const TextRequest& request, const TextMeasure& font) {
    TextLayout layout;
    const std::u32string line = JoinLines(request.text);
    const double width = TextWidth(font, TrimEnd(line));
    double size = request.fontSize;
    if (size <= 0) {
        size = HeightFit(box, font);
        const double room = box.width - 2 * (Inset(box) + kTextMargin);
        // An automatic size then shrinks until the whole line fits the width, but not below 4. A
        // given size is used as it is, and the clip cuts what overflows.
        if (width > 0 && width * size / 1000 > room) size = std::max(kMinAutoSize, room * 1000 / width);
    }
    layout.fontSize = size;
    layout.runs.push_back(
        {AlignedX(box, width * size / 1000, request.quadding), CentredBaseline(box, font, size), line});
    return layout;
}

TextLayout Comb(const FieldBox& box, const TextRequest& request, const TextMeasure& font) {
    TextLayout layout;
    const std::u32string text = JoinLines(request.text);
    // At least one cell, so a combCells of 0 never divides by zero. An automatic size is then
    // shrunk until the widest character fits a cell.
    const int cells = std::max(request.combCells, 1);
    const double cell = box.width / cells;
    double size = request.fontSize;
    if (size <= 0) {
        size = HeightFit(box, font);
        double widest = 0;
        for (char32_t c : text) widest = std::max(widest, font.Advance(c));
        if (widest > 0 && widest * size / 1000 > cell) size = std::max(kMinAutoSize, cell * 1000 / widest);
    }
    layout.fontSize = size;
    // Characters beyond the cell count are not drawn, and each drawn one is centred in its cell.
    // For example, 10 cells with 4 centred characters use cells 3 to 6.
    const int count = static_cast<int>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(cells)));
    int first = 0;
    if (request.quadding == 1) first = (cells - count) / 2;
    if (request.quadding == 2) first = cells - count;
    const double baseline = CentredBaseline(box, font, size);
    for (int i = 0; i < count; ++i) {
        const char32_t c = text[static_cast<std::size_t>(i)];
        const double x = (first + i) * cell + (cell - font.Advance(c) * size / 1000) / 2;
        layout.runs.push_back({x, baseline, std::u32string(1, c)});
    }
    return layout;
}

// The first baseline of lines drawn from the top of the box.
double TopBaseline(const FieldBox& box, const TextMeasure& font, double size) {
    return box.height - Inset(box) - 1 - font.Ascent() * size / 1000;
}

TextLayout MultiLine(const FieldBox& box, const TextRequest& request, const TextMeasure& font) {
    TextLayout layout;
    const double room = box.width - 2 * (Inset(box) + kTextMargin);
    const double height = box.height - 2 * Inset(box) - 2;
    double size = request.fontSize;
    std::vector<std::u32string> lines;
    if (size > 0) {
        // WrapText works in font units, so the room in points is scaled by 1000 / size.
        lines = WrapText(font, request.text, room * 1000 / size);
    } else {
        // The largest size up to 12 points, in half points, at which every line fits.
        for (size = kMaxAutoMultiLine;; size -= 0.5) {
            lines = WrapText(font, request.text, room * 1000 / size);
            // At 4 points the loop stops even when the lines still overflow the height.
            if (size <= kMinAutoSize || lines.size() * LineHeight(font) * size <= height) break;
        }
    }
    layout.fontSize = size;
    const double step = LineHeight(font) * size;
    double y = TopBaseline(box, font, size);
    for (std::u32string& line : lines) {
        // A line is dropped only when its top is below the box. A line that is partly inside is
        // kept and clipped.
        if (y + font.Ascent() * size / 1000 < 0) break;  // below the box
        const double x = AlignedX(box, TextWidth(font, line) * size / 1000, request.quadding);
        layout.runs.push_back({x, y, std::move(line)});
        y -= step;
    }
    return layout;
}

}  // namespace

double LineHeight(const TextMeasure& font) {
    // The line height is at least 1.15 times the font size, and more for a font whose
    // ascent-to-descent span exceeds 1000 units.
    return std::max(1.15, (font.Ascent() - font.Descent()) / 1000.0);
}

double TextWidth(const TextMeasure& font, std::u32string_view text) {
    double width = 0;
    for (char32_t c : text) width += font.Advance(c);
    return width;
}

std::vector<std::u32string> WrapText(const TextMeasure& font, std::u32string_view text, double maxWidth) {
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // Each \r, \n or \r\n ends a paragraph, and an empty paragraph gives an empty line. So
        // "a\n\nb" gives "a", "", "b", and "a\n" gives "a" and "". Empty text gives one empty
        // line.
        if (i < text.size() && !IsBreak(text[i])) continue;
        const std::u32string_view paragraph = text.substr(start, i - start);
        if (paragraph.empty()) {
            lines.emplace_back();
        } else {
            WrapParagraph(font, paragraph, maxWidth, lines);
        }
        if (i + 1 < text.size() && text[i] == U'\r' && text[i + 1] == U'\n') ++i;
        start = i + 1;
    }
    return lines;
}

TextLayout LayOutText(const FieldBox& box, const TextRequest& request, const TextMeasure& font) {
    TextLayout layout;
    switch (request.mode) {
        case TextMode::singleLine: layout = SingleLine(box, request, font); break;
        case TextMode::multiLine: layout = MultiLine(box, request, font); break;
        case TextMode::comb: layout = Comb(box, request, font); break;
    }
    layout.clip = ClipOf(box);
    return layout;
}

TextLayout LayOutList(const FieldBox& box, const ListRequest& request, const TextMeasure& font) {
    TextLayout layout;
    layout.clip = ClipOf(box);
    const double size = request.fontSize > 0 ? request.fontSize : kListAutoSize;
    layout.fontSize = size;
    const double step = LineHeight(font) * size;
    const int count = static_cast<int>(request.items.size());
    // The number of whole rows inside the border, at least one. Height 50, border 1 and size 12
    // give a step of 13.8 and 3 rows.
    const int visible = std::max(1, static_cast<int>((box.height - 2 * Inset(box)) / step));
    int top = std::clamp(request.topIndex, 0, std::max(0, count - 1));
    const auto chosen = std::find(request.chosen.begin(), request.chosen.end(), true);
    // When the first chosen item is not among the visible rows, it becomes the top row. With
    // topIndex 0, 3 rows and the first chosen item at 7, the top row becomes 7.
    if (chosen != request.chosen.end()) {
        const int first = static_cast<int>(chosen - request.chosen.begin());
        if (first < top || first >= top + visible) top = first;
    }
    double lineTop = box.height - Inset(box);
    // One row more than fits is drawn, so a partly visible last row shows through the clip. The
    // list chosen may be shorter than the items, and rows beyond its end are not highlighted.
    for (int i = top; i < count && i < top + visible + 1; ++i, lineTop -= step) {
        const auto index = static_cast<std::size_t>(i);
        if (index < request.chosen.size() && request.chosen[index])
            layout.highlights.push_back({Inset(box), lineTop - step, box.width - 2 * Inset(box), step});
        const std::u32string& item = request.items[index];
        const double x = AlignedX(box, TextWidth(font, item) * size / 1000, request.quadding);
        const double baseline = lineTop - (step - (font.Ascent() - font.Descent()) * size / 1000) / 2 -
                                font.Ascent() * size / 1000;
        layout.runs.push_back({x, baseline, item});
    }
    return layout;
}

}  // namespace pdfform
