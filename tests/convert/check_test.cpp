// The checks of a data file's first bytes: what is cut off by the end of
// what was read is not taken for a mistake. (The warnings themselves are
// tested through pdfform-convert, in tests/hostile/.)
#include "convert/datafile_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DataFileCheckTest, WhatTheEndOfTheCheckedBytesCutsIsNoMistake) {
    struct Case {
        const char* name;
        std::string start;
        std::size_t complete, cut;  // warnings for the whole file, and for a file that goes on
    } cases[] = {
        {"a value cut before its entity ends", "[UTF-8]\r\n\"o f\"\r\n\"A\" \"x &am", 1, 0},
        // Whole, the file ends in a byte that is no UTF-8: the letters then
        // look like Windows-1250; cut, it looks like UTF-8 without its marker.
        {"UTF-8 cut inside a letter", "\"o f\"\r\n\"A\" \"a\xC5\x99\xC5", 1, 1},
        {"UTF-16 cut inside a surrogate pair", "\xFF\xFE\"\0o\0 \0f\0\"\0\r\0\n\0\x34\xD8", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckDataFile(c.start, true).size(), c.complete) << c.name;
        EXPECT_EQ(CheckDataFile(c.start, false).size(), c.cut) << c.name;
    }
}

// UTF-16 without its byte order mark is said once, in place of what its
// zero bytes would otherwise look like; Czech text whose letters have no
// zero byte still has enough of them in spaces, quotes and digits.
TEST(DataFileCheckTest, SaysUtf16WithoutItsMark) {
    using namespace std::string_literals;
    const std::string utf16 = "it looks like UTF-16 without a byte order mark: save it as UTF-8 with [UTF-8] or in "
                              "code page 852";
    struct Case {
        const char* name;
        std::string start;
        bool warned;
    } cases[] = {
        {"little-endian", "\"\0o\0 \0f\0\"\0\r\0\n\0"s, true},
        {"big-endian", "\0\"\0o\0 \0f\0\"\0\r\0\n"s, true},
        // "Dvořák" in quotes: ř has the high byte 0x01, the rest 0x00.
        {"Czech", "\"\0D\0v\0o\0\x59\x01\xE1\0k\0\"\0"s, true},
        {"cut after one pair", "\"\0"s, false},
        {"a stray zero byte", "\"out form\"\r\n\"A\" \"1\0 2\"\r\n"s, false},
        {"with its mark", "\xFF\xFE\"\0o\0 \0f\0\"\0\r\0\n\0"s, false},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> warnings = CheckDataFile(c.start, true);
        EXPECT_EQ(warnings, c.warned ? std::vector<std::string>{utf16} : std::vector<std::string>{}) << c.name;
    }
}

}  // namespace
