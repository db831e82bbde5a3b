// Bytes of a data file that reach an XFDF file unconverted. pdfform copies
// field names and paths into the XFDF file as the data file holds them, so an
// XFDF file written from a code page 852 data file may hold bytes that are not
// UTF-8 although the file says it is.
#pragma once

#include <string>
#include <string_view>

namespace pdfform {

// The text with every byte that does not begin a well-formed UTF-8 sequence
// read as a code page 852 character and written in UTF-8. Well-formed UTF-8
// (no overlong forms, no surrogates, nothing above U+10FFFF) is copied as it
// is, so the result of a valid UTF-8 text is that text.
std::string MakeValidUtf8(std::string_view bytes);

// The length of the well-formed UTF-8 sequence at the start of `bytes`, or 0
// when it does not begin with one (or is empty).
std::size_t Utf8SequenceLength(std::string_view bytes);

}  // namespace pdfform
