// File operations on POSIX systems. Sharing modes are kept with advisory
// record locks (fcntl), and a read that must keep writers away also checks
// with a read lease that no other process has the file open for writing.

#include "framework/os/osfile.h"

#include "framework/os/posix/temp_files_posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>

#include <string>
#include <string_view>
#include <vector>

namespace os {
namespace {

FileError ErrorOf(int err) {
    switch (err) {
        case ENOENT: return FileError::notFound;
        case ENOTDIR:
        case ELOOP: return FileError::badPath;
        case ENAMETOOLONG: return FileError::pathTooLong;
        case EACCES:
        case EPERM:
        case EROFS: return FileError::accessDenied;
        case EISDIR: return FileError::isDirectory;
        case ENODEV:
        case ENXIO: return FileError::notAFile;
        case EMFILE:
        case ENFILE: return FileError::tooManyOpen;
        case ENOSPC:
        case EDQUOT: return FileError::diskFull;
        case EFBIG: return FileError::tooLarge;
        case EIO: return FileError::hardIO;
        case EAGAIN:
        case ETXTBSY: return FileError::sharingViolation;
        default: return FileError::generic;
    }
}

bool Fail(FileStatus& status, int err) {
    status.error = ErrorOf(err);
    status.osError = err;
    return false;
}

FileHandle FailOpen(FileStatus& status, int err, int fd = -1) {
    if (fd >= 0) ::close(fd);
    Fail(status, err);
    return kNoFile;
}

// Takes an advisory lock over the whole file without waiting.
bool Lock(int fd, short type) {
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_SETLK, &lock) == 0 || (errno != EAGAIN && errno != EACCES);
}

// False when another process has the file open for writing. A read lease
// is refused exactly then; where leases are not available, nothing is known
// and the answer is true.
bool NoOtherWriter(int fd) {
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        return true;
    }
    return errno != EAGAIN;
}

bool KeepsWritersAway(Share share) {
    return share != Share::denyNone;
}


// Why no file may be put at path: EISDIR for a folder, ENODEV for a device,
// a pipe or a socket, or a link to one of them; 0 when it may (nothing is
// there, a file, or a link to a file or to nothing, which the file then
// replaces). Run as root, "-o /dev/null" would otherwise take the system's
// /dev/null away.
int TargetRefusal(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return 0;
    if (S_ISLNK(info.st_mode) && ::stat(path.c_str(), &info) != 0) return 0;
    if (S_ISDIR(info.st_mode)) return EISDIR;
    return S_ISREG(info.st_mode) ? 0 : ENODEV;
}

// The mode a new file for target is created with: that of the file it
// replaces, never wider (the system's umask may narrow it further), or the
// usual 0666 less the umask when there is none. old tells whether there is.
mode_t CreationMode(const std::string& target, struct stat& old) {
    if (::stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) {
        old.st_mode = 0;
        return 0666;
    }
    return old.st_mode & 0777;
}

// Gives the new file the old file's owner and group where this process may,
// then exactly the old file's permissions. A group the new file could not
// get takes the group's permissions away: other people must not gain access
// that the old file did not give them.
void TakeOwnerAndMode(int fd, const struct stat& old) {
    if (old.st_mode == 0) return;
    struct stat made {};
    if (::fstat(fd, &made) != 0) return;
    mode_t mode = old.st_mode & 0777;
    if (made.st_uid != old.st_uid || made.st_gid != old.st_gid) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, made.st_uid, old.st_gid) != 0 &&
            made.st_gid != old.st_gid)
            mode &= ~static_cast<mode_t>(070);
    }
    ::fchmod(fd, mode);
}

}  // namespace

FileHandle OpenForRead(const std::string& path, Share share, FileStatus& status) {
    // O_NONBLOCK keeps a pipe without a writer from holding the open up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return FailOpen(status, errno);
    struct stat info = {};
    if (::fstat(fd, &info) != 0) return FailOpen(status, errno, fd);
    if (S_ISDIR(info.st_mode)) return FailOpen(status, EISDIR, fd);
    if (!S_ISREG(info.st_mode)) return FailOpen(status, ENODEV, fd);
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        return FailOpen(status, errno, fd);
    if (KeepsWritersAway(share) && (!NoOtherWriter(fd) || !Lock(fd, F_RDLCK)))
        return FailOpen(status, EAGAIN, fd);
    // Files are read front to back: the system may read further ahead.
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return fd;
}

