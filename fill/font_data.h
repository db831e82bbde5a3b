// Font data compiled into the program. The definitions are generated at
// build time by tools/font_tables.py from the packaged fonts (see
// view/CMakeLists.txt), so the program reads no font file at run time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pdfform::fontdata {

// A character and a number that goes with it; tables are sorted by code.
struct CodeValue {
    char32_t code;
    std::uint16_t value;
};

// The embedded font: DejaVu Sans cut down to the characters Czech and other
// Central and Western European texts use. Widths are in thousandths of the
// font size; glyph ids are those of the cut-down font.
struct SansMetrics {
    int ascent;
    int descent;
    int capHeight;
    int bbox[4];
};
extern const unsigned char kSansProgram[];  // the TrueType font file
extern const std::size_t kSansProgramSize;
extern const CodeValue kSansGlyphs[];  // character -> glyph id
extern const std::size_t kSansGlyphCount;
extern const std::uint16_t kSansWidths[];  // glyph id -> width
extern const std::size_t kSansWidthCount;
extern const char kSansWidthArray[];  // the font's /W array
extern const char kSansToUnicode[];   // its ToUnicode CMap: glyph id -> character
extern const SansMetrics kSansMetrics;

// The widths of a standard PDF font (Helvetica, Times, Courier) for the
// characters of the encodings it is drawn in here.
struct StandardFont {
    const char* name;  // its BaseFont
    int ascent;
    int descent;
    const CodeValue* widths;  // character -> width
    std::size_t count;
};
extern const StandardFont kStandardFonts[];
extern const std::size_t kStandardFontCount;

// The encodings a standard font is drawn in: character -> byte, for the
// Latin characters they have.
extern const CodeValue kWinAnsi[];
extern const std::size_t kWinAnsiCount;
extern const CodeValue kMacRoman[];
extern const std::size_t kMacRomanCount;

}  // namespace pdfform::fontdata
