// Reading a TrueType font program (a form's /FontFile2) as far as the
// drawing needs it: which glyph a character map gives a code, whether that
// glyph has an outline, and where its ink lies. Every offset and length is
// checked against the program's bytes; a damaged or cut program reads as one
// without the tables that do not fit, so that it draws nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pdfform {

// The character maps a simple TrueType font is drawn through.
enum class CharacterMap {
    windowsUnicode,  // platform 3, encoding 1: by Unicode
    windowsSymbol,   // platform 3, encoding 0: by code, as 0xF000 + code
    macRoman,        // platform 1, encoding 0: by Mac Roman code
};

class TrueTypeProgram {
public:
    // Reads the table directory, head, maxp, loca, glyf and the character
    // maps of formats 0, 4 and 6. Never throws.
    explicit TrueTypeProgram(std::string bytes);

    bool Has(CharacterMap map) const;
    // The glyph the map gives code; 0 when it gives none.
    std::uint16_t Glyph(CharacterMap map, std::uint32_t code) const;

    // Does the program hold an outline for glyph (an empty one is no glyph)?
    bool HasOutline(std::uint16_t glyph) const;

    // The top and bottom of glyph's outline in thousandths of the em; false
    // when it has none.
    bool Ink(std::uint16_t glyph, int& top, int& bottom) const;

private:
    struct Span {
        std::size_t offset = 0;
        std::size_t length = 0;  // 0: absent
    };
    Span Table(std::string_view tag) const;
    void ReadCharacterMaps();
    Span GlyphData(std::uint16_t glyph) const;
    std::uint16_t Format0(Span table, std::uint32_t code) const;
    std::uint16_t Format4(Span table, std::uint32_t code) const;
    std::uint16_t Format6(Span table, std::uint32_t code) const;
    bool U16(Span within, std::size_t at, std::uint16_t& value) const;
    bool U32(Span within, std::size_t at, std::uint32_t& value) const;

    std::string data_;
    Span maps_[3];
    Span loca_, glyf_;
    std::uint16_t glyphCount_ = 0;
    std::uint16_t unitsPerEm_ = 0;
    bool longOffsets_ = false;
};

}  // namespace pdfform
