// Font data compiled into the program. The definitions are generated at
// build time by tools/font_tables.py from the packaged fonts (see
// fill/CMakeLists.txt), so the program reads no font file at run time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pdfform::fontdata {

// A character and a number that goes with it; tables are sorted by code.
struct CodeValue {
    char32_t code;
    std::uint16_t value;
};

// The embedded fonts: DejaVu Sans and DejaVu Sans Bold (and the Liberation
// faces below), each cut down to the characters Czech and other Central
// and Western European texts use. Widths
// and heights are in thousandths of the font size; glyph ids are those of the
// cut-down font.
struct SansMetrics {
    int ascent;       // of the font as a whole (its hhea table)
    int descent;
    int lineAscent;   // the highest and lowest ink of the plain letters and
    int lineDescent;  // digits (A-Z, a-z, 0-9): the font's ordinary line
    int capHeight;
    int bbox[4];
    int italicAngle;  // in degrees, counter-clockwise
    int flags;        // the font descriptor's /Flags
};
struct SansFace {
    const char* name;              // its BaseFont, with the subset prefix
    const char* resource;          // its name in resources and /DA ("PdfformSans")
    const unsigned char* program;  // the TrueType font file
    std::size_t programSize;
    const CodeValue* glyphs;       // character -> glyph id
    std::size_t glyphCount;
    const std::uint16_t* widths;   // glyph id -> width
    const std::int16_t* tops;      // glyph id -> top of its ink (0 without ink)
    const std::int16_t* bottoms;   // glyph id -> bottom of its ink
    std::size_t widthCount;        // of widths, tops and bottoms
    const char* widthArray;        // the font's /W array
    const char* toUnicode;         // its ToUnicode CMap: glyph id -> character
    SansMetrics metrics;
};
extern const SansFace kSansFace;
extern const SansFace kSansBoldFace;

// Liberation Sans, Serif and Mono, of the same widths as Helvetica, Times
// and Courier, cut down to the same characters: for texts that the form's
// standard font cannot draw. By family (sans, serif, mono) times four plus
// style (regular, bold, italic, bold italic): the order of kStandardFonts,
// so that a face's index is that of the standard font of its widths.
extern const SansFace kLiberationFaces[12];

// A character of a standard font: its width and the top and bottom of its ink.
struct CharMetrics {
    char32_t code;
    std::uint16_t width;
    std::int16_t top;
    std::int16_t bottom;
};

// The measures of a standard PDF font (Helvetica, Times, Courier) for the
// characters the embedded font keeps, where it has them.
struct StandardFont {
    const char* name;  // its BaseFont
    int ascent;        // the top and bottom of its ordinary line (as
    int descent;       // SansMetrics::lineAscent and lineDescent)
    const CharMetrics* chars;  // sorted by character
    std::size_t count;
};
extern const StandardFont kStandardFonts[];
extern const std::size_t kStandardFontCount;

// The base encodings of the standard fonts: byte -> character, 0 where the
// encoding has none. StandardEncoding is their built-in one.
extern const char32_t kStandardEncoding[256];
extern const char32_t kWinAnsiEncoding[256];
extern const char32_t kMacRomanEncoding[256];

// Glyph names (as /Differences names them) of the characters kept, sorted
// by name.
struct GlyphName {
    const char* name;
    char32_t code;
};
extern const GlyphName kGlyphNames[];
extern const std::size_t kGlyphNameCount;

}  // namespace pdfform::fontdata
