// Reading the data file: the optional marker line, the target names in the
// quoted or the two-line form, and the body cut into records.

#include "convert/xmldoc.h"

#include "convert/utf16_input.h"
#include "framework/exceptions.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr char kUtf8Marker[] = "[UTF-8]";

// The longest line read: far beyond any value a form's field takes, and
// short of what would take the memory of a desktop computer.
constexpr std::size_t kLongestLine = std::size_t{128} << 20;

[[noreturn]] void ThrowLineTooLong(long long number) {
    throw CDataFileException(CString("line " + std::to_string(number) + " is longer than 128 MB"));
}

// One line of the header, as CArchive::ReadString reads it, refused once it
// passes kLongestLine; number is its line number, for the message.
void ReadHeaderLine(CArchive& ar, CString& line, long long number) {
    std::string bytes;
    for (int ch = ar.ReadByte(); ch >= 0 && ch != '\n'; ch = ar.ReadByte()) {
        if (ch == '\r') {
            const int next = ar.ReadByte();
            if (next >= 0 && next != '\n') bytes.push_back(static_cast<char>(next));
            break;
        }
        if (bytes.size() == kLongestLine) ThrowLineTooLong(number);
        bytes.push_back(static_cast<char>(ch));
    }
    line = CString(bytes);
}
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Where a line break left the record assembly.
enum class Pending { none, lf, cr };

Pending BreakOf(char ch) {
    return ch == '\n' ? Pending::lf : ch == '\r' ? Pending::cr : Pending::none;
}

// The line breaks of a block of bytes, found ahead with memchr and kept
// until the reading passes them, so that each byte is searched once.
class BreakFinder {
public:
    BreakFinder(const char* bytes, const char* end)
        : m_end(end), m_cr(Find(bytes, '\r')), m_lf(Find(bytes, '\n')) {}

    // The first CR or LF at or after from, or the end of the block.
    const char* Next(const char* from) {
        if (m_cr < from) m_cr = Find(from, '\r');
        if (m_lf < from) m_lf = Find(from, '\n');
        return std::min(m_cr, m_lf);
    }

private:
    const char* Find(const char* from, char ch) const {
        const void* at = std::memchr(from, ch, static_cast<std::size_t>(m_end - from));
        return at ? static_cast<const char*>(at) : m_end;
    }

    const char* m_end;
    const char* m_cr;
    const char* m_lf;
};

// Cuts the body into records, fed a block of bytes at a time, and hands
// each to take (a callable taking a std::string_view). A CR LF or LF CR
// pair ends a record; a lone CR or LF inside a record, or the first of a
// run of one kind, reads as one space. A record that a line break ended
// loses its trailing spaces; the last record keeps them. A record longer
// than kLongestLine is refused (CDataFileException naming its line, the
// first being firstLine).
template <typename Take>
class RecordAssembly {
public:
    RecordAssembly(Take take, long long firstLine) : m_take(take), m_line(firstLine) {}

    void Feed(const char* bytes, const char* end) {
        BreakFinder breaks(bytes, end);
        while (bytes < end) {
            if (m_pending != Pending::none) {
                bytes = TakeAfterBreak(bytes);
                continue;
            }
            const char* stop = breaks.Next(bytes);
            if (m_record.empty() && end - stop >= 2 && IsPair(stop)) {
                // A whole record in the block: straight into the list.
                AddTrimmed(std::string_view(bytes, static_cast<std::size_t>(stop - bytes)));
                ++m_line;
                bytes = stop + 2;
                continue;
            }
            bytes = TakeText(bytes, stop, end);
        }
    }

    // The end of the file: the record in progress as it stands, untrimmed;
    // a pending line break adds nothing.
    void Finish() { m_take(std::string_view(m_record)); }

private:
    static bool IsPair(const char* at) {
        const Pending first = BreakOf(at[0]);
        const Pending second = BreakOf(at[1]);
        return first != Pending::none && second != Pending::none && second != first;
    }

