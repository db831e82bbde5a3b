/*
 * Reads a TrueType program's bytes in place. The constructor checks the version, reads head and
 * maxp, finds loca and glyf through the table directory, and then picks one subtable for each
 * supported character map. Glyph dispatches on the chosen subtable's format to Format0, Format4 or
 * Format6, and drops any id at or past the glyph count. Ink finds a glyph's bytes through loca and
 * scales its box to thousandths of the em. When the header cannot be read, unitsPerEm_ and
 * glyphCount_ stay zero, so no glyph is ever found or loaded.
 */
#include "fill/appearance/truetype_program.h"

#include <cmath>
#include <utility>

namespace pdfform {

namespace {

// Each directory record is 16 bytes: a 4-byte tag, then a checksum, an offset and a length.
// Records start after the 12-byte header, so record i's offset sits at 12 + 16i + 8.
constexpr std::size_t kDirectoryEntry = 16;
constexpr std::size_t kDirectoryStart = 12;

// The index into maps_ follows the enum order: windowsUnicode 0, windowsSymbol 1, macRoman 2.
// maps_ has exactly three slots to match.
int MapIndex(CharacterMap map) { return static_cast<int>(map); }

}  // namespace

TrueTypeProgram::TrueTypeProgram(std::string bytes) : data_(std::move(bytes)) {
    const Span whole{0, data_.size()};
    std::uint32_t version = 0;
    // Any other version, or fewer than four bytes, leaves every table absent and both counts zero,
    // so no code maps to a glyph.
    if (!U32(whole, 0, version) || (version != 0x00010000 && version != 0x74727565)) return;  // 1.0 or "true"
    const Span head = Table("head");
    const Span maxp = Table("maxp");
    std::uint16_t locFormat = 0;
    // head holds unitsPerEm at byte 18 and indexToLocFormat at byte 50, and maxp holds numGlyphs
    // at byte 4. A missing table is an empty Span, so these reads fail.
    if (!U16(head, 18, unitsPerEm_) || !U16(head, 50, locFormat) || !U16(maxp, 4, glyphCount_)) {
        unitsPerEm_ = glyphCount_ = 0;
        return;
    }
    // A units-per-em value outside this range would make the scaling in Ink meaningless, and a
    // zero would divide by zero. Only loca formats 0 (short) and 1 (long) are known.
    if (unitsPerEm_ < 16 || unitsPerEm_ > 16384 || locFormat > 1) {
        unitsPerEm_ = glyphCount_ = 0;
        return;
    }
    longOffsets_ = locFormat == 1;
    loca_ = Table("loca");
    glyf_ = Table("glyf");
    ReadCharacterMaps();
}

// Testing length < 2 first and then at > length - 2 keeps both sides from wrapping. For a 10-byte
// span, at 8 is the last read allowed. Values are big-endian.
bool TrueTypeProgram::U16(Span within, std::size_t at, std::uint16_t& value) const {
    if (within.length < 2 || at > within.length - 2) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(data_.data()) + within.offset + at;
    value = static_cast<std::uint16_t>((p[0] << 8) | p[1]);
    return true;
}

bool TrueTypeProgram::U32(Span within, std::size_t at, std::uint32_t& value) const {
    std::uint16_t high = 0, low = 0;
    if (!U16(within, at, high) || !U16(within, at + 2, low)) return false;
    value = (static_cast<std::uint32_t>(high) << 16) | low;
    return true;
}

// The table of that tag, when the directory names one that lies inside the program.
TrueTypeProgram::Span TrueTypeProgram::Table(std::string_view tag) const {
    const Span whole{0, data_.size()};
    std::uint16_t count = 0;
    // numTables sits at byte 4 of the offset table.
    if (!U16(whole, 4, count)) return {};
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = kDirectoryStart + i * kDirectoryEntry;
        std::uint32_t offset = 0, length = 0;
        // A record cut off by the end of the bytes ends the search, since every later record lies
        // further on.
        if (!U32(whole, entry + 8, offset) || !U32(whole, entry + 12, length)) return {};
        if (std::string_view(data_).substr(entry, 4) != tag) continue;
        // Only the first record with the tag counts, and its table must fit. Offset 100 with
        // length 50 needs at least 150 bytes. Comparing length with size - offset avoids wrapping
        // a sum.
        if (offset > data_.size() || length > data_.size() - offset) return {};
        return {offset, length};
    }
    return {};
}

