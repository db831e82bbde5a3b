/*
 * Reads a whole file into a string with C stdio and reports failure as an errno value instead of
 * throwing.
 */
#include "view/file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace pdfform {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

int ReadFileBytes(const std::string& path, std::string& bytes) {
    std::error_code error;
    // The status is checked first, so a folder gives EISDIR instead of a failed or empty read
    // through fopen.
    const auto status = std::filesystem::status(path, error);
    if (error) return error.value();
    if (std::filesystem::is_directory(status)) return EISDIR;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return errno;
    // bytes is cleared only once the file has opened, so on an earlier failure the caller's string
    // keeps its old contents.
    bytes.clear();
    char buffer[65536];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, count);
    // The loop ends on both end of file and error, because fread returns 0 for either; ferror
    // tells them apart.
    return std::ferror(file.get()) ? EIO : 0;
}

}  // namespace pdfform
