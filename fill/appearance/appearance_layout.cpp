#include "fill/appearance/appearance_layout.h"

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
        if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') continue;
        out += IsBreak(text[i]) ? U' ' : text[i];
    }
    return out;
}

std::u32string_view TrimEnd(std::u32string_view text) {
    while (!text.empty() && text.back() == U' ') text.remove_suffix(1);
    return text;
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// A one-letter Czech preposition or conjunction, which is not left at the
// end of a line.
bool IsOneLetterWord(char32_t c) {
    return std::u32string_view(U"ksvzouaiKSVZOUAI").find(c) != std::u32string_view::npos;
}

// May a line break at the space text[at]? Not between the digit groups of
// a number ("1 234 567"), not before a currency or per cent sign ("500 Kč",
// "15 %"), not after a one-letter preposition or conjunction ("v Praze").
bool MayBreakAt(std::u32string_view text, std::size_t at) {
    std::size_t before = at;
    while (before > 0 && text[before - 1] == U' ') --before;
    std::size_t after = at;
    while (after < text.size() && text[after] == U' ') ++after;
    if (before == 0 || after == text.size()) return true;
    if (IsDigit(text[before - 1]) && IsDigit(text[after])) return false;
    const std::u32string_view next = text.substr(after);
    if (next.substr(0, 2) == U"Kč" || next.front() == U'%') return false;
    const bool wordStart = before == 1 || text[before - 2] == U' ';
    return !(wordStart && IsOneLetterWord(text[before - 1]));
}

// Appends the lines of one paragraph (no line breaks in it): each broken
// at the last space that fits and may break, else at the last space that
// fits, else (a word longer than the line) inside the word.
void WrapParagraph(const TextMeasure& font, std::u32string_view text, double maxWidth,
                   std::vector<std::u32string>& lines) {
    while (true) {
        double width = 0;
        std::size_t end = 0;
        std::size_t lastBreak = std::u32string_view::npos, lastSpace = std::u32string_view::npos;
        for (; end < text.size(); ++end) {
            if (text[end] == U' ' && end > 0) {
                lastSpace = end;
                if (MayBreakAt(text, end)) lastBreak = end;
            }
            width += font.Advance(text[end]);
            if (width > maxWidth && text[end] != U' ') break;
        }
        if (end == text.size()) {
            lines.emplace_back(TrimEnd(text));
            return;
        }
        const std::size_t space = lastBreak != std::u32string_view::npos ? lastBreak : lastSpace;
        end = space != std::u32string_view::npos ? space : std::max<std::size_t>(end, 1);
        std::size_t next = end;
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
    if (lineWidth >= room || quadding <= 0) return left;
    return left + (quadding == 1 ? (room - lineWidth) / 2 : room - lineWidth);
}

// The top and bottom of the ink of text (at size 1000): at least the
// font's ordinary line.
struct Ink {
    double top = 0;
    double bottom = 0;
    double Height() const { return top - bottom; }
};

Ink InkOf(const TextMeasure& font, std::u32string_view text) {
    Ink ink{static_cast<double>(font.Ascent()), static_cast<double>(font.Descent())};
    for (char32_t c : text) {
        if (c == U' ' || IsBreak(c)) continue;
        ink.top = std::max(ink.top, static_cast<double>(font.Top(c)));
        ink.bottom = std::min(ink.bottom, static_cast<double>(font.Bottom(c)));
    }
    return ink;
}

// The baseline of one line: the font's ordinary line centred in the box's
// height, moved as far as the ink of the text needs to stay inside the border.
double CentredBaseline(const FieldBox& box, const TextMeasure& font, const Ink& ink, double size) {
    const double ascent = font.Ascent() * size / 1000;
    const double descent = font.Descent() * size / 1000;
    double baseline = (box.height - (ascent - descent)) / 2 - descent;
    const double overTop = baseline + ink.top * size / 1000 - (box.height - Inset(box));
    if (overTop > 0) baseline -= overTop;
    const double underBottom = Inset(box) - (baseline + ink.bottom * size / 1000);
    if (underBottom > 0) baseline += underBottom;
    return baseline;
}

// The size at which one line fills the box's height.
double HeightFit(const FieldBox& box, const TextMeasure& font) {
    const double room = box.height - 2 * Inset(box) - 2;
    return std::max(kMinAutoSize, room / LineHeight(font));
}

// The size a text of one line is drawn at: from start (the size asked for,
// or for 0 the size that fills the height) down to the largest size at
// which it fits whole, but not below the smallest size; sets layout.cut when
// it does not fit even then.
void ChooseSize(const TextRequest& request, double start, double fits, bool empty, TextLayout& layout) {
    const double smallest = SmallestSize(request.fontSize);
    layout.fontSize = std::max(std::min(start, fits), std::min(start, smallest));
    layout.cut = !empty && fits < layout.fontSize * (1 - 1e-9);
}

// The largest size at which a length of `extent` thousandths fits `room`;
// unbounded for nothing to fit.
double Fits(double room, double extent) {
    return extent > 0 ? std::max(0.0, room) * 1000 / extent : 1e9;
}

// The part of a line starting at x that shows in the box: the characters
// that start past its right edge are left out.
std::u32string ShownPart(const TextMeasure& font, const std::u32string& line, double x, double size,
                         const FieldBox& box) {
    const double right = box.width - Inset(box);
    std::size_t count = 0;
    for (; count < line.size() && x < right; ++count) x += font.Advance(line[count]) * size / 1000;
    return line.substr(0, count);
}

TextLayout SingleLine(const FieldBox& box, const TextRequest& request, const TextMeasure& font) {
    TextLayout layout;
    const std::u32string line = JoinLines(request.text);
    const std::u32string_view shown = TrimEnd(line);
    const double width = TextWidth(font, shown);
    const Ink ink = InkOf(font, shown);
    const double start = request.fontSize > 0 ? request.fontSize : HeightFit(box, font);
    const double fits = std::min({start, Fits(box.width - 2 * (Inset(box) + kTextMargin), width),
                                  Fits(box.height - 2 * Inset(box), ink.Height())});
    ChooseSize(request, start, fits, shown.empty(), layout);
    const double size = layout.fontSize;
    const double x = AlignedX(box, width * size / 1000, request.quadding);
    layout.runs.push_back({x, CentredBaseline(box, font, ink, size), ShownPart(font, line, x, size, box)});
    return layout;
}

TextLayout Comb(const FieldBox& box, const TextRequest& request, const TextMeasure& font) {
    TextLayout layout;
    const std::u32string text = JoinLines(request.text);
    const int cells = std::max(request.combCells, 1);
    const double cell = box.width / cells;
    double widest = 0;
    for (char32_t c : text) widest = std::max(widest, font.Advance(c));
    const Ink ink = InkOf(font, text);
    // A size of 0: as large as the ink fits a cell, with half a point above
    // and below, as the form's own placeholders fill its cells.
    const double tallest = Fits(box.height - 2 * Inset(box) - 1, ink.Height());
    const double start =
        request.fontSize > 0 ? request.fontSize : std::max(kMinAutoSize, std::min(tallest, Fits(cell, widest)));
    const double fits = std::min({start, Fits(cell, widest), Fits(box.height - 2 * Inset(box), ink.Height())});
    ChooseSize(request, start, fits, text.empty(), layout);
    const double size = layout.fontSize;
    const int count = static_cast<int>(std::min<std::size_t>(text.size(), static_cast<std::size_t>(cells)));
    if (text.size() > static_cast<std::size_t>(cells)) layout.cut = true;
    int first = 0;
    if (request.quadding == 1) first = (cells - count) / 2;
    if (request.quadding == 2) first = cells - count;
    const double baseline = CentredBaseline(box, font, ink, size);
    for (int i = 0; i < count; ++i) {
        const char32_t c = text[static_cast<std::size_t>(i)];
        const double x = (first + i) * cell + (cell - font.Advance(c) * size / 1000) / 2;
        layout.runs.push_back({x, baseline, std::u32string(1, c)});
    }
    return layout;
}

// The height that lines of text with the given ink take at size.
double LinesHeight(const TextMeasure& font, std::size_t lines, const Ink& ink, double size) {
    if (lines == 0) return 0;
    return (static_cast<double>(lines - 1) * LineHeight(font) + ink.Height() / 1000) * size;
}

TextLayout MultiLine(const FieldBox& box, const TextRequest& request, const TextMeasure& font) {
    TextLayout layout;
    const double room = box.width - 2 * (Inset(box) + kTextMargin);
    const double height = box.height - 2 * Inset(box) - 2;
    const Ink ink = InkOf(font, request.text);
    const bool automatic = request.fontSize <= 0;
    const double smallest = SmallestSize(request.fontSize);
    // From the size asked for (up to 12 points for a size of 0) down, in
    // steps of half a point (for a size asked for, of a quarter point or 2 %,
    // whichever is more), to the largest size at which every line fits.
    double size = automatic ? kMaxAutoMultiLine : request.fontSize;
    std::vector<std::u32string> lines;
    while (true) {
        lines = WrapText(font, request.text, room * 1000 / size);
        if (size <= smallest || LinesHeight(font, lines.size(), ink, size) <= height) break;
        size = std::max(smallest, size - (automatic ? 0.5 : std::max(0.25, size * 0.02)));
    }
    layout.fontSize = size;
    layout.cut = LinesHeight(font, lines.size(), ink, size) > height && !TrimEnd(request.text).empty();
    // Whole lines only: a line whose ink would reach below the border is
    // not drawn, nor any after it.
    const double lineStep = LineHeight(font) * size;
    double y = box.height - Inset(box) - 1 - ink.top * size / 1000;
    for (std::size_t i = 0; i < lines.size(); ++i, y -= lineStep) {
        if (layout.cut && y + ink.bottom * size / 1000 < Inset(box) - 1e-6) {
            layout.hiddenLines = static_cast<int>(std::count_if(
                lines.begin() + static_cast<std::ptrdiff_t>(i), lines.end(),
                [](const std::u32string& line) { return !TrimEnd(line).empty(); }));
            break;
        }
        const double x = AlignedX(box, TextWidth(font, lines[i]) * size / 1000, request.quadding);
        layout.runs.push_back({x, y, std::move(lines[i])});
    }
    return layout;
}

}  // namespace

double SmallestSize(double fontSize) {
    if (fontSize <= 0) return kMinAutoSize;
    return std::min(fontSize, std::max(kMinAutoSize, 0.6 * fontSize));
}

double LineHeight(const TextMeasure& font) {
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
    const int visible = std::max(1, static_cast<int>((box.height - 2 * Inset(box)) / step));
    int top = std::clamp(request.topIndex, 0, std::max(0, count - 1));
    const auto chosen = std::find(request.chosen.begin(), request.chosen.end(), true);
    if (chosen != request.chosen.end()) {
        const int first = static_cast<int>(chosen - request.chosen.begin());
        if (first < top || first >= top + visible) top = first;
    }
    double lineTop = box.height - Inset(box);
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
