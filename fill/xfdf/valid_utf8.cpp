/*
 * Checks UTF-8 sequences strictly and repairs text that is not UTF-8 by reading each stray byte as
 * a code page 852 character.
 */
#include "fill/xfdf/valid_utf8.h"

#include "text/cp852.h"

#include <cstdint>

namespace pdfform {

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view bytes) {
    if (bytes.empty()) return 0;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint32_t code = 0;
    std::uint32_t minimum = 0;
    // Lead bytes 0xC0 and 0xC1 can only begin overlong 2-byte forms, and those above 0xF4 only
    // code points past U+10FFFF, so they are refused at once.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the bytes is refused rather than read past.
    if (bytes.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (!IsContinuation(byte)) return 0;
        code = (code << 6) | (byte & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // minimum refuses overlong forms: "\xE0\x80\x80" gives the code 0, which is below 0x800.
    if (code < minimum || surrogate || code > 0x10FFFF) return 0;
    return length;
}

std::string MakeValidUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t length = Utf8SequenceLength(bytes.substr(i));
        if (length > 0) {
            out.append(bytes.substr(i, length));
            i += length;
        } else {
            // Each byte that begins no well-formed sequence becomes one code page 852 character,
            // so the byte is replaced rather than dropped and the output stays valid UTF-8.
            const Utf8Form form = ToUtf8(Cp852ToUnicode(static_cast<unsigned char>(bytes[i])));
            out.append(form.bytes, form.length);
            ++i;
        }
    }
    return out;
}

}  // namespace pdfform
