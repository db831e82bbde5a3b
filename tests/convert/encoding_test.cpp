// Value encoding: every byte value against a table written out here, the
// XML escapes, "~" as CR LF, U+FFFD for the control bytes XML cannot hold,
// and the unchanged bytes of UTF-8 mode; the forms for names, styles and
// paths.
#include "convert/encoding.h"
#include "convert_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace std::string_literals;
using namespace testsupport;

// The character of each byte 0x80..0xFF, as code page 852 assigns it, with
// two deliberate exceptions: 0xC4 gives U+2014 (em dash, not U+2500) and
// 0xF0 gives U+0096 (not the soft hyphen U+00AD).
constexpr unsigned kUpperHalf[128] = {
    // 0x80
    0x00C7,
    0x00FC,
    0x00E9,
    0x00E2,
    0x00E4,
    0x016F,
    0x0107,
    0x00E7,
    0x0142,
    0x00EB,
    0x0150,
    0x0151,
    0x00EE,
    0x0179,
    0x00C4,
    0x0106,
    // 0x90
    0x00C9,
    0x0139,
    0x013A,
    0x00F4,
    0x00F6,
    0x013D,
    0x013E,
    0x015A,
    0x015B,
    0x00D6,
    0x00DC,
    0x0164,
    0x0165,
    0x0141,
    0x00D7,
    0x010D,
    // 0xA0
    0x00E1,
    0x00ED,
    0x00F3,
    0x00FA,
    0x0104,
    0x0105,
    0x017D,
    0x017E,
    0x0118,
    0x0119,
    0x00AC,
    0x017A,
    0x010C,
    0x015F,
    0x00AB,
    0x00BB,
    // 0xB0
    0x2591,
    0x2592,
    0x2593,
    0x2502,
    0x2524,
    0x00C1,
    0x00C2,
    0x011A,
    0x015E,
    0x2563,
    0x2551,
    0x2557,
    0x255D,
    0x017B,
    0x017C,
    0x2510,
    // 0xC0
    0x2514,
    0x2534,
    0x252C,
    0x251C,
    0x2014,
    0x253C,
    0x0102,
    0x0103,
    0x255A,
    0x2554,
    0x2569,
    0x2566,
    0x2560,
    0x2550,
    0x256C,
    0x00A4,
    // 0xD0
    0x0111,
    0x0110,
    0x010E,
    0x00CB,
    0x010F,
    0x0147,
    0x00CD,
    0x00CE,
    0x011B,
    0x2518,
    0x250C,
    0x2588,
    0x2584,
    0x0162,
    0x016E,
    0x2580,
    // 0xE0
    0x00D3,
    0x00DF,
    0x00D4,
    0x0143,
    0x0144,
    0x0148,
    0x0160,
    0x0161,
    0x0154,
    0x00DA,
    0x0155,
    0x0170,
    0x00FD,
    0x00DD,
    0x0163,
    0x00B4,
    // 0xF0
    0x0096,
    0x02DD,
    0x02DB,
    0x02C7,
    0x02D8,
    0x00A7,
    0x00F7,
    0x00B8,
    0x00B0,
    0x00A8,
    0x02D9,
    0x0171,
    0x0158,
    0x0159,
    0x25A0,
    0x00A0,
};

std::string Utf8(unsigned cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

const std::string kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

std::string Expected(int byte) {
    switch (byte) {
        case 0x22: return "&quot;";
        case 0x26: return "&amp;";
        case 0x3C: return "&lt;";
        case 0x3E: return "&gt;";
        case 0x7E: return "\r\n";
        case 0x09:
        case 0x0A:
        case 0x0D: return std::string(1, static_cast<char>(byte));
        default: break;
    }
    if (byte < 0x20) return kReplacementCharacter;
    if (byte < 0x80) return std::string(1, static_cast<char>(byte));
    return Utf8(kUpperHalf[byte - 0x80]);
}

std::string Encode(const std::string& text, bool utf8 = false) {
    CXmlDoc doc;
    doc.m_bUtf8Input = utf8 ? TRUE : FALSE;
    return Bytes(doc.EncodeValue(Text(text)));
}

TEST(EncodingTest, EveryByteValue) {
    for (int byte = 0; byte < 256; ++byte) {
        char name[8];
        std::snprintf(name, sizeof name, "0x%02X", byte);
        EXPECT_EQ(Encode(std::string(1, static_cast<char>(byte))), Expected(byte)) << name;
    }
}

TEST(EncodingTest, AllBytesInOneValue) {
    std::string all, expected;
    for (int byte = 0; byte < 256; ++byte) {
        all += static_cast<char>(byte);
        expected += Expected(byte);
    }
    EXPECT_EQ(Encode(all), expected);
    EXPECT_EQ(Encode(all + all), expected + expected);
}

TEST(EncodingTest, Utf8ModeReturnsTheBytesUnchanged) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
    EXPECT_EQ(Encode(all, true), all);
    EXPECT_EQ(Encode("<a> & \"b\" ~ \xc4\x8d \x9f", true), "<a> & \"b\" ~ \xc4\x8d \x9f");
    EXPECT_EQ(Encode("", true), "");
}

