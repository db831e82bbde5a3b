// FNV-1a, 64 bits, against the published test vectors of the algorithm, and
// the two forms of its digits that file names use.
#include "framework/fnv_hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(FnvHash, PublishedVectorsAndTheirDigits) {
    const struct {
        std::string text;
        std::uint64_t hash;
        const char* hex;
        const char* folded;
    } cases[] = {
        {"", 0xcbf29ce484222325u, "cbf29ce484222325", "4fd0bfc1"},     // cbf29ce4 ^ 84222325
        {"a", 0xaf63dc4c8601ec8cu, "af63dc4c8601ec8c", "296230c0"},    // af63dc4c ^ 8601ec8c
        {"foobar", 0x85944171f73967e8u, "85944171f73967e8", "72ad2699"},  // 85944171 ^ f73967e8
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Fnv1a64(c.text), c.hash) << c.text;
        EXPECT_EQ(Fnv1a64Hex(c.text), c.hex) << c.text;
        EXPECT_EQ(Fnv1a32FoldedHex(c.text), c.folded) << c.text;
    }
    // A zero byte is hashed like any other byte.
    EXPECT_NE(Fnv1a64(std::string("a\0b", 3)), Fnv1a64("ab"));
}

}  // namespace
