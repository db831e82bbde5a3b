// The XFDF writer: the header, one field element per field (a value over
// several records becomes one element with one line per record), and the
// footer that names the PDF form. Values go out as the record parser
// encoded them. Names, styles and the path of a code page 852 file are
// escaped and converted here; those of a UTF-8 file go out as they stand,
// but for the escapes of the path.

#include "convert/encoding.h"
#include "convert/xmldoc.h"
#include "framework/exceptions.h"

namespace {

constexpr char kXfdfNamespace[] = "http://ns.adobe.com/xfdf/";
constexpr char kXhtmlNamespace[] = "http://www.w3.org/1999/xhtml";
constexpr char kXfaDataNamespace[] = "http://www.xfa.org/schema/xfa-data/1.0/";

constexpr char kHeaderStart[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<xfdf xmlns=\"";
constexpr char kHeaderEnd[] = "\" xml:space=\"preserve\">\r\n\t<fields>\r\n";
constexpr char kFieldStart[] = "\t\t<field name=\"";
constexpr char kFieldStartEnd[] = "\">\r\n";
constexpr char kPlainValueStart[] = "\t\t\t<value>";
constexpr char kRichValueStart1[] = "<value-richtext\r\n><body xmlns=\"";
constexpr char kRichValueStart2[] = "\" xmlns:xfa=\"";
constexpr char kRichValueStart3[] =
    "\" xfa:APIVersion=\"Acrobat:6.0.2\" xfa:spec=\"2.0.2\" style=\"";
constexpr char kRichValueStartEnd[] = "\"\r\n><p\r\n>";
constexpr char kLineBreak[] = "\r\n";
constexpr char kPlainValueEnd[] = "</value>\r\n\t\t</field>\r\n";
constexpr char kRichValueEnd[] = "</p\r\n></body\r\n></value-richtext>\r\n\t\t</field>\r\n";
constexpr char kFooterStart[] = "\t</fields>\r\n<f href=\"";
constexpr char kFooterEnd[] = "\"/>\r\n</xfdf>";

}  // namespace

void CXmlDoc::WriteXfdf(CArchive& ar) {
    if (IsSavingAhead()) {
        // The head and the fields went to the new file while the data file
        // was read; only that file can be finished.
        if (&ar != m_pAhead) throw CFileException(CFileException::genericException, 0, m_strPathName);
        WriteXfdfEnd(ar);
        return;
    }
    WriteXfdfStart(ar);
    for (const std::string_view record : m_lstRecords.Views()) {
        ParseRecord(record);
        WriteRecord(ar, RecordKindNow());
    }
    WriteXfdfEnd(ar);
}

void CXmlDoc::WriteXfdfStart(CArchive& ar) {
    ar.WriteString(kHeaderStart);
    ar.WriteString(kXfdfNamespace);
    ar.WriteString(kHeaderEnd);
}

// The value the records left open, and the footer with the form's path.
void CXmlDoc::WriteXfdfEnd(CArchive& ar) {
    CloseOpenValue(ar);
    ar.WriteString(kFooterStart);
    WriteHref(ar);
    ar.WriteString(kFooterEnd);
}

// Writes to the file being saved ahead; a failure ends that file.
template <typename Write>
void CXmlDoc::GuardedWrite(Write write) {
    try {
        write(*m_pAhead);
    } catch (const CFileException& e) {
        m_pAhead = nullptr;
        AbandonSaveAhead(e);
    }
}

void CXmlDoc::SaveWhileReading(const CString& path) {
    m_bSaveWhileReading = true;
    m_strSaveAheadPath = path;
}

// Right after the data file's header, which names the XFDF file: the new
// file beside it, its head written. False when there is none to be had.
bool CXmlDoc::StartWritingAhead() {
    if (!m_bSaveWhileReading) return false;
    UseSystemPaths();
    const CString path = m_strSaveAheadPath.IsEmpty() ? m_strXfdfPath : m_strSaveAheadPath;
    if (path.IsEmpty()) return false;
    m_pAhead = StartSaveAhead(path);
    if (!m_pAhead) return false;
    GuardedWrite([this](CArchive& ar) { WriteXfdfStart(ar); });
    return true;
}

// One record of the data file, converted and written as it is read. After
// a failure to write, the rest is only read: the save reports the failure.
void CXmlDoc::WriteAhead(std::string_view record) {
    if (!m_pAhead) return;
    ParseRecord(record);
    GuardedWrite([this](CArchive& ar) { WriteRecord(ar, RecordKindNow()); });
}

// What a record of each kind adds.
void CXmlDoc::WriteRecord(CArchive& ar, RecordKind kind) {
    switch (kind) {
        case RecordKind::complete:
            WriteFieldHead(ar);
            ar.WriteString(m_strFieldValue);
            WriteValueEnd(ar);
            return;
        case RecordKind::opening:
            WriteFieldHead(ar);
            ar.WriteString(m_strFieldValue);
            ar.WriteString(kLineBreak);
            return;
        case RecordKind::continuing:
            ar.WriteString(m_strFieldValue);
            ar.WriteString(kLineBreak);
            return;
        case RecordKind::closing:
            m_bValueMiddle = FALSE;
            m_bValueEnds = FALSE;
            ar.WriteString(m_strFieldValue);
            WriteValueEnd(ar);
            return;
        case RecordKind::skipped:
        case RecordKind::inconsistent:
            return;
    }
}

void CXmlDoc::WriteFieldHead(CArchive& ar) {
    ar.WriteString(kFieldStart);
    WriteNameOrStyle(ar, m_strFieldName);
    ar.WriteString(kFieldStartEnd);
    if (!m_bRichText) {
        ar.WriteString(kPlainValueStart);
        return;
    }
    ar.WriteString(kRichValueStart1);
    ar.WriteString(kXhtmlNamespace);
    ar.WriteString(kRichValueStart2);
    ar.WriteString(kXfaDataNamespace);
    ar.WriteString(kRichValueStart3);
    WriteNameOrStyle(ar, m_strRichStyle);
    ar.WriteString(kRichValueStartEnd);
}

// The runs still open are closed first, each tag a piece of its own.
void CXmlDoc::WriteValueEnd(CArchive& ar) {
    if (m_nOpenRuns > 0) CloseOpenRuns(ar);
    if (m_bRichText) {
        ar.WriteString(kRichValueEnd);
        m_bRichText = FALSE;
    } else {
        ar.WriteString(kPlainValueEnd);
    }
}

// The records ran out while a value was open: end it as a closing record
// would, so that the document stays well-formed and every line is kept.
// The last line was already followed by its line break.
void CXmlDoc::CloseOpenValue(CArchive& ar) {
    if (!m_bInValue) return;
    m_bInValue = FALSE;
    m_bValueMiddle = FALSE;
    m_bValueEnds = FALSE;
    WriteValueEnd(ar);
}

void CXmlDoc::CloseOpenRuns(CArchive& ar) {
    for (; m_nOpenRuns > 0; --m_nOpenRuns)
        ar.Write(kSpanCloseTag.data(), static_cast<unsigned>(kSpanCloseTag.size()));
}

// A name or style: in a code page 852 file escaped and converted (its "~"
// stays); in a UTF-8 file as it stands, up to a zero byte.
void CXmlDoc::WriteNameOrStyle(CArchive& ar, const CString& text) {
    if (m_bUtf8Input) {
        ar.WriteString(text);
        return;
    }
    std::string_view bytes = text.View();
    if (!StaysAsItIs(bytes, TextForm::markup))  // else it holds no zero byte either
        bytes = EncodeIntoBuffer(m_encodeBuffer, bytes, TextForm::markup);
    ar.Write(bytes.data(), static_cast<unsigned>(bytes.size()));
}

// The PDF path: escaped and converted from code page 852, or only escaped
// when it already holds UTF-8 (a UTF-8 file, or a path converted for the
// system). Written up to a zero byte that a UTF-8 file's path may hold.
void CXmlDoc::WriteHref(CArchive& ar) {
    const TextForm form = m_bUtf8Input || m_bUtf8Paths ? TextForm::escaped : TextForm::markup;
    if (StaysAsItIs(m_strPdfPath.View(), form)) {
        ar.WriteString(m_strPdfPath);
        return;
    }
    m_valueBuffer.clear();
    AppendInForm(m_valueBuffer, m_strPdfPath.View(), form);
    ar.WriteString(m_valueBuffer.c_str());
}
