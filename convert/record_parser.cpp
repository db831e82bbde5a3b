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

// CString::Find's answer for a view: the index, or -1. A plain loop: the
// quotes of a record lie a few bytes apart, closer than a memchr call pays.
int FindIn(std::string_view text, char ch, int start) {
    for (auto i = static_cast<std::size_t>(start); i < text.size(); ++i)
        if (text[i] == ch) return static_cast<int>(i);
    return -1;
}

}  // namespace

void CXmlDoc::ParseRecord(std::string_view record) {
    m_bSkipRecord = FALSE;
    if (record.empty() && !m_bInValue) {
        m_bSkipRecord = TRUE;
        return;
    }
    const bool fieldStart = !m_bInValue;
    const std::string_view value = fieldStart ? ParseFieldStart(record) : ContinueValue(record);
    // Every marker begins with "$": a value without one is only encoded.
    if (value.find('$') == std::string_view::npos) {
        SetEncodedValue(value);
        return;
    }
    m_strFieldValue.Assign(value);
    if (fieldStart) TakeRichTextPrefix();
    if (!ConvertSpans()) SetEncodedValue(m_strFieldValue.View());
}

// "name" separator "value" with the closing quote as the record's last
// byte; without it the value goes on in the next records. Gives the value.
std::string_view CXmlDoc::ParseFieldStart(std::string_view record) {
    m_nOpenRuns = 0;
    const int length = static_cast<int>(record.size());
    const int q1 = FindIn(record, '"', 0);
    const int q2 = FindIn(record, '"', q1 + 1);
    const int q3 = FindIn(record, '"', q2 + 1);
    m_strFieldName.Assign(q2 < 0 ? std::string_view() : MidView(record, q1 + 1, q2 - q1 - 1));
    if (EndsWithQuote(record)) return MidView(record, q3 + 1, length - 1 - (q3 + 1));
    m_bInValue = TRUE;
    return MidView(record, q3 + 1, length - (q3 + 1));
}

// A record of an open value: all of it, or up to the closing quote that
// ends the value. Gives the value's part in the record.
std::string_view CXmlDoc::ContinueValue(std::string_view record) {
    if (!EndsWithQuote(record)) {
        m_bValueMiddle = TRUE;
        return record;
    }
    m_bValueEnds = TRUE;
    m_bInValue = FALSE;
    record.remove_suffix(1);
    return record;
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