void TrueTypeProgram::ReadCharacterMaps() {
    const Span cmap = Table("cmap");
    std::uint16_t count = 0;
    // The cmap header is a version and then numTables. The 8-byte encoding records (platform,
    // encoding, 32-bit offset) start at byte 4.
    if (!U16(cmap, 2, count)) return;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint16_t platform = 0, encoding = 0, format = 0, length = 0;
        std::uint32_t offset = 0;
        const std::size_t record = 4 + i * 8;
        if (!U16(cmap, record, platform) || !U16(cmap, record + 2, encoding) || !U32(cmap, record + 4, offset)) return;
        int index = -1;
        if (platform == 3 && encoding == 1) index = MapIndex(CharacterMap::windowsUnicode);
        if (platform == 3 && encoding == 0) index = MapIndex(CharacterMap::windowsSymbol);
        if (platform == 1 && encoding == 0) index = MapIndex(CharacterMap::macRoman);
        // The first usable subtable for each map is kept, and later records for the same platform
        // and encoding are ignored.
        if (index < 0 || maps_[index].length > 0) continue;
        // Formats 0, 4 and 6 all begin with the format and then a 16-bit length. The offset counts
        // from the start of cmap.
        if (!U16(cmap, offset, format) || !U16(cmap, offset + 2, length)) continue;
        if (format != 0 && format != 4 && format != 6) continue;
        if (length > cmap.length - offset) continue;  // offset + 2 lies inside, so this does not wrap
        // The stored Span is absolute within data_ and bounded by the subtable's own length.
        maps_[index] = {cmap.offset + offset, length};
    }
}

bool TrueTypeProgram::Has(CharacterMap map) const { return maps_[MapIndex(map)].length > 0; }

std::uint16_t TrueTypeProgram::Glyph(CharacterMap map, std::uint32_t code) const {
    const Span table = maps_[MapIndex(map)];
    std::uint16_t format = 0;
    // An absent map has length 0, so this read fails and the code maps to glyph 0.
    if (!U16(table, 0, format)) return 0;
    std::uint16_t glyph = 0;
    if (format == 0) glyph = Format0(table, code);
    if (format == 4) glyph = Format4(table, code);
    if (format == 6) glyph = Format6(table, code);
    // An id at or past maxp's count would index loca out of range, so it becomes 0.
    return glyph < glyphCount_ ? glyph : 0;
}

std::uint16_t TrueTypeProgram::Format0(Span table, std::uint32_t code) const {
    // Format 0 is a 256-entry byte array after a 6-byte header.
    if (code > 255 || table.length < 6 + 256) return 0;
    return static_cast<unsigned char>(data_[table.offset + 6 + code]);
}

std::uint16_t TrueTypeProgram::Format6(Span table, std::uint32_t code) const {
    std::uint16_t first = 0, count = 0, glyph = 0;
    if (!U16(table, 6, first) || !U16(table, 8, count)) return 0;
    // Format 6 covers count codes starting at first. With first 32 and count 95, codes 32 to 126
    // map through entries 0 to 94. The subtraction runs only once code >= first.
    if (code < first || code - first >= count) return 0;
    return U16(table, 10 + 2 * static_cast<std::size_t>(code - first), glyph) ? glyph : 0;
}