    // A run of bytes other than CR and LF, and the line break after it.
    const char* TakeText(const char* bytes, const char* stop, const char* end) {
        m_record.append(bytes, stop);
        CheckLength();
        if (stop == end) return end;
        m_pending = BreakOf(*stop);
        return stop + 1;
    }

    // The byte after a pending line break.
    const char* TakeAfterBreak(const char* byte) {
        const Pending kind = BreakOf(*byte);
        if (kind != Pending::none && kind != m_pending) {
            EndRecord();
            return byte + 1;
        }
        m_record.push_back(' ');
        if (kind == Pending::none) m_record.push_back(*byte);
        CheckLength();
        m_pending = kind;
        return byte + 1;
    }

    void CheckLength() const {
        if (m_record.size() > kLongestLine) ThrowLineTooLong(m_line);
    }

    void EndRecord() {
        AddTrimmed(m_record);
        m_record.clear();
        m_pending = Pending::none;
        ++m_line;
    }

    void AddTrimmed(std::string_view record) {
        const auto keep = record.find_last_not_of(' ');
        m_take(record.substr(0, keep == std::string_view::npos ? 0 : keep + 1));
    }

    Take m_take;
    std::string m_record;
    Pending m_pending = Pending::none;
    long long m_line;  // the number of the line m_record comes from
};

}  // namespace

// A file that begins with the UTF-16 byte order mark is read as the UTF-8
// data file with a byte order mark that it stands for.
void CXmlDoc::ReadDataFile(CArchive& ar) {
    char start[2];
    const Utf16Order order = Utf16OrderOf(std::string_view(start, ar.Peek(start, sizeof start)));
    if (order == Utf16Order::none) {
        ReadBody(ar);
        return;
    }
    ar.Read(start, sizeof start);
    CUtf16File utf8(ar, order);
    CArchive decoded(&utf8, CArchive::load);
    ReadBody(decoded);
}

void CXmlDoc::ReadBody(CArchive& ar) {
    const long long firstLine = ReadHeader(ar) + 1;
    if (StartWritingAhead()) {
        ReadRecords(ar, firstLine, [this](std::string_view record) { WriteAhead(record); });
        return;
    }
    ReadRecords(ar, firstLine, [this](std::string_view record) { m_lstRecords.AddTail(record); });
}

// A file that begins with the UTF-8 byte order mark (as Windows editors
// write it) is UTF-8; the mark is not part of the first line, which may
// still be a marker line. Returns the number of lines read.
int CXmlDoc::ReadHeader(CArchive& ar) {
    int lines = 1;
    CString line;
    ReadHeaderLine(ar, line, lines);
    if (line.View().starts_with(kByteOrderMark)) {
        m_bUtf8Input = TRUE;
        line.Delete(0, static_cast<int>(kByteOrderMark.size()));
    }
    if (line.GetAt(0) == '[') {
        if (line.Left(7) == kUtf8Marker) m_bUtf8Input = TRUE;
        ReadHeaderLine(ar, line, ++lines);
    }
    if (line.GetAt(0) == '"') {
        // "XFDFBASE PDFBASE": the last byte, normally the closing quote, is
        // left out whatever it is.
        const int space = line.Find(' ');
        const int length = line.GetLength();
        m_strXfdfPath = line.Mid(1, space - 1) + ".XFDF";
        m_strPdfPath = line.Mid(space + 1, length - space - 2) + ".PDF";
        return lines;
    }
    m_strXfdfPath = line + ".XFDF";
    ReadHeaderLine(ar, line, ++lines);
    m_strPdfPath = line + ".PDF";
    return lines;
}

template <typename Take>
void CXmlDoc::ReadRecords(CArchive& ar, long long firstLine, Take take) {
    constexpr unsigned kBlock = 64 * 1024;
    RecordAssembly<Take> assembly(take, firstLine);
    const auto block = std::make_unique_for_overwrite<char[]>(kBlock);
    for (unsigned got; (got = ar.Read(block.get(), kBlock)) > 0;)
        assembly.Feed(block.get(), block.get() + got);
    assembly.Finish();
}
