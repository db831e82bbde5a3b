/*
 * Converts between UTF-8 bytes and code points, using Utf8SequenceLength to find each well-formed
 * sequence while decoding.
 */
#include "fill/xfdf/utf8_text.h"

#include "fill/xfdf/valid_utf8.h"

namespace pdfform {

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = Utf8SequenceLength(text.substr(at));
        if (length == 0) {
            out += U'\uFFFD';
            // Only one byte is skipped, so a broken sequence gives one U+FFFD per byte until a
            // sequence starts again: "\xE2\x82" gives two.
            ++at;
            continue;
        }
        const auto lead = static_cast<unsigned char>(text[at]);
        // The lead byte keeps its low 7 - length bits: for a 3-byte sequence the mask is 0xFF >> 4
        // = 0x0F.
        char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
        for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        out += code;
        at += length;
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        // The branches follow UTF-8's 1- to 4-byte ranges: U+00E9 gives 0xC0|3 = 0xC3 and then
        // 0x80|0x29 = 0xA9.
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace pdfform