// Segments of codes, each with a delta or an offset into the glyph ids.
std::uint16_t TrueTypeProgram::Format4(Span table, std::uint32_t code) const {
    std::uint16_t doubledSegments = 0;
    // segCountX2 sits at byte 6. From byte 14 come the end codes, a 2-byte pad, the start codes,
    // the deltas and the range offsets, each array 2 × segments bytes long.
    if (code > 0xFFFF || !U16(table, 6, doubledSegments)) return 0;
    const std::size_t segments = doubledSegments / 2;
    const std::size_t ends = 14, starts = ends + 2 * segments + 2;
    const std::size_t deltas = starts + 2 * segments, rangeOffsets = deltas + 2 * segments;
    for (std::size_t i = 0; i < segments; ++i) {
        std::uint16_t end = 0, start = 0, delta = 0, rangeOffset = 0;
        if (!U16(table, ends + 2 * i, end)) return 0;
        // Segments are sorted by end code, so the first one whose end reaches code is the only one
        // that can hold it. If its start lies above code, the code is unmapped.
        if (end < code) continue;
        if (!U16(table, starts + 2 * i, start) || !U16(table, deltas + 2 * i, delta) ||
            !U16(table, rangeOffsets + 2 * i, rangeOffset) || start > code)
            return 0;
        // Deltas add modulo 65536. For example, code 0x41 with delta 0xFFE3 gives glyph 0x24.
        if (rangeOffset == 0) return static_cast<std::uint16_t>(code + delta);
        std::uint16_t glyph = 0;
        // A range offset counts bytes from its own slot in the range-offset array. The id
        // therefore lies at that slot, plus rangeOffset, plus twice (code - start), all inside the
        // subtable.
        const std::size_t at = rangeOffsets + 2 * i + rangeOffset + 2 * static_cast<std::size_t>(code - start);
        // A zero entry means no glyph, and the delta is not added to it.
        if (!U16(table, at, glyph) || glyph == 0) return 0;
        return static_cast<std::uint16_t>(glyph + delta);
    }
    return 0;
}

TrueTypeProgram::Span TrueTypeProgram::GlyphData(std::uint16_t glyph) const {
    if (glyph >= glyphCount_) return {};
    std::uint32_t begin = 0, end = 0;
    if (longOffsets_) {
        // loca has one entry per glyph plus one, and glyph i's bytes run from entry i to entry i +
        // 1. Short entries are stored halved, so 0x40 means byte 128.
        if (!U32(loca_, 4 * std::size_t{glyph}, begin) || !U32(loca_, 4 * std::size_t{glyph} + 4, end)) return {};
    } else {
        std::uint16_t b = 0, e = 0;
        if (!U16(loca_, 2 * std::size_t{glyph}, b) || !U16(loca_, 2 * std::size_t{glyph} + 2, e)) return {};
        begin = 2 * std::uint32_t{b};
        end = 2 * std::uint32_t{e};
    }
    // When begin equals end, the glyph has no outline (a space, for instance); it yields an empty
    // Span and so no ink.
    if (begin >= end || end > glyf_.length) return {};
    return {glyf_.offset + begin, end - begin};
}

bool TrueTypeProgram::HasOutline(std::uint16_t glyph) const {
    int top = 0, bottom = 0;
    return Ink(glyph, top, bottom);
}

// A glyph's data begins with its number of contours and its box: xMin,
// yMin, xMax, yMax.
bool TrueTypeProgram::Ink(std::uint16_t glyph, int& top, int& bottom) const {
    const Span data = GlyphData(glyph);
    std::uint16_t contours = 0, yMin = 0, yMax = 0;
    // Fewer than 10 bytes cannot hold the contour count and the box. yMin is at byte 4 and yMax at
    // byte 8, both signed 16-bit.
    if (data.length < 10 || !U16(data, 0, contours) || !U16(data, 4, yMin) || !U16(data, 8, yMax)) return false;
    const auto low = static_cast<std::int16_t>(yMin), high = static_cast<std::int16_t>(yMax);
    // Any nonzero count passes, including the negative count of a composite glyph, whose box is
    // read the same way.
    if (contours == 0 || low > high) return false;
    // With 2048 units per em, a yMax of 1434 becomes round(700.2) = 700.
    top = static_cast<int>(std::lround(high * 1000.0 / unitsPerEm_));
    bottom = static_cast<int>(std::lround(low * 1000.0 / unitsPerEm_));
    return true;
}

}  // namespace pdfform
