// Fuzz target: the value encoding and the span markup on arbitrary values,
// and the record parser on the same bytes taken as a record. The first byte
// picks the mode: bit 0 a UTF-8 data file, bit 1 a value already open.

#include "convert/xmldoc.h"
#include "fuzz/require.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kOpenMarker = "$Span$";
constexpr std::string_view kCloseMarker = "$/Span$";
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
    Require(OnlyEscapesUseAmpersand(out), "every & of an encoded value starts an escape");
    // A byte's output depends on that byte alone.
    const std::string joined =
        Encode(doc, value.substr(0, split)).Str() + Encode(doc, value.substr(split)).Str();
    Require(joined == out, "encoding two pieces gives the encoding of the whole");
}

void CheckSpans(CXmlDoc& doc, std::string_view value) {
    doc.m_strFieldValue = CString(value);
    const BOOL handled = doc.ConvertSpans();
    if (!Holds(value, kOpenMarker) && !Holds(value, kCloseMarker)) {
        Require(!handled && doc.m_strFieldValue.View() == value,
                "a value without span markers is left to the plain encoding");
        return;
    }
    Require(handled, "a value with a span marker is handled by the span markup");
    if (Holds(value, kOpenMarker)) return;
    // The closing stage: only the first closing marker becomes a tag.
    const auto close = value.find(kCloseMarker);
    const std::string expected = Encode(doc, value.substr(0, close)).Str() +
                                 std::string(kCloseTag) +
                                 Encode(doc, value.substr(close + kCloseMarker.size())).Str();
    Require(doc.m_strFieldValue.View() == expected, "the closing stage encodes both sides");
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
    CheckSpans(doc, value);
    CheckRecord(doc, value, (data[0] & 2) ? TRUE : FALSE);
    return 0;
}
