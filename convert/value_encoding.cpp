// Value encoding: XML escapes, "~" as a line break, and code page 852 as
// UTF-8. Values of a UTF-8 data file pass unchanged.

#include "convert/encoding.h"
#include "convert/xmldoc.h"

#include <array>
#include <cstring>
#include <string_view>

namespace {

// The character of each byte from 0x80 up, as code page 852 assigns it,
// with two deliberate exceptions that the forms rely on: 0xC4 is the em dash
// (U+2014), not a box-drawing line, and 0xF0 is U+0096, not the soft hyphen.
// clang-format off
constexpr std::array<char32_t, 128> kUpperHalf = {
    // 0x80
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7,
    0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE, 0x0179, 0x00C4, 0x0106,
    // 0x90
    0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A,
    0x015B, 0x00D6, 0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D,
    // 0xA0
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D, 0x017E,
    0x0118, 0x0119, 0x00AC, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB,
    // 0xB0
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x011A,
    0x015E, 0x2563, 0x2551, 0x2557, 0x255D, 0x017B, 0x017C, 0x2510,
    // 0xC0
    0x2514, 0x2534, 0x252C, 0x251C, 0x2014, 0x253C, 0x0102, 0x0103,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    // 0xD0
    0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE,
    0x011B, 0x2518, 0x250C, 0x2588, 0x2584, 0x0162, 0x016E, 0x2580,
    // 0xE0
    0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4,
    // 0xF0
    0x0096, 0x02DD, 0x02DB, 0x02C7, 0x02D8, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x02D9, 0x0171, 0x0158, 0x0159, 0x25A0, 0x00A0,
};
// clang-format on

// What one byte becomes: at most six bytes.
struct Replacement {
    char bytes[6];
    unsigned char length;
};

constexpr Replacement Literal(std::string_view text) {
    Replacement r{};
    for (std::size_t i = 0; i < text.size(); ++i) r.bytes[i] = text[i];
    r.length = static_cast<unsigned char>(text.size());
    return r;
}

constexpr Replacement Utf8(char32_t cp) {
    Replacement r{};
    if (cp < 0x800) {
        r.bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
        r.bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
        r.length = 2;
    } else {
        r.bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
        r.bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        r.bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
        r.length = 3;
    }
    return r;
}

constexpr std::array<Replacement, 256> MakeTable() {
    std::array<Replacement, 256> table{};
    for (int b = 0; b < 0x80; ++b) {
        table[b].bytes[0] = static_cast<char>(b);
        table[b].length = 1;
    }
    table['"'] = Literal("&quot;");
    table['&'] = Literal("&amp;");
    table['<'] = Literal("&lt;");
    table['>'] = Literal("&gt;");
    table['~'] = Literal("\r\n");
    for (int b = 0x80; b < 0x100; ++b) table[b] = Utf8(kUpperHalf[b - 0x80]);
    return table;
}

constexpr std::array<Replacement, 256> kTable = MakeTable();

}  // namespace

void AppendEncoded(std::string& out, std::string_view text, BOOL utf8Input) {
    if (utf8Input) {
        out.append(text);
        return;
    }
    std::size_t length = 0;
    for (const char ch : text) length += kTable[static_cast<unsigned char>(ch)].length;
    // Each replacement is copied whole, a fixed number of bytes, and the end
    // moves on by its length; the room past the end takes the spare bytes.
    const std::size_t start = out.size();
    out.resize(start + length + sizeof(Replacement::bytes));
    char* end = out.data() + start;
    for (const char ch : text) {
        const Replacement& r = kTable[static_cast<unsigned char>(ch)];
        std::memcpy(end, r.bytes, sizeof r.bytes);
        end += r.length;
    }
    out.resize(start + length);
}

CString CXmlDoc::EncodeValue(CString text) const {
    if (m_bUtf8Input) return text;
    std::string out;
    AppendEncoded(out, text.View(), m_bUtf8Input);
    return CString(std::move(out));
}
