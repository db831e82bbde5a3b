#include "convert/datafile_check.h"

#include "convert/utf16_input.h"
#include "convert/xmldoc.h"
#include "framework/carchive.h"
#include "framework/cfile.h"
#include "framework/os/osfile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kNotWellFormed = "; the XFDF file will not be well-formed";

// The text the reader reads: a UTF-16 file as UTF-8 with its mark, decoded
// into decoded; any other file as it stands.
std::string_view TextOf(std::string_view start, bool complete, std::string& decoded) {
    const Utf16Order order = Utf16OrderOf(start);
    if (order == Utf16Order::none) return start;
    Utf16Decoder decoder(order);
    decoded = kUtf8ByteOrderMark;
    decoder.Decode(start.substr(2), decoded);
    if (complete) decoder.Finish(decoded);
    return decoded;
}

// Bytes in memory as a file to load, without a copy of them.
class CViewFile : public CFile {
public:
    explicit CViewFile(std::string_view bytes) : m_rest(bytes) {}
    unsigned Read(void* buffer, unsigned count) override {
        const std::size_t n = std::min<std::size_t>(count, m_rest.size());
        if (n > 0) std::memcpy(buffer, m_rest.data(), n);
        m_rest.remove_prefix(n);
        return static_cast<unsigned>(n);
    }
    void Flush() override {}
    void Close() override {}
    void Abort() override {}
    std::uint64_t GetLength() const override { return m_rest.size(); }

private:
    std::string_view m_rest;
};

bool IsUtf8File(std::string_view text) {
    if (text.starts_with(kUtf8ByteOrderMark)) return true;
    return text.starts_with("[UTF-8]");
}

bool EndsLinesInLfAlone(std::string_view text) {
    return text.find('\n') != std::string_view::npos && text.find('\r') == std::string_view::npos;
}

// The length of the well-formed UTF-8 sequence of two to four bytes at
// text[at], 0 when there is none there, or -1 when text ends inside one.
int Utf8SequenceAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                     : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    for (int i = 1; i < length; ++i) {
        if (at + static_cast<std::size_t>(i) >= text.size()) return -1;
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

// Whether the bytes above 0x7F are all well-formed UTF-8 of several bytes,
// and there is at least one: a code page 852 text hardly ever is.
bool LooksLikeUtf8(std::string_view text, bool complete) {
    bool found = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (static_cast<unsigned char>(text[at]) < 0x80) continue;
        const int length = Utf8SequenceAt(text, at);
        if (length < 0 && !complete) break;  // cut off by the end of what was read
        if (length <= 0) return false;
        found = true;
        at += static_cast<std::size_t>(length) - 1;
    }
    return found;
}

// Bytes that are letters in Windows-1250 but box drawings, signs or spacing
// accents in code page 852 (Á, Č, É, Ě, Í, Ú, Ů, ď, ň, ř, ž and more), and
// bytes that are letters in code page 852 but punctuation or signs in
// Windows-1250 (á, é, ó, ů, č, ž and more).
constexpr std::array<unsigned char, 38> kOnlyWindows1250Letters = {
    0x9E, 0xAA, 0xAF, 0xB3, 0xB9, 0xBA, 0xBC, 0xBF, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC,
    0xCD, 0xCE, 0xCF, 0xD9, 0xDA, 0xDB, 0xDC, 0xDF, 0xEF, 0xF0, 0xF1, 0xF2, 0xF4, 0xF5, 0xF6, 0xF8, 0xF9, 0xFA, 0xFE};
constexpr std::array<unsigned char, 37> kOnlyCp852Letters = {
    0x80, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8B, 0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97,
    0x98, 0x99, 0x9B, 0xA0, 0xA2, 0xA4, 0xA6, 0xA7, 0xA8, 0xA9, 0xAB, 0xAC, 0xAD, 0xB6, 0xB7, 0xB8, 0xBD, 0xD7};

// The bytes as the check of Windows-1250 needs them, one table each.
struct ByteTables {
    std::array<unsigned char, 256> only1250{};
    std::array<unsigned char, 256> only852{};
    std::array<unsigned char, 256> asciiLetter{};
    std::array<unsigned char, 256> asciiLower{};
};

constexpr ByteTables kTables = [] {
    ByteTables tables;
    for (const unsigned char byte : kOnlyWindows1250Letters) tables.only1250[byte] = 1;
    for (const unsigned char byte : kOnlyCp852Letters) tables.only852[byte] = 1;
    for (std::size_t byte = 'a'; byte <= 'z'; ++byte)
        tables.asciiLetter[byte] = tables.asciiLetter[byte - 32] = tables.asciiLower[byte] = 1;
    return tables;
}();

