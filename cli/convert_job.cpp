#include "cli/convert_job.h"

#include "cli/pdf_option.h"

#include "convert/xmldoc.h"
#include "framework/exceptions.h"
#include "framework/hooks.h"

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
        const int cause = error == ENOSPC ? CFileException::diskFull : CFileException::hardIO;
        throw CFileException(cause, error, m_strFileName);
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
