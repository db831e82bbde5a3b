// The operating system's file operations, as the framework needs them.
// One implementation per platform: framework/os/posix/ and framework/os/win32/.
// Paths are byte strings, passed to the system as they are.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace os {

// Whether path holds a zero byte. The system would end such a path early
// and act on another file, so every layer refuses it before it gets there.
inline bool HoldsZeroByte(std::string_view path) {
    return path.find('\0') != std::string_view::npos;
}

// Whether the name of the file at path (what follows its last separator)
// holds a byte below 0x20. No program names a new file so, and a data file
// read in the wrong encoding would (UTF-16 without its byte order mark):
// such a name is refused for the files the programs make.
inline bool NameHoldsControlByte(std::string_view path) {
#ifdef _WIN32
    const std::size_t separator = path.find_last_of("/\\:");
#else
    const std::size_t separator = path.find_last_of('/');
#endif
    const std::string_view name =
        separator == std::string_view::npos ? path : path.substr(separator + 1);
    for (const char ch : name)
        if (static_cast<unsigned char>(ch) < 0x20) return true;
    return false;
}

// The kind of a failure, independent of the system's own error numbers.
enum class FileError {
    none,
    generic,
    notFound,
    badPath,
    pathTooLong,
    tooManyOpen,
    accessDenied,
    sharingViolation,
    diskFull,
    tooLarge,  // past the file-size limit of the process or the file system
    hardIO,
    isDirectory,
    notAFile,  // a device, a pipe or a socket: nothing a document is read from
};

struct FileStatus {
    FileError error = FileError::none;
    long osError = 0;  // errno or GetLastError(), 0 when there is none
};

// The system's own description of an error number it gave (errno on POSIX,
// GetLastError() on Windows), without a trailing period or line break;
// empty when the system has none.
std::string DescribeSystemError(long osError);

enum class Share {
    denyNone,   // others may read and write
    denyWrite,  // others may read, not write
    exclusive,  // nobody else may open the file
};

using FileHandle = std::intptr_t;
constexpr FileHandle kNoFile = -1;

// Opens an existing file for reading. Fails for a directory and for
// anything else that is not a plain file (a device, a pipe), without
// reading from it or waiting on it.
FileHandle OpenForRead(const std::string& path, Share share, FileStatus& status);
// Creates a file for writing, or empties it when it exists.
FileHandle OpenForWrite(const std::string& path, Share share, FileStatus& status);
// What a new file made to replace another takes from it.
enum class Access {
    // The replaced file's permissions, and its owner and group where this
    // process may set them: a private file stays private, and the new file
    // is never open to more people than the old one. A file that is new
    // gets the usual permissions (the umask's). On Windows the new file
    // gets the rules its folder gives new files either way.
    ofReplaced,
    // The usual permissions of a new file, whatever file is there: for a
    // program's own file, where another user may have left one.
    own,
};

// Creates a new, empty file in the folder of target, under a name of its
// own that no other file has, open for writing with no sharing, with the
// access that access says; its path is stored in tempPath.
FileHandle CreateTempBeside(const std::string& target, std::string& tempPath, FileStatus& status,
                            Access access = Access::ofReplaced);

// How long a temporary file must have gone without a write before a
// process other than its maker may remove it. The name's process ID names a
// process of this machine only: in a folder that other machines save into
// (a network share), the ID may be that of a live process elsewhere, whose
// file is recent, and locked (held open with no sharing, on Windows) while
// it is written.
constexpr std::chrono::seconds kStaleTempAge{10 * 60};

// Removes the temporary files that CreateTempBeside made in the folder of
// target that were abandoned: their process does not run on this machine,
// nobody holds them locked (or open, on Windows), and nobody has written to
// them for kStaleTempAge. Failures are ignored. CreateTempBeside does this
// itself. The files of endedProcess (when it is not 0), a child process
// that this one started and saw end, are removed whatever their age, when
// nobody holds them.
void RemoveStaleTempsBeside(const std::string& target, long endedProcess = 0);

