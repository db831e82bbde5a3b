#include "view/filled_copy.h"

#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace pdfform {

namespace {

bool EndsWithNoCase(const std::string& text, const std::string& ending) {
    if (text.size() < ending.size()) return false;
    for (std::size_t i = 0; i < ending.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[text.size() - ending.size() + i]);
        if (std::tolower(c) != ending[i]) return false;
    }
    return true;
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

}  // namespace

std::string FilledCopyFolder(const std::string& cacheHome) { return cacheHome + "/pdfform"; }

std::string FilledCopyPath(const std::string& folder, const std::string& xfdfPath,
                           const std::string& formPath) {
    std::string stem = xfdfPath.substr(xfdfPath.rfind('/') + 1);
    if (EndsWithNoCase(stem, ".xfdf")) stem.resize(stem.size() - 5);
    if (stem.empty()) stem = "form";
    const std::string path = folder + "/" + stem + ".pdf";
    return SameFile(path, formPath) ? folder + "/" + stem + ".filled.pdf" : path;
}

int MakeFolder(const std::string& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    return error.value();
}

void RemoveOldCopies(const std::string& folder, std::chrono::seconds maxAge, const std::string& keep) {
    std::error_code error;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        if (!it->is_regular_file(entryError) || SameFile(it->path().string(), keep)) continue;
        const auto changed = it->last_write_time(entryError);
        if (!entryError && now - changed > maxAge) fs::remove(it->path(), entryError);
    }
}

}  // namespace pdfform
