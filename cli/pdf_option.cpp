#include "cli/pdf_option.h"

#include "cli/process_io.h"
#include "fill/file_bytes.h"
#include "fill/fill_messages.h"
#include "fill/process/isolated_fill.h"
#include "framework/cfile.h"
#include "framework/exceptions.h"
#include "framework/os/osfile.h"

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

// The filled copy on its way to standard output: a file in a folder of its
// own that only this user may open, read back into memory and removed with
// its folder before a byte goes out, so that a reader that stops early
// (SIGPIPE) leaves nothing behind; removed with the object on every other
// way out.
class PrivateCopy {
public:
    PrivateCopy() : path_(PrivateFilePath("pdfform.pdf")) {
        if (path_.empty())
            throw pdfform::FillError(
                pdfform::FillErrorKind::outputFailed, "standard output",
                "no private folder for the copy could be made among the temporary files");
    }
    ~PrivateCopy() { Remove(); }
    PrivateCopy(const PrivateCopy&) = delete;
    PrivateCopy& operator=(const PrivateCopy&) = delete;
    const std::string& path() const { return path_; }

    // The copy's bytes; the copy and its folder are gone afterwards.
    std::string Take() {
        std::string bytes;
        const int error = pdfform::ReadFileBytes(path_, bytes, UINT64_MAX);
        Remove();
        if (error)
            throw pdfform::FillError(pdfform::FillErrorKind::outputFailed, path_,
                                     pdfform::FileBytesProblem(error));
        return bytes;
    }

private:
    void Remove() {
        try {
            if (os::Exists(path_)) CFile::Remove(CString(path_));
        } catch (const CFileException&) {
        }
        std::error_code error;
        fs::remove_all(PathOf(path_).parent_path(), error);
    }

    std::string path_;
};

// bytes on standard output.
void WriteToStandardOutput(const std::string& bytes) {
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
    PrivateCopy copy;
    request.outPath = copy.path();
    auto problems = pdfform::FillFormIsolated(request, how);
    WriteToStandardOutput(copy.Take());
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