FileHandle OpenForWrite(const std::string& path, Share share, FileStatus& status) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return FailOpen(status, errno);
    if (share != Share::denyNone && !Lock(fd, F_WRLCK)) return FailOpen(status, EAGAIN, fd);
    if (::ftruncate(fd, 0) != 0) return FailOpen(status, errno, fd);
    return fd;
}

FileHandle CreateTempBeside(const std::string& target, std::string& tempPath, FileStatus& status, Access access) {
    // Refused before anything is written: the file could never take its place.
    if (const int refusal = TargetRefusal(target)) return FailOpen(status, refusal);
    posix::RemoveStaleTemps(posix::FolderOf(target));
    struct stat old {};
    const mode_t mode = access == Access::ofReplaced ? CreationMode(target, old) : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = posix::TempPathFor(target);
        const int fd =
            ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, mode);
        if (fd >= 0) {
            posix::RemoveOnSignal(tempPath);
            Lock(fd, F_WRLCK);
            TakeOwnerAndMode(fd, old);
            return fd;
        }
        if (errno != EEXIST) {
            // A folder that is missing makes the target's path itself wrong.
            return FailOpen(status, errno == ENOENT ? ENOTDIR : errno);
        }
    }
    return FailOpen(status, EEXIST);
}

void RemoveStaleTempsBeside(const std::string& target, long endedProcess) {
    posix::RemoveStaleTemps(posix::FolderOf(target), static_cast<pid_t>(endedProcess));
}

long long Read(FileHandle file, void* buffer, std::size_t count, FileStatus& status) {
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(file), buffer, count);
        if (got >= 0) return got;
        if (errno != EINTR) {
            Fail(status, errno);
            return -1;
        }
    }
}

bool Write(FileHandle file, const void* buffer, std::size_t count, FileStatus& status) {
    const auto* bytes = static_cast<const char*>(buffer);
    while (count > 0) {
        const ssize_t done = ::write(static_cast<int>(file), bytes, count);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return Fail(status, done < 0 ? errno : ENOSPC);
        bytes += done;
        count -= static_cast<std::size_t>(done);
    }
    return true;
}

void StartWriteBack(FileHandle file, std::size_t count) {
#ifdef __linux__
    // Only started, never waited for here: a wait would take the report of
    // a failed write-back that belongs to Commit or CommitEarly.
    const int fd = static_cast<int>(file);
    const off_t end = ::lseek(fd, 0, SEEK_CUR);
    const auto length = static_cast<off_t>(count);
    if (end >= length) ::sync_file_range(fd, end - length, length, SYNC_FILE_RANGE_WRITE);
#else
    (void)file;
    (void)count;
#endif
}

bool CommitEarly(FileHandle file, FileStatus& status) {
    if (::fdatasync(static_cast<int>(file)) == 0 || errno == EINVAL || errno == EROFS) return true;
    return Fail(status, errno);
}

bool Commit(FileHandle file, FileStatus& status) {
    if (::fsync(static_cast<int>(file)) == 0 || errno == EINVAL || errno == EROFS) return true;
    return Fail(status, errno);
}

bool Close(FileHandle file, FileStatus& status) {
    if (::close(static_cast<int>(file)) == 0 || errno == EINTR) return true;
    return Fail(status, errno);
}

bool Size(FileHandle file, std::uint64_t& size, FileStatus& status) {
    struct stat info = {};
    if (::fstat(static_cast<int>(file), &info) != 0) return Fail(status, errno);
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

bool Remove(const std::string& path, FileStatus& status) {
    if (TargetRefusal(path) == ENODEV) return Fail(status, ENODEV);
    if (::unlink(path.c_str()) != 0) return Fail(status, errno);
    posix::Forget(path);
    return true;
}

std::string SaveTarget(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return path;
    char* const resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return path;
    std::string target(resolved);
    std::free(resolved);
    return target;
}

namespace {

// Commits folder's entries to the disk, so that a rename in it outlives a
// crash of the system. A folder that cannot be opened for it, or whose file
// system keeps no such commit, is left as it is.
FileStatus CommitFolder(const std::string& folder) {
    FileStatus status;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return status;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) Fail(status, errno);
    ::close(fd);
    return status;
}

}  // namespace

