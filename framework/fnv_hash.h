// FNV-1a, 64 bits: a quick hash of names, for the names of files made from
// them (the filled copies, the links to files). Not a cryptographic hash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

std::uint64_t Fnv1a64(std::string_view text);

// The hash as sixteen lower-case hexadecimal digits.
std::string Fnv1a64Hex(std::string_view text);

// Eight lower-case hexadecimal digits: the hash's two halves combined by xor.
std::string Fnv1a32FoldedHex(std::string_view text);
