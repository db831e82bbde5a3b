// Value encoding: XML escapes, "~" as a line break, and code page 852 as
// UTF-8. Values of a UTF-8 data file pass unchanged.

#include "convert/cp852.h"
#include "convert/encoding.h"
#include "convert/xmldoc.h"

#include <array>
#include <cstring>
#include <string_view>

namespace {

// What a byte from 0x80 up becomes: the UTF-8 of its code page 852
// character, with two deliberate exceptions that the forms rely on: 0xC4 is
// the em dash (U+2014), not a box-drawing line, and 0xF0 is U+0096, not the
// soft hyphen.
constexpr char32_t ValueCharacter(unsigned char byte) {
    if (byte == 0xC4) return 0x2014;
    if (byte == 0xF0) return 0x0096;
    return Cp852ToUnicode(byte);
}

// What one byte becomes: at most six bytes. Eight bytes in all, so that a
// replacement is copied in one move.
struct alignas(8) Replacement {
    char bytes[7];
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
    for (int b = 0x80; b < 0x100; ++b)
        table[b] = Utf8(ValueCharacter(static_cast<unsigned char>(b)));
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
    if (length == text.size()) {  // only bytes that stand for themselves
        out.append(text);
        return;
    }
    // Each replacement is copied whole, a fixed number of bytes, and the end
    // moves on by its length; the room past the end takes the spare bytes.
    const std::size_t start = out.size();
    out.resize(start + length + sizeof(Replacement));
    char* end = out.data() + start;
    for (const char ch : text) {
        const Replacement& r = kTable[static_cast<unsigned char>(ch)];
        std::memcpy(end, &r, sizeof r);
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

// EncodeValue for m_strFieldValue in place.
void CXmlDoc::EncodeFieldValue() {
    if (m_bUtf8Input) return;
    m_strScratch.clear();
    AppendEncoded(m_strScratch, m_strFieldValue.View(), m_bUtf8Input);
    m_strFieldValue.Swap(m_strScratch);
}
