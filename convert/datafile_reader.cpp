// Reading the data file: the optional marker line, the target names in the
// quoted or the two-line form, and the body cut into records.

#include "convert/xmldoc.h"

namespace {

constexpr char kUtf8Marker[] = "[UTF-8]";

// Where a line break left the record assembly.
enum class Pending { none, lf, cr };

}  // namespace

void CXmlDoc::ReadDataFile(CArchive& ar) {
    ReadHeader(ar);
    ReadRecords(ar);
}

void CXmlDoc::ReadHeader(CArchive& ar) {
    CString line;
    ar.ReadString(line);
    if (line.GetAt(0) == '[') {
        if (line.Left(7) == kUtf8Marker) m_bUtf8Input = TRUE;
        ar.ReadString(line);
    }
    if (line.GetAt(0) == '"') {
        // "XFDFBASE PDFBASE": the last byte, normally the closing quote, is
        // left out whatever it is.
        const int space = line.Find(' ');
        const int length = line.GetLength();
        m_strXfdfPath = line.Mid(1, space - 1) + ".XFDF";
        m_strPdfPath = line.Mid(space + 1, length - space - 2) + ".PDF";
        return;
    }
    m_strXfdfPath = line + ".XFDF";
    ar.ReadString(line);
    m_strPdfPath = line + ".PDF";
}

// A CR LF or LF CR pair ends a record; a lone CR or LF inside a record, or
// the first of a run of one kind, reads as one space. A record that a line
// break ended loses its trailing spaces; the last record keeps them.
void CXmlDoc::ReadRecords(CArchive& ar) {
    std::string record;
    Pending pending = Pending::none;
    for (int ch = ar.ReadByte(); ch >= 0; ch = ar.ReadByte()) {
        const Pending kind = ch == '\n' ? Pending::lf : ch == '\r' ? Pending::cr : Pending::none;
        if (pending != Pending::none && kind != Pending::none && kind != pending) {
            const auto keep = record.find_last_not_of(' ');
            record.erase(keep == std::string::npos ? 0 : keep + 1);
            m_lstRecords.AddTail(CString(record));
            record.clear();
            pending = Pending::none;
            continue;
        }
        if (pending != Pending::none) record.push_back(' ');
        if (kind == Pending::none) record.push_back(static_cast<char>(ch));
        pending = kind;
    }
    m_lstRecords.AddTail(CString(record));
}
