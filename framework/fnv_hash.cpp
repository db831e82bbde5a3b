/*
 * Computes 64-bit FNV-1a hashes of byte strings and formats them as fixed-width lower-case
 * hexadecimal; the eight-digit form xors the two halves of the 64-bit hash.
 */
#include "framework/fnv_hash.h"

#include <cstdio>

std::uint64_t Fnv1a64(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const char c : text) {
        // The cast keeps bytes of 0x80 and above from being sign-extended into the high bits.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    return hash;
}

std::string Fnv1a64Hex(std::string_view text) {
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(Fnv1a64(text)));
    return digits;
}

std::string Fnv1a32FoldedHex(std::string_view text) {
    const std::uint64_t hash = Fnv1a64(text);
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>((hash >> 32) ^ (hash & 0xFFFFFFFFu)));
    return digits;
}
