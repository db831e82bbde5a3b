#include "cli/convert_job.h"

#include "cli/data_input.h"
#include "cli/output_check.h"
#include "cli/pdf_option.h"
#include "cli/process_io.h"

#include "convert/xmldoc.h"
#include "framework/exceptions.h"
#include "framework/user_feedback.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

namespace {

// Standard output as the file a store archive writes to.
class CStdoutFile : public CFile {
public:
    CStdoutFile() { m_strFileName = "standard output"; }
    void Write(const void* buffer, unsigned count) override {
        if (std::fwrite(buffer, 1, count, stdout) != count) ThrowLastError();
    }
    void Flush() override {
        if (std::fflush(stdout) != 0) ThrowLastError();
    }
    void Close() override { Flush(); }
    void Abort() override {}

private:
    [[noreturn]] void ThrowLastError() const {
        const int error = errno;
        throw CFileException(CauseOf(error), error, m_strFileName);
    }
    static int CauseOf(int error) {
        switch (error) {
            case ENOSPC: return CFileException::diskFull;
            case EFBIG: return CFileException::fileTooLarge;
            case EBADF: return CFileException::invalidFile;  // it is closed
            case EPIPE: return CFileException::accessDenied;
            default: return CFileException::hardIO;
        }
    }
};

// An XFDF document already made, as bytes: saving it writes them the way the
// form document saves itself (a new file beside the target, then put in its
// place).
class CXfdfBytes : public CDocument {
public:
    explicit CXfdfBytes(std::string bytes) : m_bytes(std::move(bytes)) {}
    const std::string& Bytes() const { return m_bytes; }

    void Serialize(CArchive& ar) override {
        constexpr std::size_t kPiece = std::size_t{1} << 30;
        for (std::size_t at = 0; at < m_bytes.size(); at += kPiece) {
            const std::size_t count = std::min(kPiece, m_bytes.size() - at);
            ar.Write(m_bytes.data() + at, static_cast<unsigned>(count));
        }
    }

private:
    std::string m_bytes;
};

void PrintError(const CString& message) {
    PrintErrorLine("pdfform-convert: " + message.Str());
}

// What looks wrong in the data file, on standard error; the conversion goes
// on as it would without them.
void PrintWarnings(const DataInput& data) {
    for (const std::string& warning : data.Warnings())
        std::fprintf(stderr, "pdfform-convert: warning: %s: %s\n", data.Name().c_str(), warning.c_str());
}

// The XFDF document of the data file, in memory.
std::string XfdfOf(CXmlDoc& doc) {
    CMemFile memory;
    CArchive archive(&memory, CArchive::store);
    doc.Serialize(archive);
    archive.Close();
    return memory.Data();
}

// A data file that names no XFDF file, because it is empty or lacks the
// line that names it.
void ReportNoXfdfNamed(const DataInput& data) {
    PrintError(CString(data.Name() + (data.IsEmpty() ? ": the data file is empty" : ": the data file names no XFDF file")));
}

// What keeps the outputs from being written, said on standard error: a data
// file that names no XFDF file, or an output that is an input or the other
// output. False when there is such a thing.
bool OutputsMayBeWritten(const CXmlDoc& doc, const DataInput& data, const ConvertOptions& options) {
    if (doc.m_strXfdfPath.IsEmpty()) {
        ReportNoXfdfNamed(data);
        return false;
    }
    const std::string clash =
        OutputClash(FilesOf(options, doc.m_strXfdfPath.Str(), doc.m_strPdfPath.Str()));
    if (clash.empty()) return true;
    PrintError(CString(clash));
    return false;
}

bool WriteToStdout(CDocument& xfdf) {
    CStdoutFile out;
    try {
        CArchive ar(&out, CArchive::store);
        xfdf.Serialize(ar);
        ar.Close();
        out.Close();
    } catch (const CException& e) {
        PrintError(e.GetErrorMessage());
        return false;
    }
    return true;
}

// Saves xfdf, the XFDF document of doc, where the options or the data file
// say. Failures are reported on standard error; returns whether it was saved.
bool WriteXfdfToOutput(CDocument& xfdf, const CXmlDoc& doc, const ConvertOptions& options) {
    if (options.output == "-") return WriteToStdout(xfdf);
    xfdf.SetPathName(options.hasOutput ? CString(options.output) : doc.m_strXfdfPath, FALSE);
    xfdf.SetModifiedFlag(TRUE);
    return xfdf.OnSaveDocument(xfdf.GetPathName()) != FALSE;
}

// With --pdf: the XFDF document is made once, in memory; the same bytes are
// saved and filled into the form.
int ConvertAndFill(CXmlDoc& doc, const ConvertOptions& options) {
    CXfdfBytes xfdf(XfdfOf(doc));
    if (!WriteXfdfToOutput(xfdf, doc, options)) return kExitFailed;
    return WriteFilledPdf(xfdf.Bytes(), doc.m_strPdfPath.Str(), options);
}

}  // namespace

int RunConvertJob(const ConvertOptions& options) {
    SetFailureReporter(PrintError);
    SetWarningReporter([](const CString& message) { PrintErrorLine("pdfform-convert: warning: " + message.Str()); });
    CXmlDoc doc;
    DataInput data(options.dataFile);
    // A file of its own: written while the data file is read, so that the
    // disk works from the start (--pdf needs the document in memory).
    if (options.output != "-" && options.pdfOutput.empty())
        doc.SaveWhileReading(options.hasOutput ? CString(options.output) : CString());
    if (options.dataFile == "-" && StandardInputIsClosed()) {
        PrintError("standard input: it is closed, so there is no data file to read");
        return kExitFailed;
    }
    try {
        if (!data.Load(doc)) return kExitFailed;
        if (!options.quiet) PrintWarnings(data);
        if (!OutputsMayBeWritten(doc, data, options)) return kExitFailed;
        if (!options.pdfOutput.empty()) return ConvertAndFill(doc, options);
        return WriteXfdfToOutput(doc, doc, options) ? kExitOk : kExitFailed;
    } catch (const CException& e) {
        PrintError(e.GetErrorMessage());
        return kExitFailed;
    }
}
