// Span markup: styled runs become span elements, the text around them is
// encoded once and the style goes in as an attribute value; the runs left
// open are counted. Each value is given to the parser as a record that
// continues an open value, so the record is the value exactly.
#include "convert_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace testsupport;

struct SpanCase {
    std::string value;
    std::string expected;
    long long runsAfter = 0;  // the runs left open for the writer to close
};

// Each value is parsed with runsBefore runs open from earlier records.
void CheckAll(const std::vector<SpanCase>& cases, long long runsBefore = 0, bool utf8 = false) {
    for (const auto& c : cases) {
        CXmlDoc doc;
        doc.m_bUtf8Input = utf8 ? TRUE : FALSE;
        doc.m_bInValue = TRUE;
        doc.m_nOpenRuns = runsBefore;
        doc.ParseRecord(Text(c.value));
        const std::string where = "value: " + testing::PrintToString(c.value);
        EXPECT_EQ(doc.m_bInValue, TRUE) << "not a continuing record: " << where;
        EXPECT_EQ(Bytes(doc.m_strFieldValue), c.expected) << where;
        EXPECT_EQ(doc.m_nOpenRuns, c.runsAfter) << where;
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
        {"$Span$$t$/Span$", "<span style=\"\">t</span\r\n>"},
        {"$Span$s$$/Span$", "<span style=\"s\"></span\r\n>"},
        {"$Span$s$a$$/Span$$", "<span style=\"s\">a$</span\r\n>$"},
        {"$Span$s1$aa $Span$s2$bb$/Span$ cc", "<span style=\"s1\">aa $Span$s2$bb</span\r\n> cc"},
        {"$span$s$t$/span$", "$span$s$t$/span$"},
    });
}

// A style is escaped and converted like a value, but its "~" stays.
TEST(SpansTest, StylesAreEscapedAndConverted) {
    CheckAll({
        {"$Span$font-family:'A&B'$t$/Span$", "<span style=\"font-family:'A&amp;B'\">t</span\r\n>"},
        {"$Span$s~<\">$a~b$/Span$~", "<span style=\"s~&lt;&quot;&gt;\">a\r\nb</span\r\n>\r\n"},
        {"$Span$\x9f\x01$\x9f$/Span$\x9f",
         "<span style=\"\xc4\x8d\xef\xbf\xbd\">\xc4\x8d</span\r\n>\xc4\x8d"},
    });
}

// Runs without their closing marker stay open for the writer to close.
TEST(SpansTest, RunsLeftOpen) {
    CheckAll({
        {"a$Span$s$b~c", "a<span style=\"s\">b\r\nc", 1},
        {"$Span$text$/Span$", "<span style=\"text\">/Span$", 1},
        {"$Span$s1$a&$Span$s2$b", "<span style=\"s1\">a&amp;<span style=\"s2\">b", 2},
    });
    CheckAll({{"$Span$s$a", "<span style=\"s\">a", 3}}, 2);
}

// "$Span$" with no "$" after it: it and the rest of the value are text.
TEST(SpansTest, OpeningMarkerWithoutStyleEndIsText) {
    CheckAll({
        {"a$Span$bc", "a$Span$bc"},
        {"a$Span$b&c", "a$Span$b&amp;c"},
        {"abc$Span$", "abc$Span$"},
        {"$Span$s1$a$Span$b~", "<span style=\"s1\">a$Span$b\r\n", 1},
        {"$Span$s$a$/Span$<$Span$b", "<span style=\"s\">a</span\r\n>&lt;$Span$b"},
    });
}

// Without an opening marker, the first "$/Span$" closes a run begun in an
// earlier record; with none open it stays text, as does any further one.
TEST(SpansTest, ClosingMarkerWithoutOpeningMarker) {
    const std::vector<SpanCase> noRunOpen = {
        {"f$/Span$ g", "f$/Span$ g"},
        {"$/Span$", "$/Span$"},
        {"<~$/Span$&~", "&lt;\r\n$/Span$&amp;\r\n"},
    };
    CheckAll(noRunOpen);
    CheckAll(
        {
            {"f$/Span$ g", "f</span\r\n> g"},
            {"$/Span$", "</span\r\n>"},
            {"a$/Span$b$/Span$c", "a</span\r\n>b$/Span$c"},
            {"<~$/Span$&~", "&lt;\r\n</span\r\n>&amp;\r\n"},
            {"\x9f$/Span$\x9f", "\xc4\x8d</span\r\n>\xc4\x8d"},
        },
        1);
    CheckAll({{"a$/Span$b$/Span$c", "a</span\r\n>b$/Span$c", 1}}, 2);
}

