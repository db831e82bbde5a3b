// The record parser: record kinds, quote positions, rich text and the flags
// that tell the writer where a record stands. Most cases run in UTF-8 mode,
// where the value comes back unencoded, so that the raw value shows.
#include "convert_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using namespace testsupport;

enum Kind { complete, opening };

struct StartCase {
    std::string record;
    std::string name;
    std::string value;
    Kind kind;
};

TEST(ParserTest, RecordsThatStartAField) {
    const StartCase cases[] = {
        {"\"Name\" \"John Smith\"", "Name", "John Smith", complete},
        {"\"N\" \"a \"b\" c\"", "N", "a \"b\" c", complete},
        {"\"N\"x\"y\"", "N", "y", complete},
        {"\"N\" \"a\"b\"", "N", "a\"b", complete},
        {"\"N\" \"\"", "N", "", complete},
        {"\"N\"\"\"", "N", "", complete},
        {"\"N\" \"x", "N", "x", opening},
        {"\"N\" \"", "N", "", complete},
        // Missing quotes.
        {"Name Value", "", "Name Value", opening},
        {"Name \"Value", "", "Value", opening},
        {"Name Value\"", "", "", complete},
        {"\"Name\"", "Name", "\"Name", complete},
        {"\"Name\" Value\"", "Name", "", complete},
        {"\"Name\" \"", "Name", "", complete},
        {"\"\"", "", "\"", complete},
        {"\"", "", "", complete},
        {"\"Name", "", "Name", opening},
        {"\"a\"b", "a", "\"a\"b", opening},
        {"x\"y\"", "y", "x\"y", complete},
        {" ", "", " ", opening},
        // Names are taken as they stand; the separator is dropped whatever
        // it holds.
        {"\"A&<\x9f\xff \" \"v\"", "A&<\x9f\xff ", "v", complete},
        {"\"$RichText$s$\" \"v\"", "$RichText$s$", "v", complete},
        {"\"N\" $RichText$x$ \"v\"", "N", "v", complete},
        {"\"a\0b\" \"c\0d\""s, "a\0b"s, "c\0d"s, complete},
    };
    for (const auto& c : cases) {
        CXmlDoc doc;
        doc.m_bUtf8Input = TRUE;
        doc.ParseRecord(Text(c.record));
        const std::string where = "record: " + testing::PrintToString(c.record);
        EXPECT_EQ(Bytes(doc.m_strFieldName), c.name) << where;
        EXPECT_EQ(Bytes(doc.m_strFieldValue), c.value) << where;
        EXPECT_EQ(doc.m_bInValue, c.kind == opening ? TRUE : FALSE) << where;
        EXPECT_EQ(doc.m_bSkipRecord, FALSE) << where;
        EXPECT_EQ(doc.m_bValueMiddle, FALSE) << where;
        EXPECT_EQ(doc.m_bValueEnds, FALSE) << where;
        EXPECT_EQ(doc.m_bRichText, FALSE) << where;
    }
}

struct Step {
    std::string record;
    std::string value;
    int in_value, middle, ends;
};

// Runs the records in order through one document and checks the value and
// the flags after each; the name stays the one of the first record.
void RunSteps(const std::vector<Step>& steps, const std::string& name) {
    CXmlDoc doc;
    doc.m_bUtf8Input = TRUE;
    for (const auto& s : steps) {
        doc.ParseRecord(Text(s.record));
        const std::string where = "record: " + testing::PrintToString(s.record);
        EXPECT_EQ(Bytes(doc.m_strFieldName), name) << where;
        EXPECT_EQ(Bytes(doc.m_strFieldValue), s.value) << where;
        EXPECT_EQ(doc.m_bInValue, s.in_value) << where;
        EXPECT_EQ(doc.m_bValueMiddle, s.middle) << where;
        EXPECT_EQ(doc.m_bValueEnds, s.ends) << where;
        EXPECT_EQ(doc.m_bSkipRecord, FALSE) << where;
        EXPECT_EQ(doc.m_bRichText, FALSE) << where;
    }
}

