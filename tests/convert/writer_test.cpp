// The XFDF writer: the fixed pieces, fields of each record kind, names,
// styles and paths escaped and converted, values and span runs left open at
// the end, and zero bytes.
#include "convert_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using namespace testsupport;

// Closing tag for one span run, with the line break inside the tag as the writer emits it; each
// run still open at a value's end adds one copy, so two open runs expect it twice.
const std::string kCloseTag = "</span\r\n>";

// Concatenates unit times times; a zero or negative count gives an empty string.
std::string Repeat(const std::string& unit, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += unit;
    return out;
}

// One table row: the records fed in order, the PDF path, and the expected field bytes; the loops
// add kHeader in front and Footer(pdf) after.
struct WriterCase {
    const char* what;
    std::vector<std::string> records;
    std::string pdf;
    std::string fields;  // the bytes between the Header and the footer
};

// Builds a fresh document on every call, so no flag from an earlier case carries over. It sets the
// input mode and PDF path before adding records, then returns what Store writes. utf8 false is the
// mode the code page 852 test exercises.
std::string Write(const std::vector<std::string>& records, const std::string& pdf,
                  bool utf8 = false) {
    CXmlDoc doc;
    doc.m_bUtf8Input = utf8 ? TRUE : FALSE;
    doc.m_strPdfPath = Text(pdf);
    AddRecords(doc, records);
    return Store(doc);
}

// Shows all the pieces at once. The empty record between fields is skipped. A value over three
// records is joined with CRLF and its & escaped. A $RichText$ record splits into style and body,
// with ~ becoming CRLF. The PDF path ends up in the href.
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

// A record starting with a quote opens a field, and a record ending with one closes the value,
// even when it is only that quote. Rows with no records, or only empty ones, give no field at all,
// and an empty PDF path still gets a footer. A $RichText$ value with no second $ reuses the style
// of the rich field before it, or an empty style when there is none. Span markers in a plain value
// become span elements that may cross records.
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
        {"span run over three records",
         {"\"N\" \"a $Span$color:red$b c", "d & e", "f$/Span$ g\""},
         "F.PDF",
         FieldStart("N") + kPlainStart +
             "a <span style=\"color:red\">b c\r\nd &amp; e\r\nf</span\r\n> g" + kPlainEnd},
    };
    // Footer is built from the row's own pdf, so these rows check the field bytes only; the href
    // conversion is left to the CheckTexts rows.
    for (const auto& c : cases) {
        EXPECT_EQ(Write(c.records, c.pdf), kHeader + c.fields + Footer(c.pdf)) << c.what;
    }
}

// When the records run out inside a value, the value and the field are
// closed as a closing record would close them, after the last line break.
TEST(WriterTest, ValueOpenAtTheEnd) {
    // With a value still open, the writer ends it as a closing record would: the last line keeps
    // its CRLF, then each open span run gets kCloseTag before the value end. A record without a
    // leading quote after a closed field still opens a field, with an empty name.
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
        {"open span runs",
         {"\"A\" \"$Span$s$a$Span$t$b"},
         "F.PDF",
         FieldStart("A") + kPlainStart + "<span style=\"s\">a<span style=\"t\">b\r\n" + kCloseTag +
             kCloseTag + kPlainEnd},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Write(c.records, c.pdf), kHeader + c.fields + Footer(c.pdf)) << c.what;
    }
}

// Like WriterCase, but with its own expected href, since the path is escaped and, in a code page
// file, converted rather than copied.
struct TextCase {
    const char* what;
    std::vector<std::string> records;
    std::string pdf;
    std::string fields;
    std::string href;
};

// Runs every row in the given input mode and builds the footer from href, not from pdf.
void CheckTexts(const std::vector<TextCase>& cases, bool utf8) {
    for (const auto& c : cases) {
        EXPECT_EQ(Write(c.records, c.pdf, utf8), kHeader + c.fields + Footer(c.href)) << c.what;
    }
}

