// Laying out the text of a field's appearance: the font size, where each
// line goes, and where list box items are highlighted. Pure: the font is
// seen only through its measures.
#pragma once

#include <string>
#include <vector>

namespace pdfform {

// A font's measures, in thousandths of the font size.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual double Advance(char32_t c) const = 0;
    // The font's ordinary line: the ink of its plain letters and digits.
    virtual int Ascent() const = 0;   // above the baseline
    virtual int Descent() const = 0;  // below it: negative
    // The top and bottom of the ink of c (accents, descenders), where the
    // font knows them.
    virtual int Top(char32_t) const { return Ascent(); }
    virtual int Bottom(char32_t) const { return Descent(); }
};

// The box an appearance is drawn in: from (0, 0) to (width, height), with a
// border of the given width drawn along its edge (0: none drawn).
struct FieldBox {
    double width = 0;
    double height = 0;
    double border = 1;
};

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// A piece of text and the start of its baseline.
struct PlacedText {
    double x = 0, y = 0;
    std::u32string text;
    bool operator==(const PlacedText&) const = default;
};

struct TextLayout {
    double fontSize = 0;
    Rect clip;                      // what may be drawn on: inside the border
    std::vector<Rect> highlights;   // behind the chosen items of a list box
    std::vector<PlacedText> runs;
    bool cut = false;               // the text does not show whole, even at the smallest size
    int hiddenLines = 0;            // of several lines: the lines of text not drawn, when cut
};

enum class TextMode {
    singleLine,  // one line, centred in the height; line breaks are shown as spaces
    multiLine,   // lines from the top, wrapped at the box's width and at line breaks
    comb,        // one character in each of combCells equal cells; a size of 0 fills a cell's
                 // height (half a point from its top and bottom) or width, whichever is less
};

// Text is drawn at the size asked for where it fits the box whole (the ink
// of every character, accents and descenders included, inside the border;
// each line between the margins). Where it does not, the size shrinks until
// it does, down to the smallest size: 60 % of the size asked for, never under
// 4 points (4 points for a size of 0). Text that does not fit even then is
// drawn at that size, clipped, and the layout says it is cut: of several
// lines, whole lines only (those that would reach below the border are left
// out and counted); of one line, the characters that start past the box's
// right edge are left out. Alignment is kept whenever the text fits.
struct TextRequest {
    TextMode mode = TextMode::singleLine;
    std::u32string text;
    double fontSize = 0;  // 0: as large as fits
    int quadding = 0;     // 0 left, 1 centred, 2 right
    int combCells = 0;
};

// The smallest size that text asked for at fontSize is drawn at.
double SmallestSize(double fontSize);

struct ListRequest {
    std::vector<std::u32string> items;
    std::vector<bool> chosen;  // for each item
    int topIndex = 0;          // the first item shown, unless a chosen one would then be hidden
    double fontSize = 0;       // 0: 12
    int quadding = 0;
};

// The line height of the font, as a multiple of its size.
double LineHeight(const TextMeasure& font);

// The width of text at size 1000 (the sum of its advances).
double TextWidth(const TextMeasure& font, std::u32string_view text);

// The lines text breaks into at maxWidth (in thousandths of the font size, as
// TextWidth): at line breaks ("\n", "\r\n", "\r"), and else at the last
// space that fits and where Czech typesetting allows a break (not between
// the digit groups of a number, before "Kč" or "%", or after a one-letter
// preposition or conjunction), failing that at the last space that fits,
// or, for a word longer than the line, inside the word. Spaces where a line
// is broken are dropped; no-break spaces never break.
std::vector<std::u32string> WrapText(const TextMeasure& font, std::u32string_view text, double maxWidth);

TextLayout LayOutText(const FieldBox& box, const TextRequest& request, const TextMeasure& font);
TextLayout LayOutList(const FieldBox& box, const ListRequest& request, const TextMeasure& font);

}  // namespace pdfform
