// The XFDF writer: the header, one field element per field (a value over
// several records becomes one element with one line per record), and the
// footer that names the PDF form. Names, styles and the path go out as the
// data file holds them; values as the record parser encoded them.

#include "convert/xmldoc.h"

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
    ar.WriteString(kHeaderStart);
    ar.WriteString(kXfdfNamespace);
    ar.WriteString(kHeaderEnd);
    for (const std::string_view record : m_lstRecords.Views()) {
        ParseRecord(record);
        if (!m_bSkipRecord) WriteRecord(ar);
    }
    CloseOpenValue(ar);
    ar.WriteString(kFooterStart);
    ar.WriteString(m_strPdfPath);
    ar.WriteString(kFooterEnd);
}

// What a record adds, by the flags the parser left.
void CXmlDoc::WriteRecord(CArchive& ar) {
    if (!m_bInValue && !m_bValueMiddle && !m_bValueEnds) {  // complete
        WriteFieldHead(ar);
        ar.WriteString(m_strFieldValue);
        WriteValueEnd(ar);
    } else if (!m_bInValue && m_bValueEnds) {  // closing
        m_bValueMiddle = FALSE;
        m_bValueEnds = FALSE;
        ar.WriteString(m_strFieldValue);
        WriteValueEnd(ar);
    } else if (m_bInValue && !m_bValueMiddle && !m_bValueEnds) {  // opening
        WriteFieldHead(ar);
        ar.WriteString(m_strFieldValue);
        ar.WriteString(kLineBreak);
    } else if (m_bInValue && m_bValueMiddle && !m_bValueEnds) {  // continuing
        ar.WriteString(m_strFieldValue);
        ar.WriteString(kLineBreak);
    }
}

void CXmlDoc::WriteFieldHead(CArchive& ar) {
    ar.WriteString(kFieldStart);
    ar.WriteString(m_strFieldName);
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
    ar.WriteString(m_strRichStyle);
    ar.WriteString(kRichValueStartEnd);
}

void CXmlDoc::WriteValueEnd(CArchive& ar) {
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
