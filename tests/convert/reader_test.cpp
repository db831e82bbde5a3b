// The data file reader: the marker line, the two header forms with their
// line ends, and the assembly of the body into records.
#include "convert_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using namespace testsupport;

struct HeaderCase {
    std::string input;
    bool utf8;
    std::string xfdf;
    std::string pdf;
    std::vector<std::string> records;
};

TEST(ReaderTest, HeaderForms) {
    const HeaderCase cases[] = {
        // Marker line and quoted form.
        {"[UTF-8]\r\n\"C:\\Temp\\f123 C:\\Forms\\tax\"\r\n",
         true,
         "C:\\Temp\\f123.XFDF",
         "C:\\Forms\\tax.PDF",
         {""}},
        {"[UTF-8] x\r\n\"a b\"\r\n", true, "a.XFDF", "b.PDF", {""}},
        {"[UTF-8]", true, ".XFDF", ".PDF", {""}},
        {"[UTF-8]\n\"a b\"\nrec", true, "a.XFDF", "b.PDF", {"rec"}},
        // Other marker lines are read and have no effect.
        {"[utf-8]\r\nA\r\nB\r\n", false, "A.XFDF", "B.PDF", {""}},
        {"[CP852]\r\nA\r\nB\r\n", false, "A.XFDF", "B.PDF", {""}},
        {"[UTF-8\r\nA\r\nB\r\n", false, "A.XFDF", "B.PDF", {""}},
        {"[\r\n\"a b\"\r\n", false, "a.XFDF", "b.PDF", {""}},
        // Only the first line can be a marker line.
        {"[X]\r\n[UTF-8]\r\nP\r\nr", false, "[UTF-8].XFDF", "P.PDF", {"r"}},
        {"A\r\n[UTF-8]\r\nr", false, "A.XFDF", "[UTF-8].PDF", {"r"}},
        // Two-line form; an empty first line is its target line.
        {"C:\\Temp\\f123\r\nC:\\Forms\\tax\r\n",
         false,
         "C:\\Temp\\f123.XFDF",
         "C:\\Forms\\tax.PDF",
         {""}},
        {"\r\nPDF\r\nbody", false, ".XFDF", "PDF.PDF", {"body"}},
        {"a\nb\nbody", false, "a.XFDF", "b.PDF", {"body"}},
        {"a b\r\n\"c d\"\r\n", false, "a b.XFDF", "\"c d\".PDF", {""}},
        {"only", false, "only.XFDF", ".PDF", {""}},
        {"a\r", false, "a.XFDF", ".PDF", {""}},
        // A lone CR pulls the next byte into the header line.
        {"abc\rdef\r\nghi\r\n", false, "abcd.XFDF", "ef.PDF", {"ghi", ""}},
        {"\"a b\"\rxyz", false, "a.XFDF", "b\".PDF", {"yz"}},
        // Quoted form: XFDF base between the quote and the first space, PDF
        // base after it without the line's last byte.
        {"\"C:\\f\"\r\n", false, ".XFDF", "\"C:\\f.PDF", {""}},
        {"\"C:\\a b\\c C:\\d\"\r\n", false, "C:\\a.XFDF", "b\\c C:\\d.PDF", {""}},
        {"\"C:\\a C:\\b\r\n", false, "C:\\a.XFDF", "C:\\.PDF", {""}},
        {"\" x\"\r\n", false, ".XFDF", "x.PDF", {""}},
        {"\"ab \r\n", false, "ab.XFDF", ".PDF", {""}},
        {"\"ab \"\r\n", false, "ab.XFDF", ".PDF", {""}},
        {"\"ab  \"\r\n", false, "ab.XFDF", " .PDF", {""}},
        {"\"\r\n", false, ".XFDF", ".PDF", {""}},
        {"\"x\r\n", false, ".XFDF", "\".PDF", {""}},
        {"\"a b\"", false, "a.XFDF", "b.PDF", {""}},
        // A byte order mark makes the file UTF-8; a marker line may follow it.
        {"\xEF\xBB\xBF[UTF-8]\r\n\"a b\"\r\nr", true, "a.XFDF", "b.PDF", {"r"}},
        {"\xEF\xBB\xBF[CP852]\r\nA\r\nB\r\n", true, "A.XFDF", "B.PDF", {""}},
        {"\xEF\xBB\xBF\"a b\"\r\nr", true, "a.XFDF", "b.PDF", {"r"}},
        {"\xEF\xBB\xBF"
         "A\r\nB",
         true,
         "A.XFDF",
         "B.PDF",
         {""}},
        {"\xEF\xBB\xBF", true, ".XFDF", ".PDF", {""}},
        {"\xEF\xBB\xBF\rx\"a b\"", true, "x.XFDF", "\"a b\".PDF", {""}},
        // Not a byte order mark: cut short, or not at the start.
        {"\xEF\xBB\r\nB", false, "\xEF\xBB.XFDF", "B.PDF", {""}},
        {"A\r\n\xEF\xBB\xBF"
         "B\r\n",
         false,
         "A.XFDF",
         "\xEF\xBB\xBF"
         "B.PDF",
         {""}},
        // Names keep every byte as it is.
        {"\"C:\\\xa0\x9f\t& b<\xff\"\r\n", false, "C:\\\xa0\x9f\t&.XFDF", "b<\xff.PDF", {""}},
        // Missing lines read as empty.
        {"", false, ".XFDF", ".PDF", {""}},
    };
    for (const auto& c : cases) {
        CXmlDoc doc;
        Load(doc, c.input);
        const std::string where = "input: " + testing::PrintToString(c.input);
        EXPECT_EQ(doc.m_bUtf8Input, c.utf8 ? TRUE : FALSE) << where;
        EXPECT_EQ(Bytes(doc.m_strXfdfPath), c.xfdf) << where;
        EXPECT_EQ(Bytes(doc.m_strPdfPath), c.pdf) << where;
        EXPECT_EQ(Records(doc), c.records) << where;
    }
}