// Whether the text reads as words in Windows-1250 rather than in code page
// 852. A byte counts for one code page when it is a letter only there and
// stands in a word: after a letter, or before a small one ("Čech", "Úvaly",
// "Kateřina"). Box drawings of code page 852 stand among themselves or
// between spaces ("┌─┐", "│ Jan │"), and ° and × after digits ("20 °C",
// "3×4"), so they are not taken for Windows-1250; a text in code page 852
// with letters around its frames still has more of its own letters.
bool LooksLikeWindows1250(std::string_view text) {
    std::size_t for1250 = 0;
    std::size_t for852 = 0;
    unsigned char before = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const auto next = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0;
        const unsigned inWord = kTables.asciiLetter[before] | kTables.asciiLower[next];
        for1250 += kTables.only1250[byte] & inWord;
        for852 += kTables.only852[byte] & inWord;
        before = byte;
    }
    return for1250 > for852;
}

// Whether text[at], an "&", begins one of XML's own references: the five
// named ones or a character reference.
bool StartsReference(std::string_view text, std::size_t at) {
    const std::string_view rest = text.substr(at + 1);
    for (const std::string_view name : {"amp;", "lt;", "gt;", "quot;", "apos;"})
        if (rest.starts_with(name)) return true;
    const bool hex = rest.starts_with("#x");
    if (!hex && !rest.starts_with("#")) return false;
    const std::size_t digits = hex ? 2 : 1;
    std::size_t end = digits;
    while (end < rest.size() && (hex ? std::isxdigit(static_cast<unsigned char>(rest[end]))
                                     : std::isdigit(static_cast<unsigned char>(rest[end]))))
        ++end;
    return end > digits && end < rest.size() && rest[end] == ';';
}

bool HoldsBareAmpersand(std::string_view value) {
    for (std::size_t at = value.find('&'); at != std::string_view::npos; at = value.find('&', at + 1))
        if (!StartsReference(value, at)) return true;
    return false;
}

// Walks the records of a UTF-8 file as the record parser cuts them into
// fields, and names each value that is not XML text.
class ValueCheck {
public:
    ValueCheck(std::vector<std::string>& warnings, int firstLine)
        : m_warnings(warnings), m_line(firstLine) {}

    void Take(std::string_view record) {
        if (!m_inValue && record.empty()) {
            ++m_line;
            return;
        }
        CheckValue(m_inValue ? ContinueValue(record) : StartField(record));
        ++m_line;
    }

    void Finish() {
        if (m_named > kMostValueWarnings)
            m_warnings.push_back("more values like these follow; only the first " +
                                 std::to_string(kMostValueWarnings) + " are named");
    }

private:
    std::string_view StartField(std::string_view record) {
        const std::size_t q1 = record.find('"');
        const std::size_t q2 = q1 == std::string_view::npos ? q1 : record.find('"', q1 + 1);
        const std::size_t q3 = q2 == std::string_view::npos ? q2 : record.find('"', q2 + 1);
        m_name = q2 == std::string_view::npos ? std::string() : std::string(record.substr(q1 + 1, q2 - q1 - 1));
        std::string_view value = q3 == std::string_view::npos ? std::string_view() : record.substr(q3 + 1);
        m_inValue = !record.ends_with('"');
        if (!m_inValue && !value.empty()) value.remove_suffix(1);
        m_rich = value.find("$RichText$") != std::string_view::npos;
        return value;
    }

    std::string_view ContinueValue(std::string_view record) {
        m_inValue = !record.ends_with('"');
        if (!m_inValue) record.remove_suffix(1);
        return record;
    }

    void CheckValue(std::string_view value) {
        if (HoldsBareAmpersand(value)) Name("holds \"&\" that starts no entity (write &amp;)");
        if (!m_rich && value.find('<') != std::string_view::npos)
            Name("holds \"<\" outside rich text (write &lt;)");
    }

    void Name(const std::string& problem) {
        if (++m_named > kMostValueWarnings) return;
        m_warnings.push_back("line " + std::to_string(m_line) + ", field \"" + m_name + "\": the value " +
                             problem + std::string(kNotWellFormed) +
                             " (values of a UTF-8 data file are XML text)");
    }

    std::vector<std::string>& m_warnings;
    int m_line;
    std::string m_name;
    bool m_inValue = false;
    bool m_rich = false;
    std::size_t m_named = 0;
};

// The number of the line that holds the first record: after the marker
// line, if any, and the one or two lines that name the targets.
int FirstRecordLine(std::string_view text) {
    if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
    int line = 1;
    if (text.starts_with('[')) {
        ++line;
        const std::size_t end = text.find_first_of("\r\n");
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (text.starts_with('\n')) text.remove_prefix(1);
    }
    return line + (text.starts_with('"') ? 1 : 2);
}

void CheckValues(std::string_view text, bool complete, std::vector<std::string>& warnings) {
    CXmlDoc probe;
    CViewFile file(text);
    CArchive ar(&file, CArchive::load);
    probe.ReadDataFile(ar);
    ValueCheck check(warnings, FirstRecordLine(text));
    auto record = probe.m_lstRecords.begin();
    const auto end = probe.m_lstRecords.end();
    for (auto left = static_cast<std::size_t>(probe.m_lstRecords.GetCount()); record != end; ++record, --left) {
        if (!complete && left == 1) break;  // cut off by the end of what was read
        check.Take((*record).View());
    }
    check.Finish();
}

