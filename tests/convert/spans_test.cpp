// Span markup: styled runs become span elements, the text around them is
// encoded once and the style is copied raw. Each value is given to the
// parser as a record that continues an open value, so the record is the
// value exactly.
#include "convert_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testsupport;

std::string Convert(const std::string& value, bool utf8 = false) {
    CXmlDoc doc;
    doc.m_bUtf8Input = utf8 ? TRUE : FALSE;
    doc.m_bInValue = TRUE;
    doc.ParseRecord(Text(value));
    EXPECT_EQ(doc.m_bInValue, TRUE) << "not a continuing record: " << value;
    return Bytes(doc.m_strFieldValue);
}

struct SpanCase {
    std::string value;
    std::string expected;
};

void CheckAll(const std::vector<SpanCase>& cases, bool utf8 = false) {
    for (const auto& c : cases) {
        EXPECT_EQ(Convert(c.value, utf8), c.expected)
            << "value: " << testing::PrintToString(c.value);
    }
}

TEST(SpansTest, RunsInOneValue) {
    CheckAll({
        {"Hello $Span$font-weight:bold$World$/Span$!",
         "Hello <span style=\"font-weight:bold\">World</span\r\n>!"},
        {"a$Span$s1$b$/Span$c$Span$s2$d$/Span$e",
         "a<span style=\"s1\">b</span\r\n>c<span style=\"s2\">d</span\r\n>e"},
        {"x<y $Span$color:#f00$\"q\"$/Span$ & z",
         "x&lt;y <span style=\"color:#f00\">&quot;q&quot;</span\r\n> &amp; z"},
        {"$Span$font-family:'A&B'$t$/Span$", "<span style=\"font-family:'A&B'\">t</span\r\n>"},
        {"$Span$$t$/Span$", "<span style=\"\">t</span\r\n>"},
        {"$Span$s$$/Span$", "<span style=\"s\"></span\r\n>"},
        {"$Span$s~<\"$a~b$/Span$~", "<span style=\"s~<\"\">a\r\nb</span\r\n>\r\n"},
        {"$Span$\x9f$\x9f$/Span$\x9f", "<span style=\"\x9f\">\xc4\x8d</span\r\n>\xc4\x8d"},
        {"$Span$s$a$$/Span$$", "<span style=\"s\">a$</span\r\n>$"},
    });
}

TEST(SpansTest, IncompleteMarkup) {
    CheckAll({
        {"a$Span$s$b~c", "a<span style=\"s\">b\r\nc"},
        {"a$Span$bc", "a<span style=\"bc"},
        {"a$Span$b&c", "a<span style=\"b&amp;c"},
        {"abc$Span$", "abc<span style=\""},
        {"$Span$text$/Span$", "<span style=\"text\">/Span$"},
        {"$Span$s1$aa $Span$s2$bb$/Span$ cc", "<span style=\"s1\">aa $Span$s2$bb</span\r\n> cc"},
        {"$Span$s1$a&$Span$s2$b", "<span style=\"s1\">a&amp;<span style=\"s2\">b"},
        {"$span$s$t$/span$", "$span$s$t$/span$"},
    });
}

TEST(SpansTest, ClosingMarkerWithoutOpeningMarker) {
    CheckAll({
        {"f$/Span$ g", "f</span\r\n> g"},
        {"$/Span$", "</span\r\n>"},
        {"a$/Span$b$/Span$c", "a</span\r\n>b$/Span$c"},
        {"<~$/Span$&~", "&lt;\r\n</span\r\n>&amp;\r\n"},
        {"\x9f$/Span$\x9f", "\xc4\x8d</span\r\n>\xc4\x8d"},
    });
}

// A "$/Span$" ahead of the first "$Span$" closes the run of an earlier
// record (only the first one); any "$/Span$" still left over stays text.
// No text is encoded twice.
TEST(SpansTest, LeftOverClosingMarkers) {
    CheckAll({
        {"x$/Span$y$Span$s$z", "x</span\r\n>y<span style=\"s\">z"},
        {"&~$/Span$&$Span$s$&$/Span$&",
         "&amp;\r\n</span\r\n>&amp;<span style=\"s\">&amp;</span\r\n>&amp;"},
        {"&$/Span$&$/Span$&$Span$s$&", "&amp;</span\r\n>&amp;$/Span$&amp;<span style=\"s\">&amp;"},
        {"$/Span$$Span$s$t$/Span$", "</span\r\n><span style=\"s\">t</span\r\n>"},
        {"$Span$s$a&$/Span$&b$/Span$&", "<span style=\"s\">a&amp;</span\r\n>&amp;b$/Span$&amp;"},
        {"$Span$s1$a $Span$s2$b$/Span$ c&$/Span$&d",
         "<span style=\"s1\">a $Span$s2$b</span\r\n> c&amp;$/Span$&amp;d"},
        {"<$Span$s$a$/Span$~$Span$t$b$/Span$>$/Span$<",
         "&lt;<span style=\"s\">a</span\r\n>\r\n<span style=\"t\">b</span\r\n>&gt;$/Span$&lt;"},
    });
}

// A "$/Span$" whose last "$" is the first "$" of the first "$Span$" does
// not stand ahead of it: the run takes that "$Span$", the text before it
// ends in "$/Span" without the "$", and no "$/Span$" is left over.
TEST(SpansTest, ClosingMarkerSharingItsDollarWithTheOpeningMarker) {
    CheckAll({
        {"$/Span$Span$", "$/Span<span style=\""},
        {"x$/Span$Span$s$t$/Span$", "x$/Span<span style=\"s\">t</span\r\n>"},
        {"&$/Span$Span$s$t~", "&amp;$/Span<span style=\"s\">t\r\n"},
    });
}

TEST(SpansTest, Utf8ModeEncodesNothing) {
    CheckAll(
        {
            {"a&b $Span$s$<i>$/Span$ ~", "a&b <span style=\"s\"><i></span\r\n> ~"},
            {"~$/Span$<", "~</span\r\n><"},
            {"&$/Span$&$Span$s$&", "&</span\r\n>&<span style=\"s\">&"},
        },
        true);
}

TEST(SpansTest, RunOverThreeRecords) {
    CXmlDoc doc;
    std::vector<std::string> values;
    for (const char* record : {"\"N\" \"a $Span$color:red$b c", "d & e", "f$/Span$ g\""}) {
        doc.ParseRecord(CString(record));
        values.push_back(Bytes(doc.m_strFieldValue));
    }
    const std::vector<std::string> expected = {"a <span style=\"color:red\">b c", "d &amp; e",
                                               "f</span\r\n> g"};
    EXPECT_EQ(values, expected);
    EXPECT_EQ(doc.m_bValueEnds, TRUE);
}

TEST(SpansTest, ConvertSpansLeavesValuesWithoutMarkers) {
    CXmlDoc doc;
    for (const char* value : {"", "plain & <text>~", "$Span", "/Span$", "$SPAN$x$/SPAN$"}) {
        doc.m_strFieldValue = value;
        EXPECT_EQ(doc.ConvertSpans(), FALSE) << value;
        EXPECT_EQ(Bytes(doc.m_strFieldValue), value);
    }
    doc.m_strFieldValue = "a$/Span$";
    EXPECT_NE(doc.ConvertSpans(), FALSE);
    EXPECT_EQ(Bytes(doc.m_strFieldValue), "a</span\r\n>");
}

}  // namespace
