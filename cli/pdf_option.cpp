#include "cli/pdf_option.h"

#include "cli/convert_job.h"
#include "fill/file_bytes.h"
#include "fill/fill_messages.h"
#include "fill/isolated_fill.h"
#include "framework/cfile.h"
#include "framework/exceptions.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The fill worker: where the installation puts it (PDFFORM_FILL_WORKER_PATH,
// relative to the folder of this program), else beside this program, as in
// the build tree.
std::string FillWorkerPath() {
    const fs::path folder = fs::path(pdfform::OwnExecutable()).parent_path();
    const fs::path installed = (folder / PDFFORM_FILL_WORKER_PATH).lexically_normal();
    std::error_code error;
    if (fs::is_regular_file(installed, error)) return installed.string();
    return (folder / "pdfform-fill").string();
}

// A new file of this process in the system's folder for temporary files,
// for a filled copy on its way to standard output; removed with the object.
class TempCopy {
public:
    TempCopy() {
        CFile file;
        CFileException error;
        const CString beside((fs::temp_directory_path() / "pdfform.pdf").string());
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
        throw pdfform::FillError(pdfform::FillErrorKind::outputFailed, path, pdfform::FileBytesProblem(error));
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
        throw pdfform::FillError(pdfform::FillErrorKind::outputFailed, "standard output", std::strerror(errno));
}

std::vector<pdfform::FieldProblem> FillTo(pdfform::FillRequest request) {
    pdfform::FillIsolation how;
    how.worker = FillWorkerPath();
    if (request.outPath != "-") return pdfform::FillFormIsolated(request, how);
    const TempCopy copy;
    request.outPath = copy.path();
    auto problems = pdfform::FillFormIsolated(request, how);
    CopyToStandardOutput(copy.path());
    return problems;
}

}  // namespace

int WriteFilledPdf(const std::string& xfdf, const std::string& formPath, const ConvertOptions& options) {
    try {
        const std::string xfdfName = options.dataFile == "-" ? "standard input" : options.dataFile;
        const auto problems = FillTo({formPath, xfdf, xfdfName, options.pdfOutput, options.flatten});
        for (const std::string& line : pdfform::EnglishProblems(problems))
            std::fprintf(stderr, "pdfform-convert: warning: %s\n", line.c_str());
        return kExitOk;
    } catch (const pdfform::FillError& error) {
        std::fprintf(stderr, "pdfform-convert: %s\n", pdfform::EnglishMessage(error).c_str());
    } catch (const CException& error) {
        std::fprintf(stderr, "pdfform-convert: %s\n", error.GetErrorMessage().GetString());
    }
    return kExitFailed;
}
