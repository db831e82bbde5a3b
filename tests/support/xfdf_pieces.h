// The fixed pieces of an XFDF file, as expected outputs are put together
// from them.
#pragma once

#include <string>

namespace testsupport {

// Every piece ends its lines with CRLF, and the header opens the fields element that Footer
// closes.
inline const std::string kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
    "<xfdf xmlns=\"http://ns.adobe.com/xfdf/\" xml:space=\"preserve\">\r\n"
    "\t<fields>\r\n";
inline const std::string kPlainStart = "\t\t\t<value>";
// A plain value goes between kPlainStart and kPlainEnd, and kPlainEnd also closes the field that
// FieldStart opened.
inline const std::string kPlainEnd = "</value>\r\n\t\t</field>\r\n";
// A rich value is kRichStart, the style text, kRichStartEnd, the paragraph text, then kRichEnd;
// each tag's closing bracket starts the following line.
inline const std::string kRichStart =
    "<value-richtext\r\n><body xmlns=\"http://www.w3.org/1999/xhtml\" "
    "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\" "
    "xfa:APIVersion=\"Acrobat:6.0.2\" xfa:spec=\"2.0.2\" style=\"";
inline const std::string kRichStartEnd = "\"\r\n><p\r\n>";
inline const std::string kRichEnd = "</p\r\n></body\r\n></value-richtext>\r\n\t\t</field>\r\n";

inline std::string FieldStart(const std::string& name) {
    return "\t\t<field name=\"" + name + "\">\r\n";
}

// After the fields, the f element names the PDF, and the text ends without a final line break.
inline std::string Footer(const std::string& pdfPath) {
    return "\t</fields>\r\n<f href=\"" + pdfPath + "\"/>\r\n</xfdf>";
}

}  // namespace testsupport
