// Value encoding: XML escapes, "~" as a line break, code page 852 as UTF-8
// and U+FFFD for the control bytes XML cannot hold. Values of a UTF-8 data
// file pass unchanged. Names, styles and paths go through tables made from
// the same parts.

#include "convert/encoding.h"
#include "convert/xmldoc.h"
#include "text/cp852.h"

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

// The control bytes that an XML document cannot hold (all below 0x20 but
// TAB, LF and CR); they become U+FFFD, the replacement character.
constexpr bool IsForbiddenInXml(unsigned char byte) {
    return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
}
constexpr char32_t kReplacementCharacter = 0xFFFD;

// What one byte becomes: at most six bytes. Eight bytes in all, so that a
// replacement is copied in one move.
struct alignas(8) Replacement {
    char bytes[7];
    unsigned char length;
};

using Table = std::array<Replacement, 256>;

constexpr Replacement Literal(std::string_view text) {
    Replacement r{};
    for (std::size_t i = 0; i < text.size(); ++i) r.bytes[i] = text[i];
    r.length = static_cast<unsigned char>(text.size());
    return r;
}

constexpr Replacement Utf8(char32_t cp) {
    const Utf8Form form = ToUtf8(cp);
    Replacement r{};
    for (int i = 0; i < form.length; ++i) r.bytes[i] = form.bytes[i];
    r.length = form.length;
    return r;
}

constexpr Table Identity() {
    Table table{};
    for (int b = 0; b < 0x100; ++b) {
        table[b].bytes[0] = static_cast<char>(b);
        table[b].length = 1;
    }
    return table;
}

// The four characters that XML markup gives a meaning.
constexpr Table WithEscapes(Table table) {
    table['"'] = Literal("&quot;");
    table['&'] = Literal("&amp;");
    table['<'] = Literal("&lt;");
    table['>'] = Literal("&gt;");
    return table;
}

// Code page 852 as UTF-8, and U+FFFD for the control bytes XML cannot hold.
constexpr Table WithCharacters(Table table) {
    for (int b = 0; b < 0x100; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        if (IsForbiddenInXml(byte)) table[b] = Utf8(kReplacementCharacter);
        if (b >= 0x80) table[b] = Utf8(ValueCharacter(byte));
    }
    return table;
}

constexpr Table WithLineBreakMark(Table table) {
    table['~'] = Literal("\r\n");
    return table;
}

// Values; names, styles and the href (where "~" is a character, as in the
// short form C:\PROGRA~1 of a folder); paths as file names; UTF-8 text in
// an attribute.
constexpr Table kValueTable = WithLineBreakMark(WithEscapes(WithCharacters(Identity())));
constexpr Table kMarkupTable = WithEscapes(WithCharacters(Identity()));
constexpr Table kFileNameTable = WithCharacters(Identity());
constexpr Table kEscapeTable = WithEscapes(Identity());

// The longest replacement ("&quot;"), and the longest text that gets room
// for the worst case without being measured first.
constexpr std::size_t kLongestReplacement = 6;
constexpr std::size_t kShortText = 4096;

std::size_t EncodedLength(const Table& table, std::string_view text) {
    std::size_t length = 0;
    for (const char ch : text) length += table[static_cast<unsigned char>(ch)].length;
    return length;
}

// Each replacement is copied whole, eight bytes, and the end moves on by its
// length; the room past the end takes the spare bytes. Gives the new end.
inline char* EncodeByte(const Table& table, char* end, char ch) {
    const Replacement& r = table[static_cast<unsigned char>(ch)];
    std::memcpy(end, &r, sizeof r);
    return end + r.length;
}

inline char* EncodeInto(const Table& table, char* end, std::string_view text) {
    const char* in = text.data();
    const char* const stop = in + text.size();
    for (; stop - in >= 4; in += 4) {  // four at a time: less loop per byte
        end = EncodeByte(table, end, in[0]);
        end = EncodeByte(table, end, in[1]);
        end = EncodeByte(table, end, in[2]);
        end = EncodeByte(table, end, in[3]);
    }
    for (; in < stop; ++in) end = EncodeByte(table, end, *in);
    return end;
}

