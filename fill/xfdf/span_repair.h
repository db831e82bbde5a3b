// pdfform writes a value that ends inside a styled run with the span
// element of that run still open, so its XFDF files need the span closed
// before an XML parser takes them.
#pragma once

#include <string>

namespace pdfform {

// The text with the span elements that a value leaves open closed: before
// an end tag of another element, one "</span>" for each span element still
// open inside it, as long as a value or value-richtext element is open
// around them. One pass over the text; comments, processing instructions,
// CDATA sections and declarations are passed over, and whatever the pass
// cannot follow is left as it is, for the XML parser to report.
std::string CloseOpenSpans(std::string text);

}  // namespace pdfform
