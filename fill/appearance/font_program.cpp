/*
 * Opens an embedded font program from a PDF stream with FreeType and answers glyph lookups, by
 * character map or by name, and unscaled glyph shapes in thousandths of the em. Open decodes the
 * stream through CappedBytes, and FromBytes returns a program only when the constructor produced a
 * face. The queries rely on that face being non-null. Glyph selects a character map on the shared
 * face, so each lookup changes the face's state.
 */
#include "fill/appearance/font_program.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include <qpdf/Pipeline.hh>

#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

namespace pdfform {

namespace {

// Collects a stream's decoded bytes up to a cap; past it, stops the
// decoding by throwing.
class CappedBytes : public Pipeline {
public:
    explicit CappedBytes(std::size_t cap) : Pipeline("font program", nullptr), cap_(cap) {}
    void write(unsigned char const* data, size_t length) override {
        // Written this way so size + length cannot overflow; size never passes cap, so the
        // subtraction cannot wrap.
        if (length > cap_ - bytes.size()) {
            // Set before throwing, so Open can still tell an oversized program apart from other
            // failures once the exception is caught.
            over = true;
            throw std::length_error("font program too large");
        }
        bytes.append(reinterpret_cast<const char*>(data), length);
    }
    void finish() override {}

    std::string bytes;
    bool over = false;

private:
    std::size_t cap_;
};

// In thousandths of the em.
int Thousandths(FT_Pos units, FT_UShort unitsPerEm) {
    // Rounds to the nearest: 1000 units of a 2048 em give 488.
    return static_cast<int>(std::lround(static_cast<double>(units) * 1000.0 / unitsPerEm));
}

}  // namespace

std::shared_ptr<FontProgram> FontProgram::Open(QPDFObjectHandle stream, Status& status, std::size_t maxSize) {
    status = Status::unreadable;
    if (!stream.isStream()) return nullptr;
    CappedBytes out(maxSize);
    bool done = false, filtered = false;
    try {
        // Needs both a completed pipe and an attempt at decoding, so bytes whose filters were not
        // applied never reach FreeType.
        done = stream.pipeStreamData(&out, &filtered, 0, qpdf_dl_generalized, true);
    } catch (const std::exception&) {
        done = false;
    }
    if (out.over) status = Status::tooLarge;
    if (!done || !filtered || out.over) return nullptr;
    std::shared_ptr<FontProgram> program = FromBytes(std::move(out.bytes));
    if (program) status = Status::read;
    return program;
}

std::shared_ptr<FontProgram> FontProgram::FromBytes(std::string bytes) {
    if (bytes.empty()) return nullptr;
    std::shared_ptr<FontProgram> program(new FontProgram(std::move(bytes)));
    return program->face_ ? program : nullptr;
}

FontProgram::FontProgram(std::string bytes) : bytes_(std::move(bytes)) {
    // Each program owns its FreeType library; on failure face_ stays null and FromBytes returns
    // null.
    if (FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        return;
    }
    const auto* data = reinterpret_cast<const FT_Byte*>(bytes_.data());
    // FreeType reads a memory face in place, so bytes_ must live as long as face_.
    if (FT_New_Memory_Face(library_, data, static_cast<FT_Long>(bytes_.size()), 0, &face_) != 0) face_ = nullptr;
    // Faces with an em under 16 units, no glyphs or no scalable outlines are dropped.
    if (face_ && (face_->units_per_EM < 16 || face_->num_glyphs <= 0 || !FT_IS_SCALABLE(face_))) {
        FT_Done_Face(face_);
        face_ = nullptr;
    }
}

FontProgram::~FontProgram() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

int FontProgram::MapIndex(CharacterMap map) const {
    // TrueType cmap platform and encoding ids: (3, 1) Windows Unicode, (3, 0) Windows Symbol, (1,
    // 0) Mac Roman.
    const auto [platform, encoding] = map == CharacterMap::windowsUnicode ? std::pair{3, 1}
                                      : map == CharacterMap::windowsSymbol ? std::pair{3, 0}
                                                                            : std::pair{1, 0};
    for (FT_Int i = 0; i < face_->num_charmaps; ++i) {
        const FT_CharMap charmap = face_->charmaps[i];
        if (charmap->platform_id == platform && charmap->encoding_id == encoding) return i;
    }
    return -1;
}

bool FontProgram::Has(CharacterMap map) const { return MapIndex(map) >= 0; }

unsigned FontProgram::Glyph(CharacterMap map, std::uint32_t code) const {
    const int index = MapIndex(map);
    // FT_Set_Charmap changes the face's selected map, so the map stays selected after this call.
    if (index < 0 || FT_Set_Charmap(face_, face_->charmaps[index]) != 0) return 0;
    const FT_UInt glyph = FT_Get_Char_Index(face_, code);
    // 0 means no glyph; ids past num_glyphs are treated the same.
    return glyph < static_cast<FT_UInt>(face_->num_glyphs) ? glyph : 0;
}

bool FontProgram::HasGlyphNames() const { return FT_HAS_GLYPH_NAMES(face_); }

unsigned FontProgram::NamedGlyph(const std::string& name) const {
    if (!HasGlyphNames() || name.empty() || name == ".notdef") return 0;
    const FT_UInt glyph = FT_Get_Name_Index(face_, name.c_str());
    return glyph < static_cast<FT_UInt>(face_->num_glyphs) ? glyph : 0;
}

bool FontProgram::Shape(unsigned glyph, GlyphShape& shape) const {
    if (glyph == 0 || glyph >= static_cast<unsigned>(face_->num_glyphs)) return false;
    // Font units without hinting, bitmaps or transform, so the measures are the design's own.
    constexpr FT_Int32 kUnscaled = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM;
    if (FT_Load_Glyph(face_, glyph, kUnscaled) != 0) return false;
    const FT_GlyphSlot slot = face_->glyph;
    const FT_UShort em = face_->units_per_EM;
    shape = {};
    // The advance is filled in before the format check, even for a glyph then refused.
    shape.advance = Thousandths(slot->metrics.horiAdvance, em);
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    FT_Outline& outline = slot->outline;
    if (outline.n_contours == 0 && outline.n_points == 0) return true;  // no ink, as a space
    if (outline.n_contours < 0 || outline.n_points <= 0 || FT_Outline_Check(&outline) != 0) return false;
    FT_BBox box{};
    if (FT_Outline_Get_BBox(&outline, &box) != 0) return false;
    // Ink is an area, inside the glyph's neighbourhood of the em square.
    const FT_Pos lowest = -static_cast<FT_Pos>(em), highest = 2 * static_cast<FT_Pos>(em);
    if (box.xMax <= box.xMin || box.yMax <= box.yMin) return false;
    // With an em of 1000, the box must stay within -1000 to 2000 on both axes.
    if (box.xMin < lowest || box.yMin < lowest || box.xMax > highest || box.yMax > highest) return false;
    shape.ink = true;
    shape.top = Thousandths(box.yMax, em);
    shape.bottom = Thousandths(box.yMin, em);
    return true;
}

}  // namespace pdfform
