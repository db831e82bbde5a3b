// The checks of a data file's first bytes: what is cut off by the end of
// what was read is not taken for a mistake. (The warnings themselves are
// tested through pdfform-convert, in tests/hostile/.)
#include "convert/datafile_check.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
