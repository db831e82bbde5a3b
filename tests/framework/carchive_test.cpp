// CArchive over a file in memory: header-line reading, one-byte reading from
// the same position, and the store side with its 4096-byte buffer.
#include "framework/carchive.h"
#include "framework/cfile.h"
#include "framework/cstring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

std::string Bytes(const CString& s) {
    return std::string(s.View());
}

// Reads lines until ReadString reports that no byte was left; the empty
// line of that last call is not included.
std::vector<std::string> ReadAllLines(const std::string& input) {
    CMemFile file(input);
    CArchive ar(&file, CArchive::load);
    std::vector<std::string> lines;
    CString line("stale");
    for (int guard = 0; guard < 100; ++guard) {
        if (!ar.ReadString(line)) {
            EXPECT_TRUE(line.IsEmpty()) << "line after the end of the file";
            break;
        }
        lines.push_back(Bytes(line));
    }
    return lines;
}

struct LineCase {
    std::string input;
    std::vector<std::string> lines;
};

TEST(CArchiveLoadTest, ReadStringEndsLinesAtLfAndCr) {
    const LineCase cases[] = {
        {"", {}},
        {"abc", {"abc"}},
        {"abc\r\ndef", {"abc", "def"}},
        {"abc\ndef\n", {"abc", "def"}},
        {"\r\n\r\n", {"", ""}},
        {"\n\n", {"", ""}},
        // A CR takes the next byte along; only an LF there is dropped.
        {"abc\rdef\r\nghi", {"abcd", "ef", "ghi"}},
        {"\r\r\n", {"\r", ""}},
        {"a\n\rb", {"a", "b"}},
        {"a\r\n\rb\n", {"a", "b", ""}},
        // A CR that is the last byte of the file is dropped.
        {"abc\r", {"abc"}},
        {"\r", {""}},
        {"a\tb \x9f\xff\r\n", {"a\tb \x9f\xff"}},
        {"a\0b\r\nc"s, {"a\0b"s, "c"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadAllLines(c.input), c.lines) << "input: " << testing::PrintToString(c.input);
    }
}

TEST(CArchiveLoadTest, ReadStringAcrossTheBufferBoundary) {
    const std::string x4095(4095, 'x');
    const std::string long_line(10000, 'y');
    const LineCase cases[] = {
        {x4095 + "\r\nz", {x4095, "z"}},  // the CR is the last byte of a buffer load
        {x4095 + "\rq\r\n", {x4095 + "q", ""}},
        {x4095 + "\r", {x4095}},
        {long_line + "\nend", {long_line, "end"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadAllLines(c.input), c.lines) << "input length " << c.input.size();
    }
}

TEST(CArchiveLoadTest, ReadAndReadStringShareOnePosition) {
    CMemFile file("ab\rcd\r\nef"s);
    CArchive ar(&file, CArchive::load);
    CString line;
    ar.ReadString(line);
    EXPECT_EQ(Bytes(line), "abc");
    char byte = 0;
    ASSERT_EQ(ar.Read(&byte, 1), 1u);
    EXPECT_EQ(byte, 'd');
    ar.ReadString(line);
    EXPECT_EQ(Bytes(line), "");
    std::string rest;
    while (ar.Read(&byte, 1) == 1) rest += byte;
    EXPECT_EQ(rest, "ef");
    // At the end, Read keeps returning 0 and ReadString an empty line.
    EXPECT_EQ(ar.Read(&byte, 1), 0u);
    EXPECT_FALSE(ar.ReadString(line));
    EXPECT_TRUE(line.IsEmpty());
}

TEST(CArchiveLoadTest, ReadDeliversEveryByteValueAcrossBuffers) {
    std::string input;
    for (int i = 0; i < 9000; ++i) input += static_cast<char>(i % 256);
    CMemFile file(input);
    CArchive ar(&file, CArchive::load);
    std::string got;
    char byte = 0;
    while (ar.Read(&byte, 1) == 1) got += byte;
    EXPECT_EQ(got, input);
    EXPECT_EQ(ar.Read(&byte, 1), 0u);
}

TEST(CArchiveStoreTest, WriteStringStopsAtTheFirstZeroByte) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.WriteString("ab\0cd");
        ar.WriteString(CString("ef\0gh", 5));
        ar.WriteString("");
        ar.WriteString(CString("\0x", 2));
        ar.WriteString(CString("\r\n\t\x9f"));
        ar.Write("i\0j", 3);
        ar.Close();
    }
    EXPECT_EQ(file.Data(), "abef\r\n\t\x9fi\0j"s);
}

TEST(CArchiveStoreTest, BufferGoesOutWhenFullAndCloseWritesTheRest) {
    const struct {
        int pieces;  // written one WriteString of 10 bytes at a time
        size_t before_close;
    } cases[] = {{0, 0}, {1, 0}, {409, 0}, {410, 4096}, {500, 4096}, {900, 8192}};
    for (const auto& c : cases) {
        CMemFile file;
        std::string expected;
        CArchive ar(&file, CArchive::store);
        for (int i = 0; i < c.pieces; ++i) {
            const std::string piece = "<" + std::to_string(1000000 + i) + ">\r";
            ar.WriteString(piece.c_str());
            expected += piece;
        }
        EXPECT_EQ(file.Data(), expected.substr(0, c.before_close)) << c.pieces << " pieces";
        ar.Close();
        EXPECT_EQ(file.Data(), expected) << c.pieces << " pieces";
    }
}

TEST(CArchiveStoreTest, OneLongPieceKeepsItsBytesInOrder) {
    std::string piece;
    for (int i = 0; i < 10000; ++i) piece += static_cast<char>('a' + i % 26);
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    ar.WriteString("head");
    ar.WriteString(piece.c_str());
    ar.WriteString("tail");
    const size_t out = file.Data().size();
    EXPECT_EQ(out % 4096, 0u);
    EXPECT_GE(out, 8192u);
    ar.Close();
    EXPECT_EQ(file.Data(), "head" + piece + "tail");
}

}  // namespace
