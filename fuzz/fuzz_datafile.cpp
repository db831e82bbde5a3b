// Fuzz target: arbitrary bytes as a data file, converted in memory the way
// opening and saving the document convert them: the reader, the record
// parser, the value encoding, the span markup and the XFDF writer. Every
// code page 852 file must give a document that expat reads as well-formed
// XML, whose href names the PDF path.

#include "convert/xmldoc.h"
#include "framework/carchive.h"
#include "framework/cfile.h"
#include "fuzz/require.h"
#include "text/cp852.h"

#include <expat.h>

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

// The UTF-8 of one code point.
void PutUtf8(std::uint32_t cp, std::string& out) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// A file with the UTF-16 byte order mark reads as its UTF-8 with the UTF-8
// mark: each unit as its character, a surrogate pair as one, anything else
// (a lone surrogate, an odd last byte) as U+FFFD. Other files as they are.
std::string AsReaderReads(std::string_view bytes) {
    const bool little = bytes.starts_with("\xFF\xFE");
    if (!little && !bytes.starts_with("\xFE\xFF")) return std::string(bytes);
    std::vector<std::uint32_t> units;
    for (std::size_t at = 2; at + 1 < bytes.size(); at += 2) {
        const auto a = static_cast<unsigned char>(bytes[at]);
        const auto b = static_cast<unsigned char>(bytes[at + 1]);
        units.push_back(static_cast<std::uint32_t>(little ? (b << 8 | a) : (a << 8 | b)));
    }
    std::string text = "\xEF\xBB\xBF";
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t unit = units[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            PutUtf8(0x10000 + ((unit - 0xD800) << 10) + (units[++i] - 0xDC00), text);
        } else {
            PutUtf8(unit >= 0xD800 && unit <= 0xDFFF ? 0xFFFD : unit, text);
        }
    }
    if (bytes.size() % 2 != 0) PutUtf8(0xFFFD, text);
    return text;
}

// The reader's rules, byte by byte, as a model to compare with: header
// lines, then the record assembly.
class ReaderModel {
public:
    explicit ReaderModel(std::string_view bytes) : m_text(AsReaderReads(bytes)), m_bytes(m_text) {}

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
        if (m_bytes.starts_with("\xEF\xBB\xBF")) m_pos = 3;
        std::string line = Line();
        if (line.starts_with('[')) line = Line();
        if (!line.starts_with('"')) Line();
    }

    std::string m_text;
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

// The href that a path gets: the four escapes, up to a zero byte (UTF-8).
std::string EscapedHref(std::string_view path) {
    std::string href;
    for (const char ch : path.substr(0, path.find('\0'))) {
        switch (ch) {
            case '&': href += "&amp;"; break;
            case '<': href += "&lt;"; break;
            case '>': href += "&gt;"; break;
            case '"': href += "&quot;"; break;
            default: href += ch;
        }
    }
    return href;
}

// The path of a code page 852 file as a reader of the href sees it: its
// characters in UTF-8, U+FFFD for the control bytes, and a space for a TAB
// or a CR (attribute values are normalised so; a header line ended by a
// lone CR takes the byte after it along, which may be another CR).
std::string HrefAsRead(std::string_view path) {
    std::string text;
    for (const char ch : path) {
        const auto byte = static_cast<unsigned char>(ch);
        char32_t cp = byte == 0xC4 ? 0x2014 : byte == 0xF0 ? 0x0096 : Cp852ToUnicode(byte);
        if (byte == '\t' || byte == '\r')
            cp = ' ';
        else if (byte < 0x20)
            cp = 0xFFFD;
        const Utf8Form form = ToUtf8(cp);
        text.append(form.bytes, form.length);
    }
    return text;
}

// What expat makes of a document: whether it is well-formed, and the href.
struct ParsedXfdf {
    bool wellFormed = false;
    std::string href;
};

void XMLCALL OnElementStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    if (std::string_view(name) != "http://ns.adobe.com/xfdf/|f") return;
    for (; attributes[0]; attributes += 2) {
        if (std::string_view(attributes[0]) == "href")
            static_cast<ParsedXfdf*>(data)->href = attributes[1];
    }
}

ParsedXfdf Parse(std::string_view xfdf) {
    ParsedXfdf parsed;
    XML_Parser parser = XML_ParserCreateNS(nullptr, '|');
    XML_SetUserData(parser, &parsed);
    XML_SetStartElementHandler(parser, OnElementStart);
    parsed.wellFormed =
        XML_Parse(parser, xfdf.data(), static_cast<int>(xfdf.size()), XML_TRUE) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return parsed;
}

void CheckWritten(const CXmlDoc& doc, std::string_view xfdf) {
    Require(xfdf.substr(0, kHeaderStart.size()) == kHeaderStart, "the XFDF starts with the header");
    Require(!doc.m_bInValue && !doc.m_bValueMiddle && !doc.m_bValueEnds && !doc.m_bRichText,
            "every field is closed at the end");
    Require(doc.m_nOpenRuns == 0, "every span run is closed at the end of its value");
    if (doc.m_bUtf8Input) {
        const std::string footer = std::string(kFooterStart)
                                       .append(EscapedHref(doc.m_strPdfPath.View()))
                                       .append(kFooterEnd);
        Require(EndsWith(xfdf, footer), "the XFDF ends with the footer naming the PDF form");
        return;
    }
    const ParsedXfdf parsed = Parse(xfdf);
    Require(parsed.wellFormed, "a code page 852 file gives a well-formed XML document");
    Require(parsed.href == HrefAsRead(doc.m_strPdfPath.View()), "the href names the PDF path");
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