// In a code page 852 file, names, styles and the href are escaped and
// converted like values, but "~" stays (as in C:\PROGRA~1).
TEST(WriterTest, NamesStylesAndPathOfACodePage852File) {
    // Bytes above 0x7F become multi-byte UTF-8. The characters &, <, > and the double quote are
    // escaped, and zero and control bytes become the replacement bytes. A ~ stays in names, styles
    // and the href, while ~ in a value still breaks the line. The 5000-ampersand name checks that
    // a name is written whole after growing fivefold. Literals are split after a hex escape so
    // that the next letter is not read as part of it.
    CheckTexts(
        {
            {"escapes and letters",
             {"\"a&<>\x9f~\" \"$RichText$f:\"&<\x9f~$v\x9f\""},
             "C:\\PROGRA~1\\R&D\\\"x\"<\xfd\xa1>.PDF",
             FieldStart("a&amp;&lt;&gt;\xc4\x8d~") + kRichStart + "f:&quot;&amp;&lt;\xc4\x8d~" +
                 kRichStartEnd + "v\xc4\x8d" + kRichEnd,
             "C:\\PROGRA~1\\R&amp;D\\&quot;x&quot;&lt;\xc5\x99\xc3\xad&gt;.PDF"},
            {"zero and control bytes",
             {"\"a\0b\x1f\" \"$RichText$s\0t$v\0w"s, "\0y\x01"s, "z\""},
             "a\0b\x0b.PDF"s,
             FieldStart("a\xef\xbf\xbd"
                        "b\xef\xbf\xbd") +
                 kRichStart + "s\xef\xbf\xbdt" + kRichStartEnd +
                 "v\xef\xbf\xbdw\r\n\xef\xbf\xbdy\xef\xbf\xbd\r\nz" + kRichEnd,
             "a\xef\xbf\xbd"
             "b\xef\xbf\xbd.PDF"},
            {"long name",
             {"\"" + std::string(5000, '&') + "\x9f\" \"v\""},
             "F.PDF",
             FieldStart(Repeat("&amp;", 5000) + "\xc4\x8d") + kPlainStart + "v" + kPlainEnd,
             "F.PDF"},
        },
        false);
}

// In a UTF-8 file names and styles go out as they stand, the href with the
// escapes alone; each piece up to its first zero byte.
TEST(WriterTest, NamesStylesAndPathOfAUtf8File) {
    // Names, styles and values pass through with no escaping or conversion; the href gets the XML
    // escapes but keeps its bytes. Every piece stops at its first zero byte: the name a, zero, b
    // gives a, and the value x, zero, y& gives x. A continuing line that starts with zero gives an
    // empty line, and the path with a zero after a gives href a.
    CheckTexts(
        {
            {"as they stand",
             {"\"a&<\xc5\x99~\" \"$RichText$f:\"&~$v&\""},
             "C:\\PROGRA~1\\R&D\\\"x\"<\xc5\x99>.PDF",
             FieldStart("a&<\xc5\x99~") + kRichStart + "f:\"&~" + kRichStartEnd + "v&" + kRichEnd,
             "C:\\PROGRA~1\\R&amp;D\\&quot;x&quot;&lt;\xc5\x99&gt;.PDF"},
            {"name",
             {"\"a\0b\" \"v\""s},
             "F.PDF",
             FieldStart("a") + kPlainStart + "v" + kPlainEnd,
             "F.PDF"},
            {"value",
             {"\"N\" \"x\0y&\""s},
             "F.PDF",
             FieldStart("N") + kPlainStart + "x" + kPlainEnd,
             "F.PDF"},
            {"line of a value",
             {"\"N\" \"a", "\0b"s, "c\""},
             "F.PDF",
             FieldStart("N") + kPlainStart + "a\r\n\r\nc" + kPlainEnd,
             "F.PDF"},
            {"style",
             {"\"N\" \"$RichText$s\0t$v\""s},
             "F.PDF",
             FieldStart("N") + kRichStart + "s" + kRichStartEnd + "v" + kRichEnd,
             "F.PDF"},
            {"path", {}, "a\0&b.PDF"s, "", "a"},
        },
        true);
}