bool Replace(const std::string& source, const std::string& target, FileStatus& status, FileStatus* folderStatus) {
    if (const int refusal = TargetRefusal(target)) return Fail(status, refusal);
    if (::rename(source.c_str(), target.c_str()) != 0) return Fail(status, errno);
    posix::Forget(source);
    const FileStatus committed = CommitFolder(posix::FolderOf(target));
    if (folderStatus) *folderStatus = committed;
    return true;
}

bool FileNamesAreUtf8() {
    return true;
}

void UseUtf8FileNames() {}

std::size_t PathLength(const std::string& path) {
    return path.size();
}

// Linux names files in UTF-8 bytes, never in a code page of its own.
bool AnsiReading(const std::string& /*bytes*/, std::string& /*utf8*/) {
    return false;
}

bool Exists(const std::string& path) {
    struct stat info {};
    return !HoldsZeroByte(path) && ::stat(path.c_str(), &info) == 0;
}

namespace {

// The file at path, links followed: false when there is none.
bool Identify(const std::string& path, struct stat& info) {
    return !path.empty() && !HoldsZeroByte(path) && ::stat(path.c_str(), &info) == 0;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    const bool firstExists = Identify(a, first);
    const bool secondExists = Identify(b, second);
    if (firstExists && secondExists)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    if (firstExists || secondExists || posix::NameOf(a) != posix::NameOf(b) ||
        posix::NameOf(a).empty())
        return false;
    return Identify(posix::FolderOf(a), first) && Identify(posix::FolderOf(b), second) &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

namespace {

char LowerAscii(char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// Whether entry is name with its extension, the part after extensionAt, in
// another case.
bool IsOtherCaseOf(std::string_view entry, std::string_view name, std::size_t extensionAt) {
    return entry.size() == name.size() && entry != name &&
           entry.substr(0, extensionAt) == name.substr(0, extensionAt) &&
           SameIgnoringAsciiCase(entry.substr(extensionAt), name.substr(extensionAt));
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

class FolderReader {
public:
    explicit FolderReader(const std::string& path) : m_dir(::opendir(path.c_str())) {}
    ~FolderReader() {
        if (m_dir) ::closedir(m_dir);
    }
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;
    // The next entry's name, or null at the end (or when the folder did not open).
    const char* Next() {
        const dirent* entry = m_dir ? ::readdir(m_dir) : nullptr;
        return entry ? entry->d_name : nullptr;
    }

private:
    DIR* m_dir;
};

}  // namespace

bool FindWithExtensionInOtherCase(const std::string& path, std::string& found) {
    struct stat st {};
    if (HoldsZeroByte(path) || ::stat(path.c_str(), &st) == 0 || errno != ENOENT)
        return false;
    const std::string name = posix::NameOf(path);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string::npos) return false;
    const std::string prefix = path.substr(0, path.size() - name.size());
    std::string match;
    int matches = 0;
    FolderReader folder(posix::FolderOf(path));
    for (const char* entry; (entry = folder.Next()) != nullptr;) {
        if (!IsOtherCaseOf(entry, name, dot + 1) || IsFolder(prefix + entry)) continue;
        match = entry;
        ++matches;
    }
    if (matches != 1) return false;
    found = prefix + match;
    return true;
}

bool FullPath(const std::string& path, std::string& full) {
    if (path.empty()) return false;
    std::string joined = path;
    if (path[0] != '/') {
        std::vector<char> cwd(4096);
        if (!::getcwd(cwd.data(), cwd.size())) return false;
        joined = std::string(cwd.data()) + "/" + path;
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= joined.size()) {
        auto end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        const std::string part = joined.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    full.clear();
    for (const auto& part : parts) {
        full.push_back('/');
        full.append(part);
    }
    if (full.empty())
        full.assign(1, '/');
    else if (joined.back() == '/')
        full += "/";
    return true;
}

std::string DescribeSystemError(long osError) {
    if (osError <= 0 || osError > INT_MAX) return {};
    return std::generic_category().message(static_cast<int>(osError));
}

}  // namespace os
