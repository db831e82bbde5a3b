// Data files far larger than any form: one record of 100 MB, a million
// records, and a million styled runs in one value. Each must convert
// completely, every byte in its place.
#include "fault_support.h"
#include "tests/support/xfdf_pieces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace faults {

using namespace testsupport;  // the pieces of the expected XFDF
namespace {

// Compares two large byte strings; on a difference it tells where, rather
// than printing both.
testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return testing::AssertionSuccess();
    const auto diff = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    const auto at = static_cast<std::size_t>(diff.first - actual.begin());
    const std::size_t from = at < 40 ? 0 : at - 40;
    return testing::AssertionFailure()
           << "sizes " << actual.size() << " and " << expected.size() << ", first difference at "
           << at << "\n  actual:   ...\"" << actual.substr(from, 80) << "\"\n  expected: ...\""
           << expected.substr(from, 80) << "\"";
}

std::string Repeat(const std::string& unit, std::size_t times) {
    std::string out;
    out.reserve(unit.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += unit;
    return out;
}

// 20 bytes of code page 852: "Žluťoučký kůň & <b>~", and what the value
// encoding makes of them.
const std::string kCp852Unit = "\xA6lu\x9Cou\x9Fk\xEC k\x85\xE5 & <b>~";
const std::string kEncodedUnit = "Žluťoučký kůň &amp; &lt;b&gt;\r\n";

TEST(LargeInputTest, OneRecordOf100MB) {
    constexpr std::size_t kUnits = 5'000'000;  // 100 MB of value
    TempDir dir;
    const std::string data = dir / "big.txt";
    const std::string xfdf = dir / "big.XFDF";
    WriteFile(data, "\"big form\"\r\n\"Big\" \"" + Repeat(kCp852Unit, kUnits) + "\"\r\n");

    const Conversion result = Convert(data, xfdf);

    EXPECT_TRUE(result.opened);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_TRUE(SameBytes(ReadFile(xfdf), kHeader + FieldStart("Big") + kPlainStart +
                                              Repeat(kEncodedUnit, kUnits) + kPlainEnd +
                                              Footer("form.PDF")));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"big.XFDF", "big.txt"}));
}

// A million fields, every tenth one over three lines.
TEST(LargeInputTest, AMillionRecords) {
    constexpr int kFields = 1'000'000;
    TempDir dir;
    const std::string data = dir / "many.txt";
    const std::string xfdf = dir / "many.XFDF";
    std::string input = "many\r\nform\r\n";
    std::string expected = kHeader;
    for (int i = 0; i < kFields; ++i) {
        const std::string n = std::to_string(i);
        expected += FieldStart("F" + n) + kPlainStart;
        if (i % 10 == 0) {
            input += "\"F" + n + "\" \"" + n + "\r\n\x9F\r\n&\"\r\n";
            expected += n + "\r\nč\r\n&amp;" + kPlainEnd;
        } else {
            input += "\"F" + n + "\" \"" + n + "~\xAC\"\r\n";
            expected += n + "\r\nČ" + kPlainEnd;
        }
    }
    expected += Footer("form.PDF");
    WriteFile(data, input);

    const Conversion result = Convert(data, xfdf);

    EXPECT_TRUE(result.opened);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_TRUE(SameBytes(ReadFile(xfdf), expected));
}

// One value of a million runs that never close ("$Span$b$x" over and over,
// 9 MB): each opens a span element, and the writer closes them all at the
// value's end. The markup's work grows with the value, not with its square.
TEST(LargeInputTest, AMillionStyledRunsInOneValue) {
    constexpr std::size_t kRuns = 1'000'000;
    TempDir dir;
    const std::string data = dir / "runs.txt";
    const std::string xfdf = dir / "runs.XFDF";
    WriteFile(data, "\"runs form\"\r\n\"Runs\" \"" + Repeat("$Span$b$x", kRuns) + "\"\r\n");

    const Conversion result = Convert(data, xfdf);

    EXPECT_TRUE(result.opened);
    EXPECT_TRUE(result.messages.empty());
    EXPECT_TRUE(SameBytes(ReadFile(xfdf), kHeader + FieldStart("Runs") + kPlainStart +
                                              Repeat("<span style=\"b\">x", kRuns) +
                                              Repeat("</span\r\n>", kRuns) + kPlainEnd +
                                              Footer("form.PDF")));
}

}  // namespace
}  // namespace faults