// Reads up to count bytes; returns the count read (0 at the end of the
// file), or -1 on failure.
long long Read(FileHandle file, void* buffer, std::size_t count, FileStatus& status);
// Writes all count bytes; false on failure.
bool Write(FileHandle file, const void* buffer, std::size_t count, FileStatus& status);
// Asks the system to start writing the last count bytes written (those
// before the file position) to the disk, without waiting, so that a Commit
// at the end finds little left to do. Only a hint: a system or file that
// cannot do it ignores it, and failures show in Commit.
void StartWriteBack(FileHandle file, std::size_t count);
// Makes what was written durable; false on failure.
bool Commit(FileHandle file, FileStatus& status);
// Makes the file's bytes written so far durable while more are being
// written on another thread (fdatasync), so that the final Commit has
// little left; true where the system cannot do it here (Windows, a file
// system without such a commit). A failure it gives is the file's: the
// system reports a failed write-back once, so the caller must treat it as
// the write's failure.
bool CommitEarly(FileHandle file, FileStatus& status);
bool Close(FileHandle file, FileStatus& status);
bool Size(FileHandle file, std::uint64_t& size, FileStatus& status);

bool Remove(const std::string& path, FileStatus& status);
// The file that a save to path replaces: where path is a link to a plain
// file, that file (so the link stays a link); otherwise path itself.
std::string SaveTarget(const std::string& path);
// Puts source in target's place, replacing target when it exists, and
// commits the change of the folder to the disk (on Windows the move is
// written through). False when source could not take target's place
// (status says why; both files are as they were). Once it has, the result
// is true: a commit of the folder that failed after it is given in
// *folderStatus (error none when it succeeded), when folderStatus is given.
bool Replace(const std::string& source, const std::string& target, FileStatus& status,
             FileStatus* folderStatus = nullptr);

// Whether the system names files in UTF-8 (Linux) rather than in bytes of
// the ANSI code page (Windows).
bool FileNamesAreUtf8();

// Makes the file operations of this process take paths as UTF-8 from now
// on, where the system names files in ANSI bytes otherwise (Windows): for a
// program that gets its paths in UTF-16 and keeps them as UTF-8. Nothing
// changes where names are UTF-8 already.
void UseUtf8FileNames();

// Where the system names files in bytes of its ANSI code page (Windows):
// the UTF-8 form of bytes read in that code page, for a program that keeps
// its names in UTF-8 (UseUtf8FileNames). False where there is no such
// reading (Linux) or where it is the bytes themselves (ASCII).
bool AnsiReading(const std::string& bytes, std::string& utf8);

// Whether anything (a file, a folder or a device) is at path.
bool Exists(const std::string& path);

// Whether a and b name one file: by any name, link or hard link (the same
// device and inode, or volume and file ID) where both exist; where neither
// exists, by the same name in the same folder (found the same way), so that
// two outputs that are still to be made are told apart too. False when only
// one of them exists.
bool SameFile(const std::string& a, const std::string& b);

// Where file names tell case apart (Linux): when nothing exists at path,
// but exactly one entry of its folder other than a folder has the same
// name with the extension (what follows the name's last ".") in another
// case, found becomes the path of that entry, the folder part written as
// in path. Returns false, leaving found alone, in every other case, and
// always where file names ignore case (Windows).
bool FindWithExtensionInOtherCase(const std::string& path, std::string& found);

// The longest path, in bytes, that the file operations take: the system's
// own limit on Linux (PATH_MAX less its terminating zero byte, 4095); 259
// on Windows, whose programs keep the limit of MAX_PATH.
std::size_t LongestPath();

// The length of path in the units the system counts its path limit in:
// bytes, or UTF-16 units where names are UTF-8 on Windows (so that a Czech
// letter counts once, as Windows counts it).
std::size_t PathLength(const std::string& path);

// The fully qualified form of path: a relative path is resolved against the
// current directory; "." and ".." parts are resolved by name. False when
// the path cannot be qualified.
bool FullPath(const std::string& path, std::string& full);

}  // namespace os