TEST(ParserTest, ValueOverSeveralRecords) {
    RunSteps({{"\"Address\" \"Main Street 1", "Main Street 1", 1, 0, 0},
              {"Springfield", "Springfield", 1, 1, 0},
              {"", "", 1, 1, 0},
              {"  ", "  ", 1, 1, 0},
              {"\"x\" \"y", "\"x\" \"y", 1, 1, 0},
              {"$RichText$s$t", "$RichText$s$t", 1, 1, 0},
              {"Ohio\"", "Ohio", 0, 1, 1}},
             "Address");
}

TEST(ParserTest, ClosingRecordLosesOnlyItsLastByte) {
    const struct {
        std::string record;
        std::string value;
    } cases[] = {
        {"\"", ""},
        {"say \"\"hi\"\"", "say \"\"hi\""},
        {"\"a\" \"b\"", "\"a\" \"b"},
        {"$RichText$s$t\"", "$RichText$s$t"},
    };
    for (const auto& c : cases) {
        // Opening record directly followed by its closing record.
        RunSteps({{"\"N\" \"first", "first", 1, 0, 0}, {c.record, c.value, 0, 0, 1}}, "N");
    }
}

TEST(ParserTest, SkippedRecordChangesNothingElse) {
    CXmlDoc doc;
    doc.m_strFieldName = "keep";
    doc.m_strFieldValue = "raw & value";
    doc.m_bValueMiddle = TRUE;
    doc.m_bValueEnds = TRUE;
    doc.m_bRichText = TRUE;
    doc.m_strRichStyle = "s";
    doc.ParseRecord(CString());
    EXPECT_EQ(doc.m_bSkipRecord, TRUE);
    EXPECT_EQ(Bytes(doc.m_strFieldName), "keep");
    EXPECT_EQ(Bytes(doc.m_strFieldValue), "raw & value");  // no encoding ran
    EXPECT_EQ(doc.m_bInValue, FALSE);
    EXPECT_EQ(doc.m_bValueMiddle, TRUE);
    EXPECT_EQ(doc.m_bValueEnds, TRUE);
    EXPECT_EQ(doc.m_bRichText, TRUE);
    EXPECT_EQ(Bytes(doc.m_strRichStyle), "s");
    // The next record clears the skip flag on entry.
    doc.ParseRecord(CString("\"a\" \"b\""));
    EXPECT_EQ(doc.m_bSkipRecord, FALSE);
}

TEST(ParserTest, FlagsAreSetToOneAndLeftForTheWriter) {
    CXmlDoc doc;
    doc.ParseRecord(CString("\"N\" \"x"));
    EXPECT_EQ(doc.m_bInValue, 1);
    doc.ParseRecord(CString("y"));
    EXPECT_EQ(doc.m_bValueMiddle, 1);
    doc.ParseRecord(CString("z\""));
    EXPECT_EQ(doc.m_bValueEnds, 1);
    EXPECT_EQ(doc.m_bValueMiddle, 1);  // only the writer clears it
    // Without the writer clearing the flags, a new field leaves them set.
    doc.ParseRecord(CString("\"M\" \"w\""));
    EXPECT_EQ(doc.m_bValueEnds, 1);
    EXPECT_EQ(doc.m_bInValue, 0);
    // An empty record after an opening record continues the value.
    CXmlDoc open;
    open.ParseRecord(CString("\"N\" \"x"));
    open.ParseRecord(CString());
    EXPECT_EQ(open.m_bSkipRecord, FALSE);
    EXPECT_EQ(open.m_bValueMiddle, 1);
    EXPECT_EQ(open.m_bInValue, 1);
}

struct RichCase {
    std::string record;
    std::string style;  // m_strRichStyle afterwards; it starts as "old"
    std::string value;
    bool rich;
    Kind kind;
};