TEST(EncodingTest, ValueExamples) {
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"", ""},
        {"~", "\r\n"},
        {"a~~b", "a\r\n\r\nb"},
        {"Tom's <b> & co", "Tom's &lt;b&gt; &amp; co"},
        {"\"q\"", "&quot;q&quot;"},
        {"&lt;", "&amp;lt;"},
        {"&amp;", "&amp;amp;"},
        {"a\tb\rc\nd\x7f", "a\tb\rc\nd\x7f"},
        {"a\x01"
         "b\0c"s,
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD"
         "c"},
        {"\x08\x0b\x0c\x0e\x1f", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\x9f\xa7\xd8\xfd", "\xc4\x8d\xc5\xbe\xc4\x9b\xc5\x99"},  // č ž ě ř
        {"\xc4\xf0", "\xe2\x80\x94\xc2\x96"},
        // Bytes that stood for themselves before are real characters now.
        {"20 \xf8"
         "C",
         "20 \xc2\xb0"
         "C"},  // degree sign
        {"a\xff"
         "b",
         "a\xc2\xa0"
         "b"},  // no-break space
        {"\xae"
         "x\xaf",
         "\xc2\xab"
         "x\xc2\xbb"},                                       // « »
        {"\xb0\xdb", "\xe2\x96\x91\xe2\x96\x88"},            // shade, full block
        {"\xcf\xfe", "\xc2\xa4\xe2\x96\xa0"},                // ¤ ■
        {"P\xfd\xa1li\xe7 \xa7lu\x9cou\x9fk\xec k\x85\xe5",  // Příliš žluťoučký kůň
         "P\xc5\x99\xc3\xadli\xc5\xa1 \xc5\xbelu\xc5\xa5ou\xc4\x8dk\xc3\xbd k\xc5\xaf\xc5\x88"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Encode(c.text), c.expected) << "text: " << testing::PrintToString(c.text);
    }
}

std::string InForm(const std::string& text, TextForm form) {
    std::string out = "kept:";
    AppendInForm(out, text, form);
    return out.substr(5);
}

// Names, styles and the href of a code page 852 file: the value table but
// for "~"; paths as file names: the characters without the escapes; UTF-8
// text in an attribute: the escapes alone.
TEST(EncodingTest, EveryByteInTheOtherForms) {
    for (int byte = 0; byte < 256; ++byte) {
        char name[8];
        std::snprintf(name, sizeof name, "0x%02X", byte);
        const std::string text(1, static_cast<char>(byte));
        const bool escaped = text.find_first_of("\"&<>") == 0;
        const std::string character = escaped || byte == '~' ? text : Expected(byte);
        EXPECT_EQ(InForm(text, TextForm::markup), byte == '~' ? "~" : Expected(byte)) << name;
        EXPECT_EQ(InForm(text, TextForm::fileName), character) << name;
        EXPECT_EQ(InForm(text, TextForm::escaped), escaped ? Expected(byte) : text) << name;
    }
    EXPECT_EQ(InForm("C:\\PROGRA~1\\R&D\\P\xfd\xa1loha", TextForm::markup),
              "C:\\PROGRA~1\\R&amp;D\\P\xc5\x99\xc3\xadloha");
    EXPECT_EQ(InForm("R&D/P\xfd\xa1loha\x01", TextForm::fileName),
              "R&D/P\xc5\x99\xc3\xadloha\xEF\xBF\xBD");
    EXPECT_EQ(InForm("a\"&<>~\xc5\x99\x01", TextForm::escaped),
              "a&quot;&amp;&lt;&gt;~\xc5\x99\x01");
}

TEST(EncodingTest, EncodeChangesNothingInTheDocument) {
    CXmlDoc doc;
    doc.m_strFieldValue = "keep";
    EXPECT_EQ(Bytes(doc.EncodeValue(CString("<"))), "&lt;");
    EXPECT_EQ(Bytes(doc.m_strFieldValue), "keep");
    EXPECT_EQ(doc.m_bUtf8Input, FALSE);
}

}  // namespace