// The bytes that text's encoding may take: a short text gets the worst case
// at once; a long one is measured first, so that it takes no more memory
// than it needs. With the spare bytes of the last move.
std::size_t EncodedSizeBound(const Table& table, std::string_view text) {
    const std::size_t bound =
        text.size() <= kShortText ? text.size() * kLongestReplacement : EncodedLength(table, text);
    return bound + sizeof(Replacement);
}

// Encodes a text into a buffer that is kept from value to value: it grows
// and never shrinks, so that its bytes are not cleared again for every
// value. Gives the encoded bytes.
inline std::string_view EncodeIntoBuffer(const Table& table, std::string& buffer, std::string_view text) {
    const std::size_t need = EncodedSizeBound(table, text);
    if (buffer.size() < need) buffer.resize(need);
    const char* end = EncodeInto(table, buffer.data(), text);
    return {buffer.data(), static_cast<std::size_t>(end - buffer.data())};
}

void AppendWithTable(const Table& table, std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out.resize(start + EncodedSizeBound(table, text));
    const char* end = EncodeInto(table, out.data() + start, text);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

// The tables of the forms, in the order of TextForm.
constexpr const Table* kFormTables[] = {&kValueTable, &kMarkupTable, &kFileNameTable,
                                        &kEscapeTable};

const Table& TableOf(TextForm form) {
    return *kFormTables[static_cast<int>(form)];
}

// The bytes that a table leaves as they are.
constexpr std::array<bool, 256> Kept(const Table& table) {
    std::array<bool, 256> kept{};
    for (int b = 0; b < 0x100; ++b)
        kept[b] = table[b].length == 1 && table[b].bytes[0] == static_cast<char>(b);
    return kept;
}

constexpr std::array<bool, 256> kKept[] = {Kept(kValueTable), Kept(kMarkupTable),
                                           Kept(kFileNameTable), Kept(kEscapeTable)};

// Four bytes at a time: one test for the four.
bool KeptByTable(const std::array<bool, 256>& kept, std::string_view text) {
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const stop = in + text.size();
    for (; stop - in >= 4; in += 4)
        if (!(kept[in[0]] & kept[in[1]] & kept[in[2]] & kept[in[3]])) return false;
    for (; in < stop; ++in)
        if (!kept[*in]) return false;
    return true;
}

}  // namespace

void AppendEncoded(std::string& out, std::string_view text, BOOL utf8Input) {
    if (utf8Input)
        out.append(text);
    else
        AppendWithTable(kValueTable, out, text);
}

void AppendInForm(std::string& out, std::string_view text, TextForm form) {
    AppendWithTable(TableOf(form), out, text);
}

std::string_view EncodeIntoBuffer(std::string& buffer, std::string_view text, TextForm form) {
    return EncodeIntoBuffer(TableOf(form), buffer, text);
}

bool StaysAsItIs(std::string_view text, TextForm form) {
    return KeptByTable(kKept[static_cast<int>(form)], text);
}

CString CXmlDoc::EncodeValue(CString text) const {
    if (m_bUtf8Input) return text;
    std::string out;
    AppendEncoded(out, text.View(), m_bUtf8Input);
    return CString(std::move(out));
}

// m_strFieldValue becomes what EncodeValue gives for value (which may be
// m_strFieldValue itself).
void CXmlDoc::SetEncodedValue(std::string_view value) {
    if (m_bUtf8Input) {
        m_strFieldValue.Assign(value);
        return;
    }
    if (value.size() <= kShortText) {  // nearly every value
        m_strFieldValue.Assign(EncodeIntoBuffer(kValueTable, m_encodeBuffer, value));
        return;
    }
    m_valueBuffer.clear();
    AppendEncoded(m_valueBuffer, value, m_bUtf8Input);
    m_strFieldValue.Swap(m_valueBuffer);
}
