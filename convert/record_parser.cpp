// The record parser: decides a record's kind, takes the field name and the
// value, recognises rich text, and hands the value to the last stage (span
// markup, or the plain encoding for a value without span markers).

#include "convert/xmldoc.h"

#include <string_view>

namespace {

constexpr std::string_view kRichTextMarker = "$RichText$";
constexpr int kRichTextMarkerLength = 10;

bool EndsWithQuote(std::string_view record) {
    return !record.empty() && record.back() == '"';
}

// CString::Find's answer for a view: the index, or -1.
int FindIn(std::string_view text, char ch, int start) {
    const auto pos = text.find(ch, static_cast<std::size_t>(start));
    return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

}  // namespace

void CXmlDoc::ParseRecord(std::string_view record) {
    m_bSkipRecord = FALSE;
    if (record.empty() && !m_bInValue) {
        m_bSkipRecord = TRUE;
        return;
    }
    if (m_bInValue) {
        if (EndsWithQuote(record)) {
            m_bValueEnds = TRUE;
            m_bInValue = FALSE;
            record.remove_suffix(1);
        } else {
            m_bValueMiddle = TRUE;
        }
        m_strFieldValue.Assign(record);
    } else {
        ParseFieldStart(record);
        TakeRichTextPrefix();
    }
    if (!ConvertSpans()) EncodeFieldValue();
}

// "name" separator "value" with the closing quote as the record's last
// byte; without it the value goes on in the next records.
void CXmlDoc::ParseFieldStart(std::string_view record) {
    const int length = static_cast<int>(record.size());
    const int q1 = FindIn(record, '"', 0);
    const int q2 = FindIn(record, '"', q1 + 1);
    const int q3 = FindIn(record, '"', q2 + 1);
    m_strFieldName.Assign(q2 < 0 ? std::string_view() : MidView(record, q1 + 1, q2 - q1 - 1));
    if (EndsWithQuote(record)) {
        m_strFieldValue.Assign(MidView(record, q3 + 1, length - 1 - (q3 + 1)));
    } else {
        m_strFieldValue.Assign(MidView(record, q3 + 1, length - (q3 + 1)));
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
    m_strFieldValue.Delete(0, marker + kRichTextMarkerLength);
    const int dollar = m_strFieldValue.Find('$');
    if (dollar < 0) return;
    m_strRichStyle.Assign(MidView(m_strFieldValue.View(), 0, dollar));
    m_strFieldValue.Delete(0, dollar + 1);
}