// Whether the bytes look like UTF-16 without its byte order mark: zero
// bytes at one parity of position in at least a quarter of the pairs, as
// the high bytes of Latin letters are (a code page 852 or UTF-8 data file
// holds hardly any zero bytes).
bool LooksLikeUtf16WithoutMark(std::string_view start) {
    const std::size_t pairs = std::min(start.size(), kCheckedBytes) / 2;
    std::array<std::size_t, 2> zeros{};
    for (std::size_t at = 0; at < pairs * 2; ++at) zeros[at % 2] += start[at] == '\0';
    return pairs >= 2 && std::max(zeros[0], zeros[1]) * 4 >= pairs;
}

// The two names as the program looks them up (code page 852 as UTF-8, the
// form in any case of ".pdf" where names tell case apart).
struct SystemNames {
    std::string xfdf;
    std::string pdf;
};

SystemNames SystemNamesOf(const CString& xfdf, const CString& pdf, BOOL utf8Input) {
    CXmlDoc probe;
    probe.m_bUtf8Input = utf8Input;
    probe.m_strXfdfPath = xfdf;
    probe.m_strPdfPath = pdf;
    probe.UseSystemPaths();
    return {probe.m_strXfdfPath.Str(), probe.m_strPdfPath.Str()};
}

bool FolderOfExists(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos || slash == 0 || os::Exists(path.substr(0, slash));
}

// Where the line that names both files ends (after its LF, or at the end
// of text) when they stand quoted in one line; 0 when they do not.
std::size_t OneLineNamesEnd(std::string_view text) {
    std::size_t at = text.starts_with(kUtf8ByteOrderMark) ? kUtf8ByteOrderMark.size() : 0;
    if (text.substr(at).starts_with('[')) {
        const std::size_t markerEnd = text.find('\n', at);
        if (markerEnd == std::string_view::npos) return 0;
        at = markerEnd + 1;
    }
    if (!text.substr(at).starts_with('"')) return 0;
    const std::size_t end = text.find('\n', at);
    return end == std::string_view::npos ? text.size() : end + 1;
}

// The one-line form of the names is split at its first space, as it must
// be; a folder with a space in its name then breaks it. Says so when that
// split names no form or an XFDF folder that does not exist, while a split
// at a later space names a form that exists.
void CheckNameSplit(std::string_view text, std::vector<std::string>& warnings) {
    const std::size_t namesEnd = OneLineNamesEnd(text);
    if (namesEnd == 0) return;
    CXmlDoc doc;
    CViewFile file(text.substr(0, namesEnd));
    CArchive ar(&file, CArchive::load);
    doc.ReadDataFile(ar);
    const SystemNames split = SystemNamesOf(doc.m_strXfdfPath, doc.m_strPdfPath, doc.m_bUtf8Input);
    if (os::Exists(split.pdf) && FolderOfExists(split.xfdf)) return;
    const std::string_view pdf = doc.m_strPdfPath.View();
    for (std::size_t space = pdf.find(' '); space != std::string_view::npos; space = pdf.find(' ', space + 1)) {
        const SystemNames later = SystemNamesOf(CString(), CString(pdf.substr(space + 1)), doc.m_bUtf8Input);
        if (!os::Exists(later.pdf)) continue;
        warnings.push_back("the names in quotes are split at their first space, into the XFDF file \"" + split.xfdf +
                           "\" and the form \"" + split.pdf + "\", but the form \"" + later.pdf +
                           "\" exists: for names with spaces, write the XFDF file's name and the form's on two "
                           "lines of their own, without quotes");
        return;
    }
}

}  // namespace

std::vector<std::string> CheckDataFile(std::string_view start, bool complete) {
    if (Utf16OrderOf(start) == Utf16Order::none && LooksLikeUtf16WithoutMark(start))
        return {"it looks like UTF-16 without a byte order mark: save it as UTF-8 with [UTF-8] or in code page 852"};
    std::string decoded;
    const std::string_view text = TextOf(start, complete, decoded);
    std::vector<std::string> warnings;
    if (EndsLinesInLfAlone(text))
        warnings.push_back("its lines end in LF alone, so the data file reads as one long line: "
                           "save it with CR LF line ends");
    if (IsUtf8File(text)) {
        CheckValues(text, complete, warnings);
    } else if (LooksLikeUtf8(text, complete)) {
        warnings.push_back("it looks like UTF-8, but without the line [UTF-8] it is read as code page 852: "
                           "add the line [UTF-8] at its top");
    } else if (LooksLikeWindows1250(text)) {
        warnings.push_back("it looks like Windows-1250, but it is read as code page 852: save it in code "
                           "page 852, or in UTF-8 and add the line [UTF-8] at its top");
    }
    CheckNameSplit(text, warnings);
    return warnings;
}
