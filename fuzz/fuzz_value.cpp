// Fuzz target: the value encoding and the span markup on arbitrary values,
// and the record parser on the same bytes taken as a record. The first byte
// picks the mode: bit 0 a UTF-8 data file, bit 1 a value already open, bits
// 2 and 3 the span runs open from earlier records (0 to 3).

#include "convert/xmldoc.h"
#include "fuzz/require.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kOpenMarker = "$Span$";
constexpr std::string_view kCloseMarker = "$/Span$";
constexpr std::string_view kOpenTag = "<span style=\"";
constexpr std::string_view kCloseTag = "</span\r\n>";

bool Holds(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Every "&" of an encoded value starts one of the four escapes.
bool OnlyEscapesUseAmpersand(std::string_view text) {
    for (auto at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
        const std::string_view rest = text.substr(at);
        if (!rest.starts_with("&amp;") && !rest.starts_with("&lt;") && !rest.starts_with("&gt;") &&
            !rest.starts_with("&quot;"))
            return false;
    }
    return true;
}

CString Encode(const CXmlDoc& doc, std::string_view text) {
    return doc.EncodeValue(CString(text));
}

void CheckEncoding(const CXmlDoc& doc, std::string_view value, std::size_t split) {
    const CString encoded = Encode(doc, value);
    const std::string_view out = encoded.View();
    if (doc.m_bUtf8Input) {
        Require(out == value, "a UTF-8 value is taken as it stands");
        return;
    }
    Require(out.find_first_of("<>\"~") == std::string_view::npos,
            "no <, >, quote or tilde is left in an encoded value");
    for (const char ch : out) {
        Require(static_cast<unsigned char>(ch) >= 0x20 || ch == '\t' || ch == '\r' || ch == '\n',
                "no control byte but TAB, CR and LF is left in an encoded value");
    }
    Require(OnlyEscapesUseAmpersand(out), "every & of an encoded value starts an escape");
    // A byte's output depends on that byte alone.
    const std::string joined =
        Encode(doc, value.substr(0, split)).Str() + Encode(doc, value.substr(split)).Str();
    Require(joined == out, "encoding two pieces gives the encoding of the whole");
}

// The span tags of an encoded value, front to back, never close more runs
// than are open; gives the runs left open.
long long RunsLeftOpen(std::string_view text, long long open) {
    for (std::size_t at = text.find('<'); at != std::string_view::npos;
         at = text.find('<', at + 1)) {
        if (text.substr(at).starts_with(kOpenTag)) {
            ++open;
        } else {
            Require(text.substr(at).starts_with(kCloseTag), "every < starts a span tag");
            Require(open > 0, "a closing tag closes an open run");
            --open;
        }
    }
    return open;
}

void CheckSpans(CXmlDoc& doc, std::string_view value, long long runsBefore) {
    doc.m_strFieldValue = CString(value);
    doc.m_nOpenRuns = runsBefore;
    const BOOL handled = doc.ConvertSpans();
    const std::string_view out = doc.m_strFieldValue.View();
    Require(doc.m_nOpenRuns >= 0, "the count of open runs is never negative");
    if (!Holds(value, kOpenMarker) && (!Holds(value, kCloseMarker) || runsBefore == 0)) {
        Require(!handled && out == value && doc.m_nOpenRuns == runsBefore,
                "a value without markers that count is left to the plain encoding");
        return;
    }
    Require(handled, "a value with a span marker is handled by the span markup");
    if (!doc.m_bUtf8Input) {
        Require(RunsLeftOpen(out, runsBefore) == doc.m_nOpenRuns,
                "the count of open runs follows the tags written");
    }
    if (Holds(value, kOpenMarker)) return;
    // The closing stage: only the first closing marker becomes a tag.
    const auto close = value.find(kCloseMarker);
    const std::string expected = Encode(doc, value.substr(0, close)).Str() +
                                 std::string(kCloseTag) +
                                 Encode(doc, value.substr(close + kCloseMarker.size())).Str();
    Require(out == expected, "the closing stage encodes both sides");
    Require(doc.m_nOpenRuns == runsBefore - 1, "the closing stage closes one run");
}

void CheckRecord(CXmlDoc& doc, std::string_view record, BOOL inValue) {
    doc.m_bInValue = inValue;
    doc.ParseRecord(CString(record));
    Require(doc.m_bSkipRecord == (record.empty() && !inValue ? TRUE : FALSE),
            "only an empty record outside a value is skipped");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view value(reinterpret_cast<const char*>(data) + 1, size - 1);
    CXmlDoc doc;
    doc.m_bUtf8Input = (data[0] & 1) ? TRUE : FALSE;
    CheckEncoding(doc, value, data[0] % (value.size() + 1));
    CheckSpans(doc, value, (data[0] >> 2) & 3);
    CheckRecord(doc, value, (data[0] & 2) ? TRUE : FALSE);
    return 0;
}
