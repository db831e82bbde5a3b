// Data files in UTF-16: the decoding of odd input, and the byte order mark
// found by the reader whatever size of pieces the file delivers.
#include "convert/utf16_input.h"
#include "convert_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace std::string_literals;
using namespace testsupport;

// Expected UTF-8 for each piece of input that is no character; a case with two bad pieces in a
// row, such as a high surrogate followed by an odd last byte, expects it twice.
const std::string kReplacement = "\xEF\xBF\xBD";

// Feeds the bytes to one little-endian decoder in slices of piece bytes, then calls Finish so that
// a surrogate or odd byte still held at the end is written out. A piece of 0 would never advance
// the loop, so callers pass at least 1.
std::string DecodeLittleEndian(const std::string& bytes, std::size_t piece) {
    Utf16Decoder decoder(Utf16Order::littleEndian);
    std::string out;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
        decoder.Decode(std::string_view(bytes).substr(at, piece), out);
    decoder.Finish(out);
    return out;
}

TEST(Utf16Test, DecodesWhatIsNoCharacterAsTheReplacement) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"letters", "a\0\x59\x01"s, "a\xC5\x99"},
        {"zero unit", "\0\0x\0"s, "\0x"s},
        {"surrogate pair", "\x34\xD8\x1E\xDD"s, "\xF0\x9D\x84\x9E"},
        {"high surrogate at the end", "a\0\x34\xD8"s, "a" + kReplacement},
        {"high surrogate before a letter", "\x34\xD8" "b\0"s, kReplacement + "b"},
        {"two high surrogates, then the low", "\x34\xD8\x34\xD8\x1E\xDD"s, kReplacement + "\xF0\x9D\x84\x9E"},
        {"lone low surrogate", "\x1E\xDD" "c\0"s, kReplacement + "c"},
        {"odd last byte", "a\0b"s, "a" + kReplacement},
        {"high surrogate, then an odd last byte", "a\0\x34\xD8\x41"s, "a" + kReplacement + kReplacement},
    };
    for (const Case& c : cases) {
        // Pieces of 1 and 3 split units and surrogate pairs across Decode calls. For example, the
        // six-byte case with two high surrogates, in pieces of 3, cuts the second surrogate in
        // half. The whole size checks a single call.
        for (std::size_t piece : {std::size_t{1}, std::size_t{3}, c.bytes.size()}) {
            EXPECT_EQ(DecodeLittleEndian(c.bytes, std::max<std::size_t>(piece, 1)), c.utf8)
                << c.name << ", pieces of " << piece;
        }
    }
}

// A file that hands out one byte per read, as a pipe may.
class CTrickleFile : public CMemFile {
public:
    using CMemFile::CMemFile;
    // Caps every read at one byte, so the test passes only if the reader gathers a two- or
    // three-byte mark over several reads.
    unsigned Read(void* buffer, unsigned count) override {
        return CMemFile::Read(buffer, std::min(count, 1u));
    }
};

// Little-endian with its mark, big-endian with its mark, and UTF-8 with its mark must all read as
// the same UTF-8 text with the same path and records.
TEST(Utf16Test, FindsTheMarkWhenTheFileTricklesIn) {
    const std::string text = "[UTF-8]\r\n\"x f\"\r\n\"A\" \"\xC5\x99\"\r\n";
    const std::string cases[] = {
        "\xFF\xFE[\0U\0T\0F\0-\0\x38\0]\0\r\0\n\0\"\0x\0 \0f\0\"\0\r\0\n\0\"\0A\0\"\0 \0\"\0\x59\x01\"\0\r\0\n\0"s,
        "\xFE\xFF\0[\0U\0T\0F\0-\0\x38\0]\0\r\0\n\0\"\0x\0 \0f\0\"\0\r\0\n\0\"\0A\0\"\0 \0\"\x01\x59\0\"\0\r\0\n"s,
        "\xEF\xBB\xBF" + text,
    };
    for (const std::string& bytes : cases) {
        CTrickleFile file(bytes);
        CArchive ar(&file, CArchive::load);
        CXmlDoc doc;
        doc.ReadDataFile(ar);
        EXPECT_TRUE(doc.m_bUtf8Input);
        EXPECT_EQ(Bytes(doc.m_strXfdfPath), "x.XFDF");
        EXPECT_EQ(Records(doc), (std::vector<std::string>{"\"A\" \"\xC5\x99\"", ""}));
    }
}

// One byte, or the mark alone: no target line, nothing read out of bounds.
TEST(Utf16Test, ShortFiles) {
    // A single byte is too short for any mark, so only the two longer inputs set the UTF-8 flag;
    // none of them gives a target line, so the PDF path stays the bare extension.
    for (const std::string& bytes : {"\xFF"s, "\xFF\xFE"s, "\xFE\xFF\0"s}) {
        CXmlDoc doc;
        Load(doc, bytes);
        EXPECT_EQ(Bytes(doc.m_strPdfPath), ".PDF");
        EXPECT_EQ(doc.m_bUtf8Input != FALSE, bytes.size() > 1);
    }
}

}  // namespace