// The runs a value leaves open are closed right before its end, each with
// its own closing tag: in a complete record, a closing record, and when the
// records run out.
TEST(WriterTest, SpanRunsAreClosedAtTheValueEnd) {
    // A run opens at $Span$style$ and closes at the next $/Span$. An opening marker with no second
    // $, or a closing marker with no open run, stays as literal text, so once a value's only run
    // has closed, a further $/Span$ is literal. Runs end with their value: field M's $/Span$ is
    // literal because N's runs were closed at N's end. The style attribute gets & escaped, and
    // control and zero bytes in a value become replacement bytes.
    const WriterCase cases[] = {
        {"run left open",
         {"\"N\" \"a$Span$s$b~c\""},
         "F.PDF",
         FieldStart("N") + kPlainStart + "a<span style=\"s\">b\r\nc" + kCloseTag + kPlainEnd},
        {"opening marker without style end",
         {"\"N\" \"a$Span$bc\""},
         "F.PDF",
         FieldStart("N") + kPlainStart + "a$Span$bc" + kPlainEnd},
        {"closing marker without a run",
         {"\"N\" \"f$/Span$ g\""},
         "F.PDF",
         FieldStart("N") + kPlainStart + "f$/Span$ g" + kPlainEnd},
        {"style with an ampersand",
         {"\"N\" \"$Span$font-family:'A&B'$t$/Span$\""},
         "F.PDF",
         FieldStart("N") + kPlainStart + "<span style=\"font-family:'A&amp;B'\">t" + kCloseTag +
             kPlainEnd},
        {"control and zero bytes",
         {"\"N\" \"a\x01"
          "b\0c\""s},
         "F.PDF",
         FieldStart("N") + kPlainStart +
             "a\xef\xbf\xbd"
             "b\xef\xbf\xbd"
             "c" +
             kPlainEnd},
        {"two records, one run",
         {"\"N\" \"a$Span$s$b", "c$/Span$d$/Span$e\""},
         "F.PDF",
         FieldStart("N") + kPlainStart + "a<span style=\"s\">b\r\nc" + kCloseTag + "d$/Span$e" +
             kPlainEnd},
        {"closing record with runs open",
         {"\"N\" \"$Span$s$a", "$Span$t$b\"", "\"M\" \"$/Span$\""},
         "F.PDF",
         FieldStart("N") + kPlainStart + "<span style=\"s\">a\r\n<span style=\"t\">b" + kCloseTag +
             kCloseTag + kPlainEnd + FieldStart("M") + kPlainStart + "$/Span$" + kPlainEnd},
        {"rich text",
         {"\"R\" \"$RichText$c$x $Span$s$y\""},
         "F.PDF",
         FieldStart("R") + kRichStart + "c" + kRichStartEnd + "x <span style=\"s\">y" + kCloseTag +
             kRichEnd},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Write(c.records, c.pdf), kHeader + c.fields + Footer(c.pdf)) << c.what;
    }
    // UTF-8 values count their runs the same way.
    EXPECT_EQ(Write({"\"N\" \"<$Span$s$&$/Span$$/Span$\"", "\"M\" \"$Span$t$x\""}, "F.PDF", true),
              kHeader + FieldStart("N") + kPlainStart + "<<span style=\"s\">&" + kCloseTag +
                  "$/Span$" + kPlainEnd + FieldStart("M") + kPlainStart + "<span style=\"t\">x" +
                  kCloseTag + kPlainEnd + Footer("F.PDF"));
}

// In UTF-8 mode a value keeps &, <, >, double quotes and ~ as they are; ~ does not become a line
// break as it does in the code page run-left-open case.
TEST(WriterTest, Utf8ValuesGoOutAsTheyStand) {
    EXPECT_EQ(Write({"\"J\xc3\xa9\" \"a & <b> ~ \"c\" \xc4\x8d\""}, "F.PDF", true),
              kHeader + FieldStart("J\xc3\xa9") + kPlainStart + "a & <b> ~ \"c\" \xc4\x8d" +
                  kPlainEnd + Footer("F.PDF"));
}

// After a rich value that ends on its closing record, Store leaves every value flag cleared, and
// the skip flag is TRUE after the trailing empty record.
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

// 3000 copies of ab& are 9000 input bytes and 21000 escaped output bytes; the exact match fails if
// any escaped piece is dropped or repeated on its way through the writer's buffer.
TEST(WriterTest, LongValueGoesThroughTheBuffer) {
    EXPECT_EQ(Write({"\"L\" \"" + Repeat("ab&", 3000) + "\""}, "F.PDF"),
              kHeader + FieldStart("L") + kPlainStart + Repeat("ab&amp;", 3000) + kPlainEnd +
                  Footer("F.PDF"));
}

}  // namespace
