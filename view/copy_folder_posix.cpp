// The folder of the filled copies on POSIX systems.
#include "view/filled_copy.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include <filesystem>
#include <system_error>

namespace pdfform {

std::string PrepareCopyFolder(const std::string& folder) {
    std::error_code ignored;
    // Parent folders are made first with their errors ignored; a failure there surfaces as mkdir's
    // error on the next line.
    std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), ignored);
    // Mode 0700 gives the owner alone access. An existing path is accepted here and then checked
    // below.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
    struct stat info {};
    // lstat rather than stat, so a symbolic link is seen as itself and not as its target.
    if (::lstat(folder.c_str(), &info) != 0) return std::strerror(errno);
    if (S_ISLNK(info.st_mode)) return "it is a link, not a folder of its own";
    if (!S_ISDIR(info.st_mode)) return "it is not a folder";
    if (info.st_uid != ::geteuid()) return "it belongs to another user";
    // An empty string means the folder is ready; any other text names the reason it was refused.
    return {};
}

}  // namespace pdfform
