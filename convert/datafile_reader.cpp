// Reading the data file: the optional marker line, the target names in the
// quoted or the two-line form, and the body cut into records.

#include "convert/xmldoc.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

constexpr char kUtf8Marker[] = "[UTF-8]";

// Where a line break left the record assembly.
enum class Pending { none, lf, cr };

Pending BreakOf(char ch) {
    return ch == '\n' ? Pending::lf : ch == '\r' ? Pending::cr : Pending::none;
}

// Cuts the body into records, fed a block of bytes at a time. A CR LF or
// LF CR pair ends a record; a lone CR or LF inside a record, or the first
// of a run of one kind, reads as one space. A record that a line break
// ended loses its trailing spaces; the last record keeps them.
class RecordAssembly {
public:
    explicit RecordAssembly(CStringList& records) : m_records(records) {}

    void Feed(const char* bytes, const char* end) {
        while (bytes < end)
            bytes = m_pending == Pending::none ? TakeText(bytes, end) : TakeAfterBreak(bytes);
    }

    // The end of the file: the record in progress as it stands, untrimmed;
    // a pending line break adds nothing.
    void Finish() { m_records.AddTail(std::string_view(m_record)); }

private:
    // A run of bytes other than CR and LF, and the line break after it.
    const char* TakeText(const char* bytes, const char* end) {
        const char* stop =
            std::find_if(bytes, end, [](char ch) { return BreakOf(ch) != Pending::none; });
        m_record.append(bytes, stop);
        if (stop == end) return end;
        m_pending = BreakOf(*stop);
        return stop + 1;
    }

    // The byte after a pending line break.
    const char* TakeAfterBreak(const char* byte) {
        const Pending kind = BreakOf(*byte);
        if (kind != Pending::none && kind != m_pending) {
            EndRecord();
            return byte + 1;
        }
        m_record.push_back(' ');
        if (kind == Pending::none) m_record.push_back(*byte);
        m_pending = kind;
        return byte + 1;
    }

    void EndRecord() {
        const auto keep = m_record.find_last_not_of(' ');
        m_record.erase(keep == std::string::npos ? 0 : keep + 1);
        m_records.AddTail(std::string_view(m_record));
        m_record.clear();
        m_pending = Pending::none;
    }

    CStringList& m_records;
    std::string m_record;
    Pending m_pending = Pending::none;
};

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

void CXmlDoc::ReadRecords(CArchive& ar) {
    RecordAssembly assembly(m_lstRecords);
    char block[CArchive::kBufferSize];
    for (unsigned got; (got = ar.Read(block, sizeof block)) > 0;) assembly.Feed(block, block + got);
    assembly.Finish();
}
