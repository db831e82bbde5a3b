// Text as characters: UTF-8 to code points and back.
#pragma once

#include <string>
#include <string_view>

namespace pdfform {

// The characters of UTF-8 text; a byte that does not begin a well-formed
// sequence gives U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

// The UTF-8 form of text.
std::string EncodeUtf8(std::u32string_view text);

}  // namespace pdfform
