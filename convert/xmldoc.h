// CXmlDoc: the form document. It reads the data file (ReadDataFile) when it
// is opened and writes the XFDF file (WriteXfdf) when it is saved; between
// the two it holds the target names and the records of the data file.
//
// The record parser tells the writer through the flags where the current
// record stands within its field:
//   skipped    empty record while no value is open   m_bSkipRecord
//   complete   starts a field and closes its value   (no position flag)
//   opening    starts a field, leaves the value open m_bInValue
//   continuing goes on with the open value           m_bInValue, m_bValueMiddle
//   closing    closes the open value                 m_bValueEnds (m_bInValue cleared)
#pragma once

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
    // SetPathName). Returns OnOpenDocument's result.
    BOOL OpenDataFile();
    // Writes the XFDF file at the document's path name (set it first with
    // SetPathName); the new file replaces an old one there once it is
    // complete. Failures are reported by the document, which then stays
    // modified; the result is TRUE whatever happened.
    BOOL SaveXfdf();

    // Store archive: WriteXfdf; load archive: ReadDataFile.
    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;

    // Reads the marker line, the target names and the records.
    void ReadDataFile(CArchive& ar);
    // Writes the XFDF document for the records read.
    void WriteXfdf(CArchive& ar);
    // Classifies one record, takes its name and value, and leaves the value,
    // encoded and marked up, in m_strFieldValue.
    void ParseRecord(std::string_view record);
    void ParseRecord(const CString& record) { ParseRecord(record.View()); }
    // The value text made fit for the XFDF file: XML escapes, "~" as CR LF
    // and code page 852 as UTF-8; unchanged when m_bUtf8Input is set.
    CString EncodeValue(CString text) const;
    // Turns styled runs of m_strFieldValue into span elements, encoding the
    // text around them. Returns FALSE, changing nothing, for a value that
    // holds neither "$Span$" nor "$/Span$".
    BOOL ConvertSpans();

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

private:
    void ReadHeader(CArchive& ar);
    void ReadRecords(CArchive& ar);
    std::string_view ParseFieldStart(std::string_view record);
    std::string_view ContinueValue(std::string_view record);
    void TakeRichTextPrefix();
    void SetEncodedValue(std::string_view value);
    void WriteRecord(CArchive& ar);
    void WriteFieldHead(CArchive& ar);
    void WriteValueEnd(CArchive& ar);
    void CloseOpenValue(CArchive& ar);
    void ConvertSpanRuns(std::string_view value, std::string& out) const;
    void ConvertClosingMarker(std::string_view value, std::string& out) const;

    // Where a value is built before it takes m_strFieldValue's place, and
    // where a short value is encoded; both keep their memory from record to
    // record.
    std::string m_strScratch;
    std::string m_strEncodeRoom;
};
