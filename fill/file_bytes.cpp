/*
 * Reads a whole file into memory under a size cap, checks a file against the same cap without
 * reading it, and words the errno values these return. Errors from the os layer are turned into
 * errno values. An RAII wrapper closes the file on each return path.
 */
#include "fill/file_bytes.h"

#include "framework/os/osfile.h"

#include <cerrno>
#include <cstring>

namespace pdfform {

namespace {

int ErrnoOf(const os::FileStatus& status) {
    switch (status.error) {
        case os::FileError::none: return 0;
        case os::FileError::notFound: return ENOENT;
        case os::FileError::badPath: return ENOTDIR;
        case os::FileError::pathTooLong: return ENAMETOOLONG;
        case os::FileError::tooManyOpen: return EMFILE;
        case os::FileError::accessDenied: return EACCES;
        case os::FileError::sharingViolation: return EBUSY;
        case os::FileError::isDirectory: return EISDIR;
        case os::FileError::notAFile: return ENODEV;
        case os::FileError::diskFull: return ENOSPC;
        case os::FileError::tooLarge: return EFBIG;
        // Hard I/O and generic errors, and any kind not listed, become EIO.
        case os::FileError::hardIO:
        case os::FileError::generic: break;
    }
    return EIO;
}

// Closes the file on every path out.
class OpenFile {
public:
    OpenFile(const std::string& path, os::FileStatus& status)
        : handle_(os::OpenForRead(path, os::Share::denyNone, status)) {}
    ~OpenFile() {
        os::FileStatus ignored;
        if (handle_ != os::kNoFile) os::Close(handle_, ignored);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    os::FileHandle get() const { return handle_; }

private:
    os::FileHandle handle_;
};

// Reads up to limit bytes and one more, so that a file that grew while it
// was read is still refused.
int ReadAll(os::FileHandle file, std::string& bytes, std::uint64_t limit) {
    char buffer[65536];
    for (;;) {
        os::FileStatus status;
        const long long got = os::Read(file, buffer, sizeof buffer, status);
        if (got < 0) return ErrnoOf(status);
        if (got == 0) return 0;
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > limit) return EFBIG;
    }
}

}  // namespace

int ReadFileBytes(const std::string& path, std::string& bytes, std::uint64_t limit) {
    bytes.clear();
    os::FileStatus status;
    const OpenFile file(path, status);
    // An open failure is reported from the status that the open call filled in.
    if (file.get() == os::kNoFile) return ErrnoOf(status);
    std::uint64_t size = 0;
    if (!os::Size(file.get(), size, status)) return ErrnoOf(status);
    // A file over the cap is refused by its reported size, before any byte is read.
    if (size > limit) return EFBIG;
    bytes.reserve(static_cast<std::size_t>(size));
    const int error = ReadAll(file.get(), bytes, limit);
    // On any failure bytes is left empty, never holding part of a file.
    if (error != 0) bytes.clear();
    return error;
}

int CheckFileBytes(const std::string& path, std::uint64_t limit) {
    os::FileStatus status;
    const OpenFile file(path, status);
    if (file.get() == os::kNoFile) return ErrnoOf(status);
    std::uint64_t size = 0;
    if (!os::Size(file.get(), size, status)) return ErrnoOf(status);
    return size > limit ? EFBIG : 0;
}

std::string FileBytesProblem(int error, std::uint64_t limit) {
    switch (error) {
        case ENODEV: return "it is a device, a pipe or a socket, not a file";
        // The limit is shown in whole megabytes, rounded down, so the default of 256 << 20 bytes
        // reads as 256 MB.
        case EFBIG: return "it is larger than " + std::to_string(limit >> 20) + " MB";
        default: return std::strerror(error);
    }
}

}  // namespace pdfform
