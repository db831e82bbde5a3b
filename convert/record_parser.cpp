// The record parser: decides a record's kind, takes the field name and the
// value, recognises rich text, and hands the value to the last stage (span
// markup, or the plain encoding for a value without span markers).

#include "convert/xmldoc.h"

#include <utility>

namespace {

constexpr char kRichTextMarker[] = "$RichText$";
constexpr int kRichTextMarkerLength = 10;

bool EndsWithQuote(const CString& record) {
    return record.GetAt(record.GetLength() - 1) == '"';
}

}  // namespace

void CXmlDoc::ParseRecord(CString record) {
    m_bSkipRecord = FALSE;
    const int length = record.GetLength();
    if (length == 0 && !m_bInValue) {
        m_bSkipRecord = TRUE;
        return;
    }
    if (m_bInValue) {
        if (length > 0 && EndsWithQuote(record)) {
            m_bValueEnds = TRUE;
            m_bInValue = FALSE;
            m_strFieldValue = record.Left(length - 1);
        } else {
            m_bValueMiddle = TRUE;
            m_strFieldValue = std::move(record);
        }
    } else {
        ParseFieldStart(record);
        TakeRichTextPrefix();
    }
    // A long record need not stay while its value is encoded.
    { const CString released = std::move(record); }
    if (!ConvertSpans()) m_strFieldValue = EncodeValue(std::move(m_strFieldValue));
}

// "name" separator "value" with the closing quote as the record's last
// byte; without it the value goes on in the next records.
void CXmlDoc::ParseFieldStart(const CString& record) {
    const int length = record.GetLength();
    const int q1 = record.Find('"');
    const int q2 = record.Find('"', q1 + 1);
    const int q3 = record.Find('"', q2 + 1);
    m_strFieldName = q2 < 0 ? CString() : record.Mid(q1 + 1, q2 - q1 - 1);
    if (EndsWithQuote(record)) {
        m_strFieldValue = record.Mid(q3 + 1, length - 1 - (q3 + 1));
    } else {
        m_strFieldValue = record.Mid(q3 + 1);
        m_bInValue = TRUE;
    }
}

// "$RichText$" style "$" text: whatever stands before the marker is dropped.
// Without the "$" after the style, the style of the last rich-text field
// stays in force.
void CXmlDoc::TakeRichTextPrefix() {
    const int marker = m_strFieldValue.Find(kRichTextMarker);
    if (marker < 0) return;
    m_bRichText = TRUE;
    m_strFieldValue = m_strFieldValue.Mid(marker + kRichTextMarkerLength);
    const int dollar = m_strFieldValue.Find('$');
    if (dollar < 0) return;
    m_strRichStyle = m_strFieldValue.Left(dollar);
    m_strFieldValue = m_strFieldValue.Mid(dollar + 1);
}
