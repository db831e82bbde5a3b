/*
 * Turns UTF-16 bytes into UTF-8 a piece at a time and offers the result as a file. Utf16Decoder
 * keeps a pending first byte and a pending high surrogate between calls, so units and pairs split
 * across pieces still decode. CUtf16File holds decoded bytes in a buffer: Read hands them out and,
 * once the buffer is used up, reads the next source piece, calling Finish when the source gives
 * nothing.
 */
#include "convert/utf16_input.h"

#include "text/cp852.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char16_t kReplacement = 0xFFFD;
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Below U+10000 ToUtf8 gives the bytes; above it, the four-byte form, e.g. U+1F600 gives F0 9F 98
// 80.
void AppendUtf8(char32_t cp, std::string& out) {
    if (cp < 0x10000) {
        const Utf8Form form = ToUtf8(cp);
        out.append(form.bytes, form.length);
        return;
    }
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
}

}  // namespace

Utf16Order Utf16OrderOf(std::string_view start) {
    if (start.starts_with("\xFF\xFE")) return Utf16Order::littleEndian;
    if (start.starts_with("\xFE\xFF")) return Utf16Order::bigEndian;
    return Utf16Order::none;
}

void Utf16Decoder::Decode(std::string_view bytes, std::string& out) {
    for (const char ch : bytes) {
        const unsigned byte = static_cast<unsigned char>(ch);
        // The first byte of a unit waits here, possibly until the next piece.
        if (m_oddByte < 0) {
            m_oddByte = static_cast<int>(byte);
            continue;
        }
        const unsigned first = static_cast<unsigned>(m_oddByte);
        m_oddByte = -1;
        // Little-endian puts the second byte high: 41 00 gives U+0041.
        TakeUnit(static_cast<char16_t>(m_bigEndian ? (first << 8) | byte : (byte << 8) | first), out);
    }
}

void Utf16Decoder::TakeUnit(char16_t unit, std::string& out) {
    if (m_highSurrogate != 0) {
        const char16_t high = m_highSurrogate;
        m_highSurrogate = 0;
        if (IsLowSurrogate(unit)) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
            AppendUtf8(0x10000 + ((char32_t{high} - 0xD800) << 10) + (unit - 0xDC00), out);
            return;
        }
        // A high surrogate without its low half gives U+FFFD, and the current unit is then taken
        // on its own.
        AppendUtf8(kReplacement, out);
    }
    if (IsHighSurrogate(unit))
        m_highSurrogate = unit;
    else
        AppendUtf8(IsLowSurrogate(unit) ? kReplacement : unit, out);
}

void Utf16Decoder::Finish(std::string& out) {
    // A high surrogate left without its pair and an odd last byte are two
    // faults: each gives its own U+FFFD.
    if (m_highSurrogate != 0) AppendUtf8(kReplacement, out);
    if (m_oddByte >= 0) AppendUtf8(kReplacement, out);
    m_highSurrogate = 0;
    m_oddByte = -1;
}

CUtf16File::CUtf16File(CArchive& source, Utf16Order order)
    : m_source(source), m_decoder(order), m_decoded(kUtf8ByteOrderMark) {
    m_strFileName = source.GetFile()->GetFilePath();
}

unsigned CUtf16File::Read(void* buffer, unsigned count) {
    // Loops because a one-byte piece decodes to nothing; once ended, Read gives 0.
    while (m_readPos == m_decoded.size() && !m_ended) {
        char piece[CArchive::kBufferSize];
        const unsigned got = m_source.Read(piece, sizeof piece);
        m_decoded.clear();
        m_readPos = 0;
        if (got == 0) {
            m_decoder.Finish(m_decoded);
            m_ended = true;
        } else {
            m_decoder.Decode(std::string_view(piece, got), m_decoded);
        }
    }
    const std::size_t n = std::min<std::size_t>(count, m_decoded.size() - m_readPos);
    if (n > 0) std::memcpy(buffer, m_decoded.data() + m_readPos, n);
    m_readPos += n;
    return static_cast<unsigned>(n);
}
