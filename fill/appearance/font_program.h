// A font program that a form embeds (/FontFile, /FontFile2, /FontFile3:
// TrueType, Type 1, CFF, OpenType), decoded with a cap on its size and read
// by FreeType. A glyph counts only when FreeType loads its whole outline
// (the parts of a composite glyph included) and that outline draws ink in
// a sane place; a glyph cut short, or one whose parts are missing, does not.
#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace pdfform {

// The character maps a simple TrueType font is drawn through.
enum class CharacterMap {
    windowsUnicode,  // platform 3, encoding 1: by Unicode
    windowsSymbol,   // platform 3, encoding 0: by code, as 0xF000 + code
    macRoman,        // platform 1, encoding 0: by Mac Roman code
};

// What one glyph draws, in thousandths of the em.
struct GlyphShape {
    int advance = 0;
    int top = 0;
    int bottom = 0;
    bool ink = false;  // an outline with ink (a space has none)
};

class FontProgram {
public:
    enum class Status { read, tooLarge, unreadable };

    // Larger decoded programs are not used: decoding stops there.
    static constexpr std::size_t kMaxSize = std::size_t{32} << 20;

    // Decodes stream (at most maxSize bytes) and opens it; null with the
    // reason when it cannot be used. Never throws for bad data.
    static std::shared_ptr<FontProgram> Open(QPDFObjectHandle stream, Status& status,
                                             std::size_t maxSize = kMaxSize);
    // The same for bytes already at hand.
    static std::shared_ptr<FontProgram> FromBytes(std::string bytes);

    FontProgram(const FontProgram&) = delete;
    FontProgram& operator=(const FontProgram&) = delete;
    ~FontProgram();

    // The decoded program's size in bytes.
    std::size_t Size() const { return bytes_.size(); }

    bool Has(CharacterMap map) const;
    // The glyph the map gives code; 0 when it gives none.
    unsigned Glyph(CharacterMap map, std::uint32_t code) const;
    bool HasGlyphNames() const;
    // The glyph of that PostScript name; 0 when the program has none.
    unsigned NamedGlyph(const std::string& name) const;

    // Loads glyph; false when FreeType cannot load it whole, or its outline
    // is broken or lies far outside the em.
    bool Shape(unsigned glyph, GlyphShape& shape) const;

private:
    explicit FontProgram(std::string bytes);
    int MapIndex(CharacterMap map) const;

    std::string bytes_;  // FreeType reads them in place
    FT_LibraryRec_* library_ = nullptr;
    FT_FaceRec_* face_ = nullptr;
};

}  // namespace pdfform
