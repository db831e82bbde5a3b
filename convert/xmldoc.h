// CXmlDoc: the form document. It reads the data file (ReadDataFile) when it
// is opened and writes the XFDF file (WriteXfdf) when it is saved; between
// the two it holds the target names and the records of the data file.
//
// The record parser tells the writer through the flags where the current
// record stands within its field; RecordKind (record_kind.h) names the
// kinds, and RecordKindNow reads the current one off the flags.
#pragma once

#include "convert/record_kind.h"
#include "framework/cdocument.h"
#include "framework/cstring.h"
#include "framework/cstringlist.h"
#include "framework/types.h"

#include <string>
#include <string_view>

class CXmlDoc : public CDocument {
public:
    CXmlDoc();
    ~CXmlDoc() override;

    // Opens the data file at the document's path name (set it first with
    // SetPathName), then makes the target names name files as the system
    // does (UseSystemPaths). Returns OnOpenDocument's result.
    BOOL OpenDataFile();
    // Writes the XFDF file at the document's path name (set it first with
    // SetPathName); the new file replaces an old one there once it is
    // complete. Failures are reported by the document, which then stays
    // modified; the result is TRUE whatever happened.
    BOOL SaveXfdf();

    // Makes the next OpenDataFile write the XFDF file while it reads the
    // data file, to a new file beside path (empty: the XFDF path that the
    // data file names, as UseSystemPaths makes it), which SaveXfdf then
    // finishes and puts in place; see CDocument::StartSaveAhead. The
    // records are then not kept (m_lstRecords stays empty) and the document
    // can be saved once, to that path. Where that file cannot be made, the
    // records are read and saved as usual.
    void SaveWhileReading(const CString& path = CString());

    // Store archive: WriteXfdf; load archive: ReadDataFile.
    void Serialize(CArchive& ar) override;

    // Reads the marker line, the target names and the records. A line longer
    // than 128 MB is refused: CDataFileException, naming the line.
    void ReadDataFile(CArchive& ar);
    // Writes the XFDF document for the records read.
    void WriteXfdf(CArchive& ar);
    // Classifies one record, takes its name and value, and leaves the value,
    // encoded and marked up, in m_strFieldValue.
    void ParseRecord(std::string_view record);
    void ParseRecord(const CString& record) { ParseRecord(record.View()); }
    // The kind of the record ParseRecord has just read.
    RecordKind RecordKindNow() const {
        return RecordKindOf(m_bSkipRecord, m_bInValue, m_bValueMiddle, m_bValueEnds);
    }
    // The value text made fit for the XFDF file: XML escapes, "~" as CR LF
    // and code page 852 as UTF-8; unchanged when m_bUtf8Input is set.
    CString EncodeValue(CString text) const;
    // Turns styled runs of m_strFieldValue into span elements, encoding the
    // text around them, and counts the runs left open in m_nOpenRuns.
    // Returns FALSE, changing nothing, for a value that holds no "$Span$"
    // and no "$/Span$" that could close an open run.
    BOOL ConvertSpans();
    // Where file names are UTF-8 (Linux, and the Windows programs, which
    // name files through the wide calls): the target names of a code page
    // 852 file become UTF-8, and a PDF form that does not exist as named
    // but exactly once with its extension in another case ("tax.pdf") is
    // taken as that file (Linux). On Windows a name under which nothing is
    // found (the form; the XFDF file's folder) is read in the ANSI code page
    // instead when that reading names something. Sets m_bUtf8Paths there;
    // where file names are bytes of the ANSI code page nothing changes.
    void UseSystemPaths();

    CString m_strXfdfPath;
    CString m_strPdfPath;
    CString m_strFieldName;
    CString m_strFieldValue;
    CStringList m_lstRecords;
    BOOL m_bInValue;
    BOOL m_bValueEnds;
    BOOL m_bSkipRecord;
    BOOL m_bValueMiddle;
    BOOL m_bUtf8Input;
    BOOL m_bRichText;
    CString m_strRichStyle;
    // The span runs open in the current field's value: counted from 0 at
    // the record that starts the field; the writer closes those still open
    // at the value's end.
    long long m_nOpenRuns;
    // The target names hold UTF-8, as the system names files: the href
    // then only needs the XML escapes.
    BOOL m_bUtf8Paths;

private:
    void UseAnsiReadings(const CString& xfdfBytes, const CString& pdfBytes);
    void ReadBody(CArchive& ar);
    int ReadHeader(CArchive& ar);
    template <typename Take>
    void ReadRecords(CArchive& ar, long long firstLine, Take take);
    bool StartWritingAhead();
    void WriteAhead(std::string_view record);
    template <typename Write>
    void GuardedWrite(Write write);
    void WriteXfdfStart(CArchive& ar);
    void WriteXfdfEnd(CArchive& ar);
    std::string_view ParseFieldStart(std::string_view record);
    std::string_view ContinueValue(std::string_view record);
    void TakeRichTextPrefix();
    void SetEncodedValue(std::string_view value);
    void WriteRecord(CArchive& ar, RecordKind kind);
    void WriteFieldHead(CArchive& ar);
    void WriteValueEnd(CArchive& ar);
    void CloseOpenValue(CArchive& ar);
    void CloseOpenRuns(CArchive& ar);
    void WriteNameOrStyle(CArchive& ar, const CString& text);
    void WriteHref(CArchive& ar);
    void ConvertSpanRuns(std::string_view value, std::size_t open, std::string& out);
    void ConvertClosingMarker(std::string_view value, std::size_t close, std::string& out);
    void OpenRun(std::string_view style, std::string& out);
    std::size_t CloseRun(std::string_view text, std::size_t pos, std::size_t close,
                         std::string& out);

    // Where a value is built before it takes m_strFieldValue's place, and
    // where a short value is encoded; both keep their memory from record to
    // record.
    std::string m_valueBuffer;
    std::string m_encodeBuffer;

    // SaveWhileReading: whether it was asked for, the path it names, and
    // the archive that the records go to while they are read (null once
    // writing there failed).
    bool m_bSaveWhileReading = false;
    CString m_strSaveAheadPath;
    CArchive* m_pAhead = nullptr;
};
