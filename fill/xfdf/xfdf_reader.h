// Reading an XFDF file: the field values it holds and the PDF form it names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pdfform {

// One field of the XFDF file. Nested field elements give the fully
// qualified name, the partial names joined by ".". Every value element (or
// value-richtext element) of the field is one entry of values, in file order;
// a list box with several selected items has several.
struct XfdfField {
    std::string name;
    std::vector<std::string> values;
    // The body of its value-richtext element as the file writes it (the
    // markup inside the element, without the white space around it), for
    // the field's rich-text value; empty when it has none. Kept only from
    // files in UTF-8.
    std::string richText{};
};

struct XfdfData {
    std::string formHref;  // the f element's href, as written; empty when none
    std::vector<XfdfField> fields;
};

// Parses the bytes of an XFDF file; path names the file in errors. Text
// comes back as UTF-8 with line breaks as "\n". A value-richtext value is the
// text of its rich-text body: the characters of every element in it, a line
// break for each br element and between paragraphs. Bytes that are not UTF-8
// in a file that declares UTF-8 are read as code page 852, and a span element
// that is still open where its value ends is closed there, as pdfform writes
// such files. Throws FillError: xfdfMalformed (with line and column) or
// notXfdf.
XfdfData ParseXfdf(std::string_view bytes, const std::string& path);

// The bytes of the XFDF file at path. Throws FillError: xfdfMissing or
// xfdfUnreadable.
std::string ReadXfdfBytes(const std::string& path);

// Reads and parses the file at path. Throws FillError: those of
// ReadXfdfBytes and of ParseXfdf.
XfdfData ReadXfdfFile(const std::string& path);

}  // namespace pdfform
