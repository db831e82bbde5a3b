// The XFDF writer: the fixed pieces, fields of each record kind, raw names,
// styles and paths, values left open at the end, and zero bytes in pieces.
#include "convert_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using namespace testsupport;

struct WriterCase {
    const char* what;
    std::vector<std::string> records;
    std::string pdf;
    std::string fields;  // the bytes between the Header and the footer
};

std::string Write(const std::vector<std::string>& records, const std::string& pdf,
                  bool utf8 = false) {
    CXmlDoc doc;
    doc.m_bUtf8Input = utf8 ? TRUE : FALSE;
    doc.m_strPdfPath = Text(pdf);
    AddRecords(doc, records);
    return Store(doc);
}

TEST(WriterTest, WorkedExample) {
    const std::string expected =
        kHeader +
        "\t\t<field name=\"Name\">\r\n\t\t\t<value>Jan Novak</value>\r\n\t\t</field>\r\n"
        "\t\t<field name=\"Note\">\r\n\t\t\t<value>first line\r\n"
        "second &amp; third\r\n"
        "end</value>\r\n\t\t</field>\r\n"
        "\t\t<field name=\"Styled\">\r\n" +
        kRichStart +
        "font-size:10pt\"\r\n><p\r\n>Bold\r\ntext"
        "</p\r\n></body\r\n></value-richtext>\r\n\t\t</field>\r\n"
        "\t</fields>\r\n<f href=\"Form1.PDF\"/>\r\n</xfdf>";
    EXPECT_EQ(Write({"\"Name\" \"Jan Novak\"", "", "\"Note\" \"first line", "second & third",
                     "end\"", "\"Styled\" \"$RichText$font-size:10pt$Bold~text\""},
                    "Form1.PDF"),
              expected);
}

TEST(WriterTest, FieldsByRecordKind) {
    const WriterCase cases[] = {
        {"no records", {}, "F.PDF", ""},
        {"only skipped records", {"", "", ""}, "F.PDF", ""},
        {"empty PDF path", {}, "", ""},
        {"complete plain",
         {"\"A\" \"x\""},
         "F.PDF",
         FieldStart("A") + kPlainStart + "x" + kPlainEnd},
        {"complete empty value",
         {"\"A\" \"\""},
         "F.PDF",
         FieldStart("A") + kPlainStart + kPlainEnd},
        {"closing right after opening",
         {"\"A\" \"x", "y\""},
         "F.PDF",
         FieldStart("A") + kPlainStart + "x\r\ny" + kPlainEnd},
        {"empty continuing record",
         {"\"A\" \"x", "", "y\""},
         "F.PDF",
         FieldStart("A") + kPlainStart + "x\r\n\r\ny" + kPlainEnd},
        {"closing record of one quote",
         {"\"A\" \"x", "\""},
         "F.PDF",
         FieldStart("A") + kPlainStart + "x\r\n" + kPlainEnd},
        {"rich over three records",
         {"\"R\" \"$RichText$color:red$a", "b", "c\""},
         "F.PDF",
         FieldStart("R") + kRichStart + "color:red" + kRichStartEnd + "a\r\nb\r\nc" + kRichEnd},
        {"rich then plain",
         {"\"R\" \"$RichText$s$a\"", "\"P\" \"b\""},
         "F.PDF",
         FieldStart("R") + kRichStart + "s" + kRichStartEnd + "a" + kRichEnd + FieldStart("P") +
             kPlainStart + "b" + kPlainEnd},
        {"multi-record rich then plain",
         {"\"R\" \"$RichText$s$a", "b\"", "\"P\" \"c\""},
         "F.PDF",
         FieldStart("R") + kRichStart + "s" + kRichStartEnd + "a\r\nb" + kRichEnd +
             FieldStart("P") + kPlainStart + "c" + kPlainEnd},
        {"rich style taken from the field before",
         {"\"A\" \"$RichText$s1$x\"", "\"B\" \"$RichText$y\""},
         "F.PDF",
         FieldStart("A") + kRichStart + "s1" + kRichStartEnd + "x" + kRichEnd + FieldStart("B") +
             kRichStart + "s1" + kRichStartEnd + "y" + kRichEnd},
        {"rich text without style",
         {"\"A\" \"$RichText$y\""},
         "F.PDF",
         FieldStart("A") + kRichStart + kRichStartEnd + "y" + kRichEnd},
        {"blank records between fields",
         {"", "\"A\" \"x\"", "", "", "\"B\" \"y\"", ""},
         "F.PDF",
         FieldStart("A") + kPlainStart + "x" + kPlainEnd + FieldStart("B") + kPlainStart + "y" +
             kPlainEnd},
        {"missing quotes",
         {"Name Value\"", "\"Name\"", "\"\""},
         "F.PDF",
         FieldStart("") + kPlainStart + kPlainEnd + FieldStart("Name") + kPlainStart +
             "&quot;Name" + kPlainEnd + FieldStart("") + kPlainStart + "&quot;" + kPlainEnd},
        {"raw name, style and path",
         {"\"a&<\x9f\" \"$RichText$f:\"&<\x9f$v\x9f\""},
         "C:\\a\"&<\x9f.PDF",
         FieldStart("a&<\x9f") + kRichStart + "f:\"&<\x9f" + kRichStartEnd + "v\xc4\x8d" +
             kRichEnd},
        {"span run over three records",
         {"\"N\" \"a $Span$color:red$b c", "d & e", "f$/Span$ g\""},
         "F.PDF",
         FieldStart("N") + kPlainStart +
             "a <span style=\"color:red\">b c\r\nd &amp; e\r\nf</span\r\n> g" + kPlainEnd},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Write(c.records, c.pdf), kHeader + c.fields + Footer(c.pdf)) << c.what;
    }
}

