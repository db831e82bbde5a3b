#include "cli/convert_job.h"

#include "cli/pdf_option.h"

#include "convert/xmldoc.h"
#include "framework/exceptions.h"
#include "framework/user_feedback.h"

#include <cerrno>
#include <cstdio>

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
            case ENOSPC:
            case EFBIG: return CFileException::diskFull;
            case EBADF: return CFileException::invalidFile;  // it is closed
            case EPIPE: return CFileException::accessDenied;
            default: return CFileException::hardIO;
        }
    }
};

bool g_failed = false;

void PrintError(const CString& message) {
    g_failed = true;
    std::fprintf(stderr, "pdfform-convert: %s\n", message.GetString());
}

bool OpenDataFile(CXmlDoc& doc, const std::string& path) {
    doc.SetPathName(CString(path), FALSE);
    doc.OpenDataFile();
    return !g_failed;
}

// A data file that names no XFDF file, because it is empty or lacks the
// line that names it.
void ReportNoXfdfNamed(const std::string& dataFile) {
    CFile file;
    const bool empty = file.Open(CString(dataFile), CFile::modeRead | CFile::shareDenyNone) &&
                       file.GetLength() == 0;
    PrintError(CString(dataFile + (empty ? ": the data file is empty" : ": the data file names no XFDF file")));
}

bool WriteToStdout(CXmlDoc& doc) {
    CStdoutFile out;
    try {
        CArchive ar(&out, CArchive::store);
        doc.Serialize(ar);
        ar.Close();
        out.Close();
    } catch (const CException& e) {
        PrintError(e.GetErrorMessage());
    }
    return !g_failed;
}

bool SaveXfdf(CXmlDoc& doc, const ConvertOptions& options) {
    if (options.output == "-") return WriteToStdout(doc);
    if (!options.hasOutput && doc.m_strXfdfPath.IsEmpty()) {
        ReportNoXfdfNamed(options.dataFile);
        return false;
    }
    doc.SetPathName(options.hasOutput ? CString(options.output) : doc.m_strXfdfPath, FALSE);
    doc.SaveXfdf();
    return !g_failed;
}

}  // namespace

int RunConvertJob(const ConvertOptions& options) {
    SetFailureReporter(PrintError);
    CXmlDoc doc;
    try {
        if (!OpenDataFile(doc, options.dataFile) || !SaveXfdf(doc, options)) return kExitFailed;
    } catch (const CException& e) {
        PrintError(e.GetErrorMessage());
        return kExitFailed;
    }
    if (!options.pdfOutput.empty()) return WriteFilledPdf(options);
    return kExitOk;
}
