// Fuzz target: arbitrary bytes as a data file, converted in memory the way
// opening and saving the document convert them: the reader, the record
// parser, the value encoding, the span markup and the XFDF writer.

#include "convert/xmldoc.h"
#include "framework/carchive.h"
#include "framework/cfile.h"
#include "fuzz/require.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kHeaderStart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<xfdf xmlns=\"";
constexpr std::string_view kFooterStart = "\t</fields>\r\n<f href=\"";
constexpr std::string_view kFooterEnd = "\"/>\r\n</xfdf>";

// As the document's open does: a file of no bytes is not read at all.
void Load(CXmlDoc& doc, std::string bytes) {
    if (bytes.empty()) return;
    CMemFile file(std::move(bytes));
    CArchive ar(&file, CArchive::load);
    doc.Serialize(ar);
    ar.Close();
}

std::string Store(CXmlDoc& doc) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    doc.Serialize(ar);
    ar.Close();
    return file.Data();
}

// The reader's rules, byte by byte, as a model to compare with: header
// lines, then the record assembly.
class ReaderModel {
public:
    explicit ReaderModel(std::string_view bytes) : m_bytes(bytes) {}

    std::vector<std::string> Records() {
        SkipHeader();
        std::vector<std::string> records(1);
        char pending = 0;  // a line break waiting for the byte after it
        for (; m_pos < m_bytes.size(); ++m_pos) {
            const char ch = m_bytes[m_pos];
            const bool isBreak = ch == '\r' || ch == '\n';
            if (pending && isBreak && ch != pending) {
                std::string& record = records.back();
                record.erase(record.find_last_not_of(' ') + 1);
                records.emplace_back();
                pending = 0;
                continue;
            }
            if (pending) records.back() += ' ';
            if (!isBreak) records.back() += ch;
            pending = isBreak ? ch : 0;
        }
        return records;
    }

private:
    std::string Line() {
        std::string line;
        while (m_pos < m_bytes.size()) {
            const char ch = m_bytes[m_pos++];
            if (ch == '\n') break;
            if (ch == '\r') {
                if (m_pos < m_bytes.size() && m_bytes[m_pos] != '\n') line += m_bytes[m_pos];
                if (m_pos < m_bytes.size()) ++m_pos;
                break;
            }
            line += ch;
        }
        return line;
    }

    void SkipHeader() {
        std::string line = Line();
        if (line.starts_with('[')) line = Line();
        if (!line.starts_with('"')) Line();
    }

    std::string_view m_bytes;
    std::size_t m_pos = 0;
};

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

void CheckRead(const CXmlDoc& doc, std::string_view bytes) {
    std::vector<std::string> records;
    for (const CString& record : doc.m_lstRecords) records.push_back(record.Str());
    Require(records == ReaderModel(bytes).Records(), "the records are the ones the rules give");
    Require(EndsWith(doc.m_strXfdfPath.View(), ".XFDF"), "the XFDF path ends in .XFDF");
    Require(EndsWith(doc.m_strPdfPath.View(), ".PDF"), "the PDF path ends in .PDF");
}

void CheckWritten(const CXmlDoc& doc, std::string_view xfdf) {
    Require(xfdf.substr(0, kHeaderStart.size()) == kHeaderStart, "the XFDF starts with the header");
    // The footer names the PDF form up to the path's first zero byte.
    const std::string_view pdf = doc.m_strPdfPath.View();
    const std::string footer =
        std::string(kFooterStart).append(pdf.substr(0, pdf.find('\0'))).append(kFooterEnd);
    Require(EndsWith(xfdf, footer), "the XFDF ends with the footer naming the PDF form");
    Require(!doc.m_bInValue && !doc.m_bValueMiddle && !doc.m_bValueEnds && !doc.m_bRichText,
            "every field is closed at the end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CXmlDoc doc;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Load(doc, std::string(bytes));
    if (size > 0) CheckRead(doc, bytes);
    CheckWritten(doc, Store(doc));
    return 0;
}
