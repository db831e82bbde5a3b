// CString: the substring, search, trim and first-byte rules the conversion
// relies on, and zero bytes as ordinary content.
#include "framework/cstring.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Copies the whole content, zero bytes included, so that a comparison with an std::string checks
// every byte and not just the part before a zero.
std::string Bytes(const CString& s) {
    return std::string(s.View());
}

// One row of a table for Mid or Delete: the text, the start and count given, and the bytes
// expected. The tests for Mid with a start only leave count at 0 and do not pass it.
struct MidCase {
    const char* text;
    int first;
    int count;
    const char* expected;
};

// A negative start counts as 0 and keeps the count: Mid(-2, 3) on "hello" gives "hel". A count
// past the end stops at the end: Mid(3, 10) gives "lo". A negative count, or a start at or past
// the length, gives an empty string.
TEST(CStringTest, MidClampsStartAndCount) {
    const MidCase cases[] = {
        {"hello", 1, 3, "ell"},      {"hello", -2, 3, "hel"}, {"hello", 1, -1, ""},
        {"hello", 3, 10, "lo"},      {"hello", 4, 1, "o"},    {"hello", 5, 1, ""},
        {"hello", 6, 2, ""},         {"hello", 2, 0, ""},     {"", 0, 3, ""},
        {"hello", -9, 100, "hello"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Bytes(CString(c.text).Mid(c.first, c.count)), c.expected)
            << c.text << " Mid(" << c.first << ", " << c.count << ")";
    }
}

// Mid(4) on "hello" takes 5 - 4 = 1 byte, "o"; a start at or past the length gives an empty string
// rather than failing.
TEST(CStringTest, MidToTheEndTakesLengthMinusStart) {
    const MidCase cases[] = {
        {"hello", 0, 0, "hello"}, {"hello", 1, 0, "ello"}, {"hello", 4, 0, "o"},
        {"hello", 5, 0, ""},      {"hello", 7, 0, ""},     {"hello", -2, 0, "hello"},
        {"", 0, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Bytes(CString(c.text).Mid(c.first)), c.expected)
            << c.text << " Mid(" << c.first << ")";
    }
}

TEST(CStringTest, LeftTakesTheFirstBytes) {
    const struct {
        int count;
        const char* expected;
    } cases[] = {{-1, ""}, {0, ""}, {2, "ab"}, {3, "abc"}, {10, "abc"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Bytes(CString("abc").Left(c.count)), c.expected) << "Left(" << c.count << ")";
    }
}

// Unlike Mid, a negative start is not clamped: Find('b', -1) and Find('a', -5) give -1. A start at
// or past the length also gives -1.
TEST(CStringTest, FindByteFromStart) {
    const struct {
        char ch;
        int start;
        int expected;
    } cases[] = {
        {'b', 0, 1},   {'b', 1, 1},   {'b', 2, 4},  {'c', 5, 5},  {'b', 5, -1},
        {'b', -1, -1}, {'a', -5, -1}, {'a', 6, -1}, {'a', 7, -1}, {'z', 0, -1},
    };
    const CString text("abcabc");
    for (const auto& c : cases) {
        EXPECT_EQ(text.Find(c.ch, c.start), c.expected) << c.ch << " from " << c.start;
    }
    EXPECT_EQ(CString().Find('a', 0), -1);
}

TEST(CStringTest, FindSubstringGivesFirstOccurrence) {
    const CString text("a$/Span$b$Span$c$Span$");
    EXPECT_EQ(text.Find("$Span$"), 9);
    EXPECT_EQ(text.Find("$/Span$"), 1);
    EXPECT_EQ(text.Find("$Span$", 10), 16);
    EXPECT_EQ(text.Find("$RichText$"), -1);
    EXPECT_EQ(CString("$Spa").Find("$Span$"), -1);
    EXPECT_EQ(CString().Find("$"), -1);
    EXPECT_TRUE(text.Contains("$/Span$"));
    EXPECT_FALSE(CString("$span$").Contains("$Span$"));
}

// Index 0 of an empty string, and indexes outside the content such as 2 or -1 on "ab", read as a
// zero byte, so a check on the first byte needs no length test.
TEST(CStringTest, FirstByteOfEmptyStringMatchesNoPrintableByte) {
    const CString empty;
    for (int ch = 0x20; ch < 0x7F; ++ch) {
        EXPECT_NE(empty.GetAt(0), static_cast<char>(ch)) << ch;
    }
    const CString text("ab");
    EXPECT_EQ(text.GetAt(0), 'a');
    EXPECT_EQ(text.GetAt(1), 'b');
    EXPECT_EQ(text.GetAt(2), '\0');
    EXPECT_EQ(text.GetAt(-1), '\0');
}

// The (pointer, length) constructor keeps zero bytes, and Find, Mid and += treat them as ordinary
// bytes.
TEST(CStringTest, ZeroByteIsOrdinaryContent) {
    CString s("a\0b$\0", 5);
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_EQ(s.Find('b'), 2);
    EXPECT_EQ(s.Find('\0', 2), 4);
    EXPECT_EQ(s.Find("$"), 3);
    EXPECT_EQ(Bytes(s.Mid(1, 3)), std::string("\0b$", 3));
    s += CString("\0z", 2);
    EXPECT_EQ(Bytes(s), std::string("a\0b$\0\0z", 7));
    // A C string ends at its zero byte; a null pointer gives an empty string.
    EXPECT_EQ(CString("ab\0cd").GetLength(), 2);
    EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());
}

// Delete clamps the same way as Mid and removes what Mid would take: Delete(-2, 3) on "hello"
// removes "hel" and leaves "lo".
TEST(CStringTest, DeleteClampsLikeMid) {
    const MidCase cases[] = {
        {"hello", 1, 3, "ho"},  {"hello", -2, 3, "lo"}, {"hello", 1, -1, "hello"},
        {"hello", 3, 10, "hel"}, {"hello", 5, 1, "hello"}, {"hello", 9, 1, "hello"},
        {"", 0, 3, ""},
    };
    for (const auto& c : cases) {
        CString s(c.text);
        EXPECT_EQ(Bytes(s.Delete(c.first, c.count)), c.expected)
            << c.text << " Delete(" << c.first << ", " << c.count << ")";
    }
}

TEST(CStringTest, SwapAndAssignExchangeWholeContent) {
    CString s("ab");
    std::string other("xyz\0", 4);
    s.Swap(other);
    EXPECT_EQ(Bytes(s), std::string("xyz\0", 4));
    EXPECT_EQ(other, "ab");
    s.Assign(std::string_view("\0q", 2));
    EXPECT_EQ(Bytes(s), std::string("\0q", 2));
}

// Replace returns the number of replacements and carries on after the inserted text, so "aa" with
// "a" replaced by "aa" becomes "aaaa" after 2 replacements and does not loop.
TEST(CStringTest, ReplaceDoesNotSearchInsertedText) {
    CString s("a~b~~");
    EXPECT_EQ(s.Replace("~", "\r\n"), 3);
    EXPECT_EQ(Bytes(s), "a\r\nb\r\n\r\n");
    CString grow("aa");
    EXPECT_EQ(grow.Replace("a", "aa"), 2);
    EXPECT_EQ(Bytes(grow), "aaaa");
    CString none("abc");
    EXPECT_EQ(none.Replace("x", "y"), 0);
    EXPECT_EQ(Bytes(none), "abc");
}

}  // namespace
