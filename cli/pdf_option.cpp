#include "cli/pdf_option.h"

#include "cli/process_io.h"
#include "fill/file_bytes.h"
#include "fill/fill_messages.h"
#include "fill/process/isolated_fill.h"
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

// Paths as the file layer takes them (UTF-8) and as the library's paths
// hold them, on every system.
fs::path PathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The fill worker: where the installation puts it (PDFFORM_FILL_WORKER_PATH,
// relative to the folder of this program), else beside this program
// (PDFFORM_FILL_WORKER_NAME), as in the build tree.
std::string FillWorkerPath() {
    const fs::path folder = PathOf(pdfform::OwnExecutable()).parent_path();
    const fs::path installed = (folder / PathOf(PDFFORM_FILL_WORKER_PATH)).lexically_normal();
    std::error_code error;
    if (fs::is_regular_file(installed, error)) return Utf8Of(installed);
    return Utf8Of(folder / PDFFORM_FILL_WORKER_NAME);
}

// A new file of this process in the system's folder for temporary files,
// for a filled copy on its way to standard output; removed with the object.
class TempCopy {
public:
    TempCopy() {
        CFile file;
        CFileException error;
        const CString beside(Utf8Of(fs::temp_directory_path() / "pdfform.pdf"));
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
    std::error_code error;
    if (!fs::is_regular_file(PathOf(how.worker), error))
        throw pdfform::FillError(pdfform::FillErrorKind::fillFailed, request.formPath,
                                 "its worker " + how.worker + " is missing");
    if (request.outPath != "-") return pdfform::FillFormIsolated(request, how);
    const TempCopy copy;
    request.outPath = copy.path();
    auto problems = pdfform::FillFormIsolated(request, how);
    CopyToStandardOutput(copy.path());
    return problems;
}

}  // namespace

bool PdfOptionAvailable() {
    return true;
}

int WriteFilledPdf(const std::string& xfdf, const std::string& formPath, const ConvertOptions& options) {
    try {
        const std::string xfdfName = options.dataFile == "-" ? "standard input" : options.dataFile;
        const auto problems = FillTo({formPath, xfdf, xfdfName, options.pdfOutput, options.flatten});
        for (const std::string& line : pdfform::EnglishProblems(problems))
            PrintErrorLine("pdfform-convert: warning: " + line);
        return kExitOk;
    } catch (const pdfform::FillError& error) {
        PrintErrorLine("pdfform-convert: " + pdfform::EnglishMessage(error));
    } catch (const CException& error) {
        PrintErrorLine("pdfform-convert: " + error.GetErrorMessage().Str());
    }
    return kExitFailed;
}
