// The encodings of the data file's text as the conversion's steps use them,
// piece by piece.
#pragma once

#include "framework/types.h"

#include <string>
#include <string_view>

// How a piece of text goes into the XFDF file. From code page 852 the
// control bytes that XML cannot hold (below 0x20, but TAB, LF and CR)
// become U+FFFD in every form. (value_encoding.cpp keeps a table for each,
// in this order.)
enum class TextForm {
    value,     // a value of a code page 852 file: XML escapes, "~" as CR LF, UTF-8
    markup,    // a name, style or path of a code page 852 file: the same, but "~" stays
    fileName,  // a path of a code page 852 file as a UTF-8 file name: no escapes
    escaped,   // UTF-8 text in an attribute: the four XML escapes only
};

// Appends text to out as CXmlDoc::EncodeValue would return it.
void AppendEncoded(std::string& out, std::string_view text, BOOL utf8Input);
// Appends text to out in the given form.
void AppendInForm(std::string& out, std::string_view text, TextForm form);
// Encodes text in the given form into buffer, which is kept from call to
// call (it grows, and its bytes are overwritten, never cleared). Gives the
// encoded bytes, which stay there until the next call.
std::string_view EncodeIntoBuffer(std::string& buffer, std::string_view text, TextForm form);
// Whether text comes out of the form unchanged.
bool StaysAsItIs(std::string_view text, TextForm form);

// The closing tag of a styled run.
inline constexpr std::string_view kSpanCloseTag = "</span\r\n>";
