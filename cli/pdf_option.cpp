#include "cli/pdf_option.h"

#include "cli/convert_job.h"
#include "convert/xmldoc.h"
#include "framework/carchive.h"
#include "framework/cfile.h"
#include "framework/exceptions.h"
#include "view/file_bytes.h"
#include "view/isolated_fill.h"
#include "view/pdfform_fill.h"
#include "view/view_messages.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The XFDF document of the data file, as pdfform-convert writes it.
std::string XfdfOfDataFile(const std::string& dataFile, std::string& formPath) {
    CXmlDoc doc;
    doc.SetPathName(CString(dataFile), FALSE);
    doc.OpenDataFile();
    CMemFile memory;
    CArchive archive(&memory, CArchive::store);
    doc.Serialize(archive);
    archive.Close();
    formPath.assign(doc.m_strPdfPath.GetString(), static_cast<std::size_t>(doc.m_strPdfPath.GetLength()));
    return memory.Data();
}

// A new file of this process in the system's folder for temporary files,
// for a filled copy on its way to standard output; removed with the object.
class TempCopy {
public:
    TempCopy() {
        CFile file;
        CFileException error;
        const CString beside((std::filesystem::temp_directory_path() / "pdfform.pdf").string());
        if (!file.CreateBeside(beside, &error)) throw error;
        path_ = file.GetFilePath().Str();
    }
    ~TempCopy() {
        try {
            CFile::Remove(CString(path_));
        } catch (const CFileException&) {
        }
    }
    TempCopy(const TempCopy&) = delete;
    TempCopy& operator=(const TempCopy&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The whole file at path, on standard output.
void CopyToStandardOutput(const std::string& path) {
    std::string bytes;
    if (const int error = pdfform::ReadFileBytes(path, bytes, UINT64_MAX))
        throw pdfform::ViewError(pdfform::ViewErrorKind::outputFailed, path, pdfform::FileBytesProblem(error));
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
        throw pdfform::ViewError(pdfform::ViewErrorKind::outputFailed, "standard output", std::strerror(errno));
}

std::vector<pdfform::FieldProblem> FillTo(const std::string& output, const std::string& formPath,
                                          const std::vector<pdfform::XfdfField>& fields) {
    if (output != "-") return pdfform::FillFormIsolated(formPath, fields, output);
    const TempCopy copy;
    auto problems = pdfform::FillFormIsolated(formPath, fields, copy.path());
    CopyToStandardOutput(copy.path());
    return problems;
}

}  // namespace

int WriteFilledPdf(const ConvertOptions& options) {
    try {
        std::string formPath;
        const std::string xfdf = XfdfOfDataFile(options.dataFile, formPath);
        const pdfform::XfdfData data = pdfform::ParseXfdf(xfdf, options.dataFile);
        const auto problems = FillTo(options.pdfOutput, formPath, data.fields);
        for (const std::string& line : pdfform::EnglishProblems(problems))
            std::fprintf(stderr, "pdfform-convert: warning: %s\n", line.c_str());
        return kExitOk;
    } catch (const pdfform::ViewError& error) {
        std::fprintf(stderr, "pdfform-convert: %s\n", pdfform::EnglishMessage(error).c_str());
    } catch (const CException& error) {
        std::fprintf(stderr, "pdfform-convert: %s\n", error.GetErrorMessage().GetString());
    }
    return kExitFailed;
}

int RunPdfWorkerIfAsked(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], pdfform::kFillWorkerOption) != 0) return -1;
    return pdfform::RunFillWorker();
}
