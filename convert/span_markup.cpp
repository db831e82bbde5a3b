// Span markup: "$Span$" style "$" text "$/Span$" becomes an XHTML span
// element. The text around and inside the runs is encoded once; the style
// goes in as an attribute value. A run may open in one record of a value
// and close in a later one; the document counts the runs open in the
// current value, so that a closing marker becomes a closing tag only while
// one is open, and the writer closes those still open at the value's end.
//
// Every search moves forward through the value, and a search for the
// closing marker that found nothing is not repeated: the cost stays linear
// in the length of the value, whatever the markers.

#include "convert/encoding.h"
#include "convert/xmldoc.h"

#include <string>
#include <string_view>

namespace {

constexpr std::string_view kOpenMarker = "$Span$";
constexpr std::string_view kCloseMarker = "$/Span$";
constexpr std::string_view kOpenTag = "<span style=\"";
constexpr std::string_view kOpenTagEnd = "\">";

constexpr auto npos = std::string_view::npos;

// The closing markers of a text, found front to back: each search starts
// where the last one found its marker, or not at all once none was left.
class CloseMarkers {
public:
    explicit CloseMarkers(std::string_view text) : m_text(text) {}

    // The first closing marker at or after from, or npos.
    std::size_t From(std::size_t from) {
        if (!m_searched || (m_next != npos && m_next < from)) {
            m_next = m_text.find(kCloseMarker, from);
            m_searched = true;
        }
        return m_next;
    }

private:
    std::string_view m_text;
    std::size_t m_next = npos;
    bool m_searched = false;
};

}  // namespace

BOOL CXmlDoc::ConvertSpans() {
    const std::string_view value = m_strFieldValue.View();
    const std::size_t open = value.find(kOpenMarker);
    const std::size_t close = open == npos && m_nOpenRuns > 0 ? value.find(kCloseMarker) : npos;
    if (open == npos && close == npos) return FALSE;
    m_valueBuffer.clear();
    // Space for what a value of letters and runs grows to, so that a long
    // value is not copied over and over as it grows.
    m_valueBuffer.reserve(2 * value.size() + 64);
    if (open != npos)
        ConvertSpanRuns(value, open, m_valueBuffer);
    else
        ConvertClosingMarker(value, close, m_valueBuffer);
    m_strFieldValue.Swap(m_valueBuffer);
    return TRUE;
}

// A value with an opening marker at open. While a run is open, a closing
// marker that ends ahead of the first opening marker (not one that shares
// its "$") ends it; any other closing marker that no run takes stays text.
// An opening marker without a "$" after it ends the markup: it and the rest
// of the value are text.
void CXmlDoc::ConvertSpanRuns(std::string_view text, std::size_t open, std::string& out) {
    std::size_t pos = 0;
    if (m_nOpenRuns > 0) {
        const std::size_t close = text.substr(0, open).find(kCloseMarker);
        if (close != npos) pos = CloseRun(text, 0, close, out);
    }
    CloseMarkers closes(text);
    for (; open != npos; open = text.find(kOpenMarker, pos)) {
        const std::size_t styleEnd = text.find('$', open + kOpenMarker.size());
        if (styleEnd == npos) break;
        AppendEncoded(out, text.substr(pos, open - pos), m_bUtf8Input);
        OpenRun(text.substr(open + kOpenMarker.size(), styleEnd - open - kOpenMarker.size()), out);
        pos = styleEnd + 1;
        const std::size_t runEnd = closes.From(pos);
        if (runEnd != npos) pos = CloseRun(text, pos, runEnd, out);
    }
    AppendEncoded(out, text.substr(pos), m_bUtf8Input);
}

// A value without an opening marker, with a closing marker at close, while
// a run is open: that marker becomes the closing tag; a further one stays
// text.
void CXmlDoc::ConvertClosingMarker(std::string_view text, std::size_t close, std::string& out) {
    const std::size_t pos = CloseRun(text, 0, close, out);
    AppendEncoded(out, text.substr(pos), m_bUtf8Input);
}

void CXmlDoc::OpenRun(std::string_view style, std::string& out) {
    out.append(kOpenTag);
    if (m_bUtf8Input || StaysAsItIs(style, TextForm::markup))
        out.append(style);
    else
        AppendInForm(out, style, TextForm::markup);
    out.append(kOpenTagEnd);
    ++m_nOpenRuns;
}

// Appends the text from pos up to the closing marker at close, encoded,
// then the closing tag. Gives the position after the marker.
std::size_t CXmlDoc::CloseRun(std::string_view text, std::size_t pos, std::size_t close,
                              std::string& out) {
    AppendEncoded(out, text.substr(pos, close - pos), m_bUtf8Input);
    out.append(kSpanCloseTag);
    --m_nOpenRuns;
    return close + kCloseMarker.size();
}