TEST(ReaderTest, WorkedExample) {
    CXmlDoc doc;
    Load(doc,
         "[UTF-8]\r\n\"C:\\Temp\\f123 C:\\Forms\\tax\"\r\n\"A\" \"one\r\ntwo\"\r\n"
         "\"B\" \"b\nc\"\n\r\"C\" \"c\"\r\r\n");
    EXPECT_EQ(doc.m_bUtf8Input, TRUE);
    EXPECT_EQ(Bytes(doc.m_strXfdfPath), "C:\\Temp\\f123.XFDF");
    EXPECT_EQ(Bytes(doc.m_strPdfPath), "C:\\Forms\\tax.PDF");
    const std::vector<std::string> expected = {"\"A\" \"one", "two\"", "\"B\" \"b c\"",
                                               "\"C\" \"c\"", ""};
    EXPECT_EQ(Records(doc), expected);
    // The reader touches nothing else.
    EXPECT_TRUE(doc.m_strFieldName.IsEmpty());
    EXPECT_TRUE(doc.m_strFieldValue.IsEmpty());
    EXPECT_EQ(doc.m_bInValue, FALSE);
    EXPECT_EQ(doc.m_bRichText, FALSE);
}

struct BodyCase {
    std::string body;
    std::vector<std::string> records;
};

const std::vector<BodyCase>& AssemblyCases() {
    static const std::vector<BodyCase> cases = {
        {"", {""}},
        {"x", {"x"}},
        {"x  ", {"x  "}},
        {"x  \r\n", {"x", ""}},
        {"x\n", {"x"}},
        {"x\r", {"x"}},
        {"x  \n", {"x  "}},
        {"x\t\r\n", {"x\t", ""}},
        {"a \t \r\n", {"a \t", ""}},
        {"  x\r\n", {"  x", ""}},
        {"a\r\nb\n\rc", {"a", "b", "c"}},
        // A lone line-break byte reads as one space.
        {"a\nb\r\n", {"a b", ""}},
        {"a\rb\r\n", {"a b", ""}},
        {"a\n\nb\r\n", {"a  b", ""}},
        {"a\r\rb\r\n", {"a  b", ""}},
        {"a\n\n\r", {"a", ""}},
        {"a\r\r\n", {"a", ""}},
        {"a\n\n\n", {"a  "}},
        {"c\r\n\nd  \n", {"c", " d  "}},
        // Blank lines give empty records.
        {"\r\n\r\n", {"", "", ""}},
        {"\n\r\n\r", {"", "", ""}},
        {"\r\n\n\r", {"", "", ""}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"   \r\n", {"", ""}},
        // Any byte but CR and LF is record content.
        {"\x9f\xff\x80\r\n", {"\x9f\xff\x80", ""}},
        {"a\0b\r\n\0"s, {"a\0b"s, "\0"s}},
    };
    return cases;
}

TEST(ReaderTest, RecordAssembly) {
    const std::string header = "A\r\nB\r\n";
    for (const auto& c : AssemblyCases()) {
        CXmlDoc doc;
        Load(doc, header + c.body);
        EXPECT_EQ(Records(doc), c.records) << "body: " << testing::PrintToString(c.body);
        EXPECT_EQ(Bytes(doc.m_strPdfPath), "B.PDF");
    }
}

// The reader takes the body in blocks of 64 KB: every case again, placed so
// that each of its bytes in turn lies on either side of a block's end.
TEST(ReaderTest, RecordAssemblyAcrossBlockEnds) {
    constexpr std::size_t kBlock = 64 * 1024;
    for (const auto& c : AssemblyCases()) {
        for (std::size_t lead = kBlock - 12; lead <= kBlock + 2; ++lead) {
            const std::string filler(lead - 2, 'f');
            CXmlDoc doc;
            Load(doc, "A\r\nB\r\n" + filler + "\r\n" + c.body);
            std::vector<std::string> expected = {filler};
            expected.insert(expected.end(), c.records.begin(), c.records.end());
            ASSERT_EQ(Records(doc), expected)
                << "body: " << testing::PrintToString(c.body) << " from " << lead;
        }
    }
}

TEST(ReaderTest, LongRecordsCrossTheBuffer) {
    const std::string first(5000, 'a');
    const std::string second(9000, 'b');
    CXmlDoc doc;
    Load(doc, "A\r\nB\r\n" + first + "\r\n" + second);
    const std::vector<std::string> expected = {first, second};
    EXPECT_EQ(Records(doc), expected);
}

TEST(ReaderTest, LongHeaderLinesHaveNoLimit) {
    const std::string base(6000, 'p');
    CXmlDoc doc;
    Load(doc, "\"" + base + " " + base + "\"\r\nr");
    EXPECT_EQ(Bytes(doc.m_strXfdfPath), base + ".XFDF");
    EXPECT_EQ(Bytes(doc.m_strPdfPath), base + ".PDF");
    EXPECT_EQ(Records(doc), std::vector<std::string>{"r"});
}

}  // namespace
