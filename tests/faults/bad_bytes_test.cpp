// Bytes that no data file should hold: zero bytes, and invalid UTF-8 in a
// file that says it is UTF-8. The conversion never fails on them, and never
// lets them pick a file other than the one named.
#include "convert/xmldoc.h"
#include "fault_support.h"
#include "framework/cfile.h"
#include "framework/exceptions.h"
#include "tests/support/xfdf_pieces.h"

#include <gtest/gtest.h>

#include <string>

namespace faults {

using namespace testsupport;  // the pieces of the expected XFDF
namespace {

using namespace std::string_literals;

const std::string kNulData =
    "\"nul PDF\0X\"\r\n"
    "\"Na\0me\" \"va\0lue\"\r\n"
    "\"Rich\" \"$RichText$font\0-size:10pt$a\0b\"\r\n"
    "\"\0\" \"x\"\r\n"
    "\"Open\" \"one\0\r\n\0two\"\r\n"s;

// In a code page 852 file a zero byte is a control byte like the others:
// U+FFFD in names, styles, values and the PDF path.
TEST(BadBytesTest, ZeroBytesOfCodePage852BecomeTheReplacementCharacter) {
    TempDir dir;
    const std::string data = dir / "nul.txt";
    const std::string xfdf = dir / "nul.XFDF";
    WriteFile(data, kNulData);

    const Conversion result = Convert(data, xfdf);

    EXPECT_TRUE(result.opened);
    EXPECT_TRUE(result.messages.empty());
    const std::string u = "\xEF\xBF\xBD";
    std::string expected = kHeader;
    expected += FieldStart("Na" + u + "me") + kPlainStart + "va" + u + "lue" + kPlainEnd;
    expected += FieldStart("Rich") + kRichStart + "font" + u + "-size:10pt" + kRichStartEnd + "a" +
                u + "b" + kRichEnd;
    expected += FieldStart(u) + kPlainStart + "x" + kPlainEnd;
    expected += FieldStart("Open") + kPlainStart + "one" + u + "\r\n" + u + "two" + kPlainEnd;
    expected += Footer("PDF" + u + "X.PDF");
    EXPECT_EQ(ReadFile(xfdf), expected);
}

// In a UTF-8 file a zero byte ends the piece of output that holds it: a
// name, a style, a value or the PDF path is written up to it.
TEST(BadBytesTest, ZeroBytesOfAUtf8FileEndThePieceThatHoldsThem) {
    TempDir dir;
    const std::string data = dir / "nul.txt";
    const std::string xfdf = dir / "nul.XFDF";
    WriteFile(data, "[UTF-8]\r\n" + kNulData);

    const Conversion result = Convert(data, xfdf);

    EXPECT_TRUE(result.opened);
    EXPECT_TRUE(result.messages.empty());
    std::string expected = kHeader;
    expected += FieldStart("Na") + kPlainStart + "va" + kPlainEnd;
    expected += FieldStart("Rich") + kRichStart + "font" + kRichStartEnd + "a" + kRichEnd;
    expected += FieldStart("") + kPlainStart + "x" + kPlainEnd;
    expected += FieldStart("Open") + kPlainStart + "one\r\n" + kPlainEnd;
    expected += Footer("PDF");
    EXPECT_EQ(ReadFile(xfdf), expected);
}

// A UTF-8 data file's values, names and paths go out byte for byte, valid
// UTF-8 or not; a sequence cut by a line break stays cut.
TEST(BadBytesTest, InvalidUtf8PassesUnchanged) {
    TempDir dir;
    const std::string data = dir / "bad-utf8.txt";
    const std::string xfdf = dir / "bad-utf8.XFDF";
    const std::string bad = "\x9F\xC4 \xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \xFF\xFE ~ & <";
    std::string input = "[UTF-8]\r\n\"bad-utf8 f\xC3rm\"\r\n";
    input += "\"Bad\xC3\" \"" + bad + "\"\r\n";
    input += "\"Cut\" \"ab\xC4\r\n\x8D\"\r\n";
    WriteFile(data, input);

    const Conversion result = Convert(data, xfdf);

    EXPECT_TRUE(result.opened);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_EQ(ReadFile(xfdf), kHeader + FieldStart("Bad\xC3") + kPlainStart + bad + kPlainEnd +
                                  FieldStart("Cut") + kPlainStart + "ab\xC4\r\n\x8D" + kPlainEnd +
                                  Footer("f\xC3rm.PDF"));
}

// A zero byte in the XFDF name of a UTF-8 data file would make the system
// see a shorter name: the file "victim" for "victim\0x". Such a path cannot
// be qualified, so no file is removed or written at all.
TEST(BadBytesTest, ZeroByteInTheXfdfPathPicksNoOtherFile) {
    TempDir dir;
    const std::string data = dir / "nul-target.txt";
    const std::string victim = dir / "victim";
    WriteFile(victim, "the user's own file");
    WriteFile(data, "[UTF-8]\r\n\"" + victim + "\0x form\"\r\n\"A\" \"1\"\r\n"s);

    MessageLog log;
    CXmlDoc doc;
    doc.SetPathName(CString(data), FALSE);
    ASSERT_EQ(doc.OpenDataFile(), TRUE);
    ASSERT_EQ(doc.m_strXfdfPath.Str(), victim + "\0x.XFDF"s);
    try {
        doc.SetPathName(doc.m_strXfdfPath, FALSE);
        doc.SaveXfdf();
        ADD_FAILURE() << "a path with a zero byte was taken";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::nameHoldsZeroByte);
    }
    EXPECT_THROW(CFile::Remove(CString(victim + "\0x"s)), CFileException);

    EXPECT_EQ(ReadFile(victim), "the user's own file");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"nul-target.txt", "victim"}));
    EXPECT_TRUE(log.messages().empty());
}

// In a code page 852 file the zero byte becomes U+FFFD in the file name:
// a name of its own, beside the victim.
TEST(BadBytesTest, ZeroByteInACodePage852XfdfPathNamesAFileOfItsOwn) {
    TempDir dir;
    const std::string data = dir / "nul-target.txt";
    const std::string victim = dir / "victim";
    WriteFile(victim, "the user's own file");
    WriteFile(data, "\"" + victim + "\0x form\"\r\n\"A\" \"1\"\r\n"s);

    MessageLog log;
    CXmlDoc doc;
    doc.SetPathName(CString(data), FALSE);
    ASSERT_EQ(doc.OpenDataFile(), TRUE);
    ASSERT_EQ(doc.m_strXfdfPath.Str(), victim + "\xEF\xBF\xBDx.XFDF");
    doc.SetPathName(doc.m_strXfdfPath, FALSE);
    doc.SaveXfdf();

    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(ReadFile(victim), "the user's own file");
    EXPECT_EQ(dir.Names(),
              (std::vector<std::string>{"nul-target.txt", "victim", "victim\xEF\xBF\xBDx.XFDF"}));
}

}  // namespace
}  // namespace faults
