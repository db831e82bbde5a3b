// Helpers shared by the conversion tests: reading a data file from memory,
// writing the XFDF document to memory; the fixed pieces of the output.
#pragma once

#include "convert/xmldoc.h"
#include "framework/carchive.h"
#include "framework/cfile.h"
#include "framework/cstring.h"
#include "tests/support/xfdf_pieces.h"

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

}  // namespace testsupport