// When the records run out inside a value, the value and the field are
// closed as a closing record would close them, after the last line break.
TEST(WriterTest, ValueOpenAtTheEnd) {
    const WriterCase cases[] = {
        {"opening record last",
         {"\"A\" \"x"},
         "F.PDF",
         FieldStart("A") + kPlainStart + "x\r\n" + kPlainEnd},
        {"continuing records last",
         {"\"A\" \"x", "y", ""},
         "F.PDF",
         FieldStart("A") + kPlainStart + "x\r\ny\r\n\r\n" + kPlainEnd},
        {"rich value",
         {"\"B\" \"$RichText$s$a", "b"},
         "F.PDF",
         FieldStart("B") + kRichStart + "s" + kRichStartEnd + "a\r\nb\r\n" + kRichEnd},
        {"after a closed field",
         {"\"A\" \"x\"", "Name Value"},
         "F.PDF",
         FieldStart("A") + kPlainStart + "x" + kPlainEnd + FieldStart("") + kPlainStart +
             "Name Value\r\n" + kPlainEnd},
        {"open span run",
         {"\"A\" \"$Span$s$a"},
         "F.PDF",
         FieldStart("A") + kPlainStart + "<span style=\"s\">a\r\n" + kPlainEnd},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Write(c.records, c.pdf), kHeader + c.fields + Footer(c.pdf)) << c.what;
    }
}

TEST(WriterTest, PieceIsWrittenUpToItsZeroByte) {
    const WriterCase cases[] = {
        {"name", {"\"a\0b\" \"v\""s}, "F.PDF", FieldStart("a") + kPlainStart + "v" + kPlainEnd},
        {"value", {"\"N\" \"x\0y&\""s}, "F.PDF", FieldStart("N") + kPlainStart + "x" + kPlainEnd},
        {"line of a value",
         {"\"N\" \"a", "\0b"s, "c\""},
         "F.PDF",
         FieldStart("N") + kPlainStart + "a\r\n\r\nc" + kPlainEnd},
        {"style",
         {"\"N\" \"$RichText$s\0t$v\""s},
         "F.PDF",
         FieldStart("N") + kRichStart + "s" + kRichStartEnd + "v" + kRichEnd},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Write(c.records, c.pdf), kHeader + c.fields + Footer(c.pdf)) << c.what;
    }
    EXPECT_EQ(Write({}, "a\0b.PDF"s), kHeader + Footer("a"));
}

TEST(WriterTest, Utf8ValuesGoOutAsTheyStand) {
    EXPECT_EQ(Write({"\"J\xc3\xa9\" \"a & <b> ~ \"c\" \xc4\x8d\""}, "F.PDF", true),
              kHeader + FieldStart("J\xc3\xa9") + kPlainStart + "a & <b> ~ \"c\" \xc4\x8d" +
                  kPlainEnd + Footer("F.PDF"));
}

TEST(WriterTest, FlagsAfterTheLastField) {
    CXmlDoc doc;
    AddRecords(doc, {"\"R\" \"$RichText$s$a", "b", "c\"", ""});
    Store(doc);
    EXPECT_EQ(doc.m_bInValue, FALSE);
    EXPECT_EQ(doc.m_bValueMiddle, FALSE);
    EXPECT_EQ(doc.m_bValueEnds, FALSE);
    EXPECT_EQ(doc.m_bRichText, FALSE);
    EXPECT_EQ(doc.m_bSkipRecord, TRUE);
    EXPECT_EQ(doc.m_lstRecords.GetCount(), 4);  // the list is not changed
}

TEST(WriterTest, LongValueGoesThroughTheBuffer) {
    std::string value;
    for (int i = 0; i < 3000; ++i) value += "ab&";
    std::string encoded;
    for (int i = 0; i < 3000; ++i) encoded += "ab&amp;";
    EXPECT_EQ(Write({"\"L\" \"" + value + "\""}, "F.PDF"),
              kHeader + FieldStart("L") + kPlainStart + encoded + kPlainEnd + Footer("F.PDF"));
}

}  // namespace
