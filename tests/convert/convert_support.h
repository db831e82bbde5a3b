// Helpers shared by the conversion tests: reading a data file from memory,
// writing the XFDF document to memory, and the fixed pieces of the output.
#pragma once

#include "convert/xmldoc.h"
#include "framework/carchive.h"
#include "framework/cfile.h"
#include "framework/cstring.h"

#include <string>
#include <vector>

namespace testsupport {

inline std::string Bytes(const CString& s) {
    return std::string(s.View());
}

inline CString Text(const std::string& bytes) {
    return CString(std::string_view(bytes));
}

// Runs the reader on the given bytes, as the document's open does for a
// file that is not empty.
inline void Load(CXmlDoc& doc, const std::string& bytes) {
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    doc.ReadDataFile(ar);
}

inline std::vector<std::string> Records(const CXmlDoc& doc) {
    std::vector<std::string> out;
    for (const CString& r : doc.m_lstRecords) out.push_back(Bytes(r));
    return out;
}

// Runs the writer into memory and returns every byte it wrote.
inline std::string Store(CXmlDoc& doc) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    doc.WriteXfdf(ar);
    ar.Close();
    return file.Data();
}

inline void AddRecords(CXmlDoc& doc, const std::vector<std::string>& records) {
    for (const auto& r : records) doc.m_lstRecords.AddTail(Text(r));
}

// The fixed pieces of the XFDF file.
inline const std::string kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
    "<xfdf xmlns=\"http://ns.adobe.com/xfdf/\" xml:space=\"preserve\">\r\n"
    "\t<fields>\r\n";
inline const std::string kRichStart =
    "<value-richtext\r\n><body xmlns=\"http://www.w3.org/1999/xhtml\" "
    "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\" "
    "xfa:APIVersion=\"Acrobat:6.0.2\" xfa:spec=\"2.0.2\" style=\"";
inline const std::string kRichStartEnd = "\"\r\n><p\r\n>";
inline const std::string kPlainStart = "\t\t\t<value>";
inline const std::string kPlainEnd = "</value>\r\n\t\t</field>\r\n";
inline const std::string kRichEnd = "</p\r\n></body\r\n></value-richtext>\r\n\t\t</field>\r\n";

inline std::string FieldStart(const std::string& name) {
    return "\t\t<field name=\"" + name + "\">\r\n";
}
inline std::string Footer(const std::string& pdf) {
    return "\t</fields>\r\n<f href=\"" + pdf + "\"/>\r\n</xfdf>";
}

}  // namespace testsupport