TEST(ParserTest, RichTextPrefix) {
    const RichCase cases[] = {
        {"\"N\" \"$RichText$font-size:10pt$Hello\"", "font-size:10pt", "Hello", true, complete},
        {"\"N\" \"abc$RichText$x$y\"", "x", "y", true, complete},
        {"\"N\" \"$RichText$no style\"", "old", "no style", true, complete},
        {"\"N\" \"$RichText$\"", "old", "", true, complete},
        {"\"N\" \"$RichText$$v\"", "", "v", true, complete},
        {"\"N\" \"$RichText$a$b$c\"", "a", "b$c", true, complete},
        {"\"N\" \"$RichText$a \"q\" & \x9f$\x9f\"", "a \"q\" & \x9f", "\x9f", true, complete},
        {"\"N\" \"$RichText$s$first line", "s", "first line", true, opening},
        {"\"N\" \"$RichText$s$", "s", "", true, opening},
        {"\"N\" \"$richtext$s$v\"", "old", "$richtext$s$v", false, complete},
        {"\"N\" \"$RichText\"", "old", "$RichText", false, complete},
    };
    for (const auto& c : cases) {
        CXmlDoc doc;
        doc.m_bUtf8Input = TRUE;
        doc.m_strRichStyle = "old";
        doc.ParseRecord(Text(c.record));
        const std::string where = "record: " + testing::PrintToString(c.record);
        EXPECT_EQ(doc.m_bRichText, c.rich ? TRUE : FALSE) << where;
        EXPECT_EQ(Bytes(doc.m_strRichStyle), c.style) << where;
        EXPECT_EQ(Bytes(doc.m_strFieldValue), c.value) << where;
        EXPECT_EQ(Bytes(doc.m_strFieldName), "N") << where;
        EXPECT_EQ(doc.m_bInValue, c.kind == opening ? TRUE : FALSE) << where;
    }
}

TEST(ParserTest, EveryValueIsEncodedOnce) {
    const struct {
        std::string record;
        bool in_value;
        std::string value;
    } cases[] = {
        {"\"N\" \"x~y & \x9f\"", false, "x\r\ny &amp; \xc4\x8d"},
        {"\"N\" \"$RichText$a~&$<b>\"", false, "&lt;b&gt;"},
        {"\"N\" \"&amp;", false, "&amp;amp;"},
        {"\"q\" <&>", true, "&quot;q&quot; &lt;&amp;&gt;"},
        {"a~\"", true, "a\r\n"},
    };
    for (const auto& c : cases) {
        CXmlDoc doc;
        doc.m_bInValue = c.in_value ? TRUE : FALSE;
        doc.ParseRecord(Text(c.record));
        EXPECT_EQ(Bytes(doc.m_strFieldValue), c.value)
            << "record: " << testing::PrintToString(c.record);
    }
    // The name and the style are kept as they stand; the writer encodes them.
    CXmlDoc doc;
    doc.ParseRecord(CString("\"<&\x9f\" \"$RichText$a~&\x9f$v\""));
    EXPECT_EQ(Bytes(doc.m_strFieldName), "<&\x9f");
    EXPECT_EQ(Bytes(doc.m_strRichStyle), "a~&\x9f");
}

}  // namespace

// The record kind the writer switches on, read off the flags as the parser
// leaves them (skip, in value, middle, ends). The two states the parser
// never leaves are named as such, so that the writer handles them openly.
TEST(ParserTest, RecordKindFromTheFlags) {
    struct Case {
        bool skip, inValue, middle, ends;
        RecordKind kind;
    };
    const std::vector<Case> cases = {
        {true, false, false, false, RecordKind::skipped},
        {true, true, true, false, RecordKind::skipped},  // the skip flag decides alone
        {false, false, false, false, RecordKind::complete},
        {false, true, false, false, RecordKind::opening},
        {false, true, true, false, RecordKind::continuing},
        {false, false, false, true, RecordKind::closing},
        {false, false, true, true, RecordKind::closing},
        {false, false, true, false, RecordKind::inconsistent},
        {false, true, false, true, RecordKind::inconsistent},
        {false, true, true, true, RecordKind::inconsistent},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordKindOf(c.skip, c.inValue, c.middle, c.ends), c.kind)
            << c.skip << c.inValue << c.middle << c.ends;

    // And from a real run of records.
    CXmlDoc doc;
    doc.m_bUtf8Input = TRUE;
    const std::vector<std::pair<std::string, RecordKind>> records = {
        {"\"a\" \"1\"", RecordKind::complete}, {"", RecordKind::skipped},
        {"\"b\" \"2", RecordKind::opening},     {"", RecordKind::continuing},
        {"3", RecordKind::continuing},          {"4\"", RecordKind::closing},
    };
    for (const auto& [record, kind] : records) {
        doc.ParseRecord(CString(record));
        EXPECT_EQ(doc.RecordKindNow(), kind) << record;
        if (kind == RecordKind::closing) doc.m_bValueMiddle = doc.m_bValueEnds = FALSE;  // as the writer does
    }
}
