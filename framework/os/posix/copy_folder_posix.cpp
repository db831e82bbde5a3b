// The folder of the filled copies on POSIX systems, and its list, opened so
// that no link planted in the folder leads the program elsewhere.
#include "framework/os/copy_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include <filesystem>
#include <system_error>

namespace pdfform {

namespace {

// The list is small; one larger than this is not the program's.
constexpr off_t kMaxListBytes = off_t{16} << 20;

// A file descriptor, closed on every path out.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The folder must be the user's own, and no one else's to use.
std::string CheckFolder(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return std::strerror(errno);
    if (info.st_uid != ::geteuid()) return "it belongs to another user";
    if ((info.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0)
        return std::string("others may use it, and its permissions cannot be changed: ") + std::strerror(errno);
    return {};
}

// The list at path opened without following a link, when it is a plain file
// of the user's own of a sane size; -1 otherwise.
int OpenList(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
        info.st_size <= kMaxListBytes)
        return fd;
    ::close(fd);
    return -1;
}

}  // namespace

std::string PrepareCopyFolder(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), ignored);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) return std::strerror(errno);
    if (S_ISLNK(info.st_mode)) return "it is a link, not a folder of its own";
    if (!S_ISDIR(info.st_mode)) return "it is not a folder";
    const Fd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) return std::strerror(errno);
    return CheckFolder(fd.get());
}

std::optional<std::string> ReadCopyList(const std::string& path) {
    const Fd fd(OpenList(path, O_RDONLY));
    if (fd.get() < 0) return std::nullopt;
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got == 0) return text;
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 || static_cast<off_t>(text.size()) + got > kMaxListBytes) return std::nullopt;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

bool AppendToCopyList(const std::string& path, const std::string& text) {
    const Fd fd(OpenList(path, O_WRONLY | O_APPEND));
    if (fd.get() < 0) return false;
    return ::write(fd.get(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

// The folder itself is locked: it is never replaced, and a lock on it
// leaves no file behind.
CopyListLock::CopyListLock(const std::string& folder)
    : handle_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) {
    if (handle_ < 0) return;
    const int fd = static_cast<int>(handle_);
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

CopyListLock::~CopyListLock() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));  // closing releases the lock
}

void RemoveCopyFolderIfEmpty(const std::string& folder) { ::rmdir(folder.c_str()); }

}  // namespace pdfform