// While a run is open, the first "$/Span$" ahead of the first "$Span$"
// closes it; any "$/Span$" still left over stays text. No text is encoded
// twice.
TEST(SpansTest, LeftOverClosingMarkers) {
    CheckAll(
        {
            {"x$/Span$y$Span$s$z", "x</span\r\n>y<span style=\"s\">z", 1},
            {"&~$/Span$&$Span$s$&$/Span$&",
             "&amp;\r\n</span\r\n>&amp;<span style=\"s\">&amp;</span\r\n>&amp;"},
            {"&$/Span$&$/Span$&$Span$s$&",
             "&amp;</span\r\n>&amp;$/Span$&amp;<span style=\"s\">&amp;", 1},
            {"$/Span$$Span$s$t$/Span$", "</span\r\n><span style=\"s\">t</span\r\n>"},
            {"$Span$s$a&$/Span$&b$/Span$&", "<span style=\"s\">a&amp;</span\r\n>&amp;b$/Span$&amp;",
             1},
        },
        1);
    CheckAll({
        {"x$/Span$y$Span$s$z", "x$/Span$y<span style=\"s\">z", 1},
        {"$/Span$$Span$s$t$/Span$", "$/Span$<span style=\"s\">t</span\r\n>"},
        {"$Span$s$a&$/Span$&b$/Span$&", "<span style=\"s\">a&amp;</span\r\n>&amp;b$/Span$&amp;"},
        {"$Span$s1$a $Span$s2$b$/Span$ c&$/Span$&d",
         "<span style=\"s1\">a $Span$s2$b</span\r\n> c&amp;$/Span$&amp;d"},
        {"<$Span$s$a$/Span$~$Span$t$b$/Span$>$/Span$<",
         "&lt;<span style=\"s\">a</span\r\n>\r\n<span style=\"t\">b</span\r\n>&gt;$/Span$&lt;"},
    });
}

// A "$/Span$" whose last "$" is the first "$" of the first "$Span$" does
// not stand ahead of it and closes nothing.
TEST(SpansTest, ClosingMarkerSharingItsDollarWithTheOpeningMarker) {
    CheckAll(
        {
            {"$/Span$Span$", "$/Span$Span$", 1},
            {"x$/Span$Span$s$t$/Span$", "x$/Span<span style=\"s\">t</span\r\n>", 1},
            {"&$/Span$Span$s$t~", "&amp;$/Span<span style=\"s\">t\r\n", 2},
        },
        1);
}

TEST(SpansTest, Utf8ModeEncodesNothing) {
    CheckAll({{"a&b $Span$s&\"~$<i>$/Span$ ~", "a&b <span style=\"s&\"~\"><i></span\r\n> ~"},
              {"~$/Span$<", "~$/Span$<"},
              {"a$Span$b<", "a$Span$b<"}},
             0, true);
    CheckAll({{"~$/Span$<", "~</span\r\n><"},
              {"&$/Span$&$Span$s$&", "&</span\r\n>&<span style=\"s\">&", 1}},
             1, true);
}

// The records of one value, parsed in turn: the value and the count of open
// runs after each.
void CheckRecords(const std::vector<std::string>& records, const std::vector<std::string>& values,
                  const std::vector<long long>& runs, CXmlDoc& doc) {
    std::vector<std::string> gotValues;
    std::vector<long long> gotRuns;
    for (const std::string& record : records) {
        doc.ParseRecord(Text(record));
        gotValues.push_back(Bytes(doc.m_strFieldValue));
        gotRuns.push_back(doc.m_nOpenRuns);
    }
    EXPECT_EQ(gotValues, values);
    EXPECT_EQ(gotRuns, runs);
}

TEST(SpansTest, RunsOverSeveralRecords) {
    CXmlDoc doc;
    CheckRecords({"\"N\" \"a $Span$color:red$b c", "d & e", "f$/Span$ g\""},
                 {"a <span style=\"color:red\">b c", "d &amp; e", "f</span\r\n> g"}, {1, 1, 0},
                 doc);
    EXPECT_EQ(doc.m_bValueEnds, TRUE);
    // Only one run is open: the second closing marker stays text.
    CheckRecords({"\"N\" \"a$Span$s$b", "c$/Span$d$/Span$e\""},
                 {"a<span style=\"s\">b", "c</span\r\n>d$/Span$e"}, {1, 0}, doc);
    // A record that starts a field counts from 0, whatever the field before
    // left open.
    CheckRecords({"\"N\" \"$Span$s$a\"", "\"M\" \"x$/Span$y\""},
                 {"<span style=\"s\">a", "x$/Span$y"}, {1, 0}, doc);
}

TEST(SpansTest, ConvertSpansLeavesValuesWithoutMarkers) {
    CXmlDoc doc;
    for (const char* value :
         {"", "plain & <text>~", "$Span", "/Span$", "$SPAN$x$/SPAN$", "a$/Span$"}) {
        doc.m_strFieldValue = value;
        EXPECT_EQ(doc.ConvertSpans(), FALSE) << value;
        EXPECT_EQ(Bytes(doc.m_strFieldValue), value);
    }
    doc.m_nOpenRuns = 1;
    doc.m_strFieldValue = "a$/Span$";
    EXPECT_NE(doc.ConvertSpans(), FALSE);
    EXPECT_EQ(Bytes(doc.m_strFieldValue), "a</span\r\n>");
    EXPECT_EQ(doc.m_nOpenRuns, 0);
}

}  // namespace
