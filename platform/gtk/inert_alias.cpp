#include "platform/gtk/inert_alias.h"

#include "framework/fnv_hash.h"
#include "platform/desktop_entry/exec_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace gtkui {

namespace {

// The folder for the links: under the user's runtime folder when its path
// is inert, else in /tmp.
std::string AliasFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && desktop_entry::IsShellInert(runtime))
        return std::string(runtime) + "/pdfform-links";
    return "/tmp/pdfform-links-" + std::to_string(::geteuid());
}

// The folder exists, is no link, is the user's own and no one else's.
bool PrivateFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    const bool ours = ::fstat(fd, &info) == 0 && info.st_uid == ::geteuid() &&
                      ((info.st_mode & 077) == 0 || ::fchmod(fd, 0700) == 0);
    ::close(fd);
    return ours;
}

// ".XFDF" for "/a/f 1.XFDF"; empty when the name has no inert extension.
std::string InertExtension(const std::string& path) {
    const std::string name = path.substr(path.rfind('/') + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return {};
    const std::string extension = name.substr(dot);
    return desktop_entry::IsShellInert(extension) && extension.size() <= 16 ? extension : std::string();
}

}  // namespace

std::optional<std::string> InertAliasOf(const std::string& path) {
    const std::string folder = AliasFolder();
    if (!PrivateFolder(folder)) return std::nullopt;
    const std::string alias = folder + "/xfdf-" + Fnv1a64Hex(path) + InertExtension(path);
    ::unlink(alias.c_str());
    if (::symlink(path.c_str(), alias.c_str()) != 0) return std::nullopt;
    return alias;
}

}  // namespace gtkui
