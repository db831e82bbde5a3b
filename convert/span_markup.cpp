// Span markup: "$Span$" style "$" text "$/Span$" becomes an XHTML span
// element. The text around and inside the runs is encoded once; the style
// goes in as it stands. A run may open in one record of a value and close
// in a later one.

#include "convert/encoding.h"
#include "convert/xmldoc.h"

#include <string>
#include <string_view>

namespace {

constexpr std::string_view kOpenMarker = "$Span$";
constexpr std::string_view kCloseMarker = "$/Span$";
constexpr std::string_view kOpenTag = "<span style=\"";
constexpr std::string_view kOpenTagEnd = "\">";
constexpr std::string_view kCloseTag = "</span\r\n>";

constexpr auto npos = std::string_view::npos;

}  // namespace

BOOL CXmlDoc::ConvertSpans() {
    const std::string_view value = m_strFieldValue.View();
    m_strScratch.clear();
    if (value.find(kOpenMarker) != npos)
        ConvertSpanRuns(value, m_strScratch);
    else if (value.find(kCloseMarker) != npos)
        ConvertClosingMarker(value, m_strScratch);
    else
        return FALSE;
    m_strFieldValue.Swap(m_strScratch);
    return TRUE;
}

// A value with at least one opening marker. A closing marker that ends
// ahead of the first opening marker (not one that shares its "$") ends a run
// that an earlier record opened; any other closing marker that no run takes
// stays text.
void CXmlDoc::ConvertSpanRuns(std::string_view text, std::string& out) const {
    std::size_t pos = 0;
    std::size_t open = text.find(kOpenMarker);
    const std::size_t close = text.find(kCloseMarker);
    if (close != npos && close + kCloseMarker.size() <= open) {
        AppendEncoded(out, text.substr(0, close), m_bUtf8Input);
        out.append(kCloseTag);
        pos = close + kCloseMarker.size();
        open = text.find(kOpenMarker, pos);
    }
    while (open != npos) {
        AppendEncoded(out, text.substr(pos, open - pos), m_bUtf8Input);
        out.append(kOpenTag);
        pos = open + kOpenMarker.size();
        const std::size_t styleEnd = text.find('$', pos);
        if (styleEnd != npos) {
            out.append(text.substr(pos, styleEnd - pos));
            out.append(kOpenTagEnd);
            pos = styleEnd + 1;
        }
        const std::size_t runEnd = text.find(kCloseMarker, pos);
        if (runEnd != npos) {
            AppendEncoded(out, text.substr(pos, runEnd - pos), m_bUtf8Input);
            out.append(kCloseTag);
            pos = runEnd + kCloseMarker.size();
        }
        open = text.find(kOpenMarker, pos);
    }
    AppendEncoded(out, text.substr(pos), m_bUtf8Input);
}

// A value with a closing marker and no opening one: the first closing
// marker becomes the closing tag; a further one stays text.
void CXmlDoc::ConvertClosingMarker(std::string_view text, std::string& out) const {
    const std::size_t close = text.find(kCloseMarker);
    AppendEncoded(out, text.substr(0, close), m_bUtf8Input);
    out.append(kCloseTag);
    AppendEncoded(out, text.substr(close + kCloseMarker.size()), m_bUtf8Input);
}
