// The framework's file operations on Windows: the byte (ANSI) forms of the
// Win32 file calls, so that paths reach the system exactly as the data file
// gives them; or, once UseUtf8FileNames was called, the wide forms with the
// paths read as UTF-8.
#include "framework/os/osfile.h"

#include "framework/os/win32/handles.h"
#include "framework/os/win32/system_text.h"
#include "framework/os/win32/wide_text.h"
#include "framework/os/win32/windows_headers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace os {
namespace {

// An empty path names no file; one holding a zero byte would name another.
bool IsPassable(const std::string& path) {
    return !path.empty() && !HoldsZeroByte(path);
}

// Paths are UTF-8 rather than ANSI bytes (UseUtf8FileNames).
bool g_utf8Names = false;

// The UTF-16 form of a UTF-8 path; bytes that are no UTF-8 give an empty
// name, which no file has.
std::wstring Wide(const std::string& path) {
    return win32::WideFromStrictUtf8(path);
}

DWORD AttributesOf(const std::string& path) {
    return g_utf8Names ? ::GetFileAttributesW(Wide(path).c_str()) : ::GetFileAttributesA(path.c_str());
}

HANDLE CreateFileOf(const std::string& path, DWORD access, DWORD share, DWORD disposition) {
    if (g_utf8Names)
        return ::CreateFileW(Wide(path).c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
    return ::CreateFileA(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

BOOL DeleteFileOf(const std::string& path) {
    return g_utf8Names ? ::DeleteFileW(Wide(path).c_str()) : ::DeleteFileA(path.c_str());
}

BOOL MoveFileOf(const std::string& source, const std::string& target, DWORD flags) {
    if (g_utf8Names) return ::MoveFileExW(Wide(source).c_str(), Wide(target).c_str(), flags);
    return ::MoveFileExA(source.c_str(), target.c_str(), flags);
}

bool IsDirectory(const std::string& path) {
    DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

FileError KindOf(DWORD code) {
    switch (code) {
        case ERROR_SUCCESS: return FileError::none;
        case ERROR_FILE_NOT_FOUND: return FileError::notFound;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_PATHNAME:
        case ERROR_BAD_NETPATH:
        case ERROR_DIRECTORY: return FileError::badPath;
        case ERROR_FILENAME_EXCED_RANGE: return FileError::pathTooLong;
        case ERROR_TOO_MANY_OPEN_FILES: return FileError::tooManyOpen;
        case ERROR_ACCESS_DENIED:
        case ERROR_WRITE_PROTECT: return FileError::accessDenied;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return FileError::sharingViolation;
        case ERROR_HANDLE_DISK_FULL:
        case ERROR_DISK_FULL: return FileError::diskFull;
        case ERROR_FILE_TOO_LARGE: return FileError::tooLarge;
        case ERROR_READ_FAULT:
        case ERROR_WRITE_FAULT:
        case ERROR_CRC:
        case ERROR_SECTOR_NOT_FOUND:
        case ERROR_GEN_FAILURE:
        case ERROR_NOT_READY: return FileError::hardIO;
        default: return FileError::generic;
    }
}

void Fail(FileStatus& status, FileError kind, DWORD code) {
    status.error = kind;
    status.osError = static_cast<long>(code);
}

void FailWithLastError(FileStatus& status) {
    DWORD code = ::GetLastError();
    Fail(status, KindOf(code), code);
}

void Succeed(FileStatus& status) {
    status = FileStatus{};
}

DWORD ShareMode(Share share) {
    switch (share) {
        case Share::denyNone: return FILE_SHARE_READ | FILE_SHARE_WRITE;
        case Share::denyWrite: return FILE_SHARE_READ;
        case Share::exclusive: return 0;
    }
    return 0;
}

HANDLE ToHandle(FileHandle file) {
    return reinterpret_cast<HANDLE>(file);
}

FileHandle FromHandle(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<FileHandle>(handle);
}

// A failed open of a folder reports "access denied"; say what it really is.
void FailOpen(const std::string& path, FileStatus& status) {
    DWORD code = ::GetLastError();
    FileError kind = KindOf(code);
    if (kind == FileError::accessDenied && IsDirectory(path)) kind = FileError::isDirectory;
    Fail(status, kind, code);
}

FileHandle Open(const std::string& path, DWORD access, DWORD share, DWORD disposition,
                FileStatus& status) {
    if (!IsPassable(path)) {
        Fail(status, FileError::badPath, ERROR_INVALID_NAME);
        return kNoFile;
    }
    HANDLE handle = CreateFileOf(path, access, share, disposition);
    if (handle == INVALID_HANDLE_VALUE) {
        FailOpen(path, status);
        return kNoFile;
    }
    // A device (COM1, CON, \\.\X:) or a pipe is nothing a document is read
    // from, and a read could wait on it for good: refused before any read.
    if (access == GENERIC_READ && ::GetFileType(handle) != FILE_TYPE_DISK) {
        ::CloseHandle(handle);
        Fail(status, FileError::notAFile, ERROR_BAD_FILE_TYPE);
        return kNoFile;
    }
    Succeed(status);
    return FromHandle(handle);
}

// The folder part of a qualified path, with its final separator ("" when
// the path has none).
std::string FolderOf(const std::string& path) {
    std::size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos) {
        return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string();
    }
    return path.substr(0, slash + 1);
}

// A name for the temporary file: short, so that it fits wherever the
// target's own name fits, telling the process that made it, and different
// for each try: "~pfPID-N.tmp", both numbers in hex.
std::string TempName(unsigned attempt) {
    char name[32];
    std::snprintf(name, sizeof name, "~pf%lx-%x.tmp", static_cast<unsigned long>(::GetCurrentProcessId()),
                  (static_cast<unsigned>(::GetTickCount()) + attempt) & 0xFFFFu);
    return name;
}

// The process that made a temporary file of ours, from its name; 0 when the
// name is not one of ours.
DWORD MakerOf(const char* name) {
    unsigned long pid = 0;
    unsigned count = 0;
    char end[8] = {};
    if (std::sscanf(name, "~pf%lx-%x%7s", &pid, &count, end) != 3 || std::strcmp(end, ".tmp") != 0) return 0;
    return static_cast<DWORD>(pid);
}

bool ProcessIsGone(DWORD pid) {
    if (pid == ::GetCurrentProcessId()) return false;
    const win32::UniqueHandle process(::OpenProcess(SYNCHRONIZE, FALSE, pid));
    if (!process) return ::GetLastError() == ERROR_INVALID_PARAMETER;
    return ::WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0;
}

// Whether a file last written at written has gone without a write for
// kStaleTempAge; a time in the future (another machine's clock, on a share)
// is recent.
bool IsOld(const FILETIME& written) {
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& time) {
        return (static_cast<unsigned long long>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    constexpr unsigned long long kTicksPerSecond = 10000000;  // of 100 ns
    const unsigned long long age = static_cast<unsigned long long>(kStaleTempAge.count()) * kTicksPerSecond;
    return ticks(written) <= ticks(now) && ticks(now) - ticks(written) >= age;
}

// A temporary file of ours that its maker left: a file, not a folder, with
// no write for a while (unless its maker is ended, a child seen to end),
// whose process does not run on this machine.
template <typename FindData>
bool IsAbandoned(const FindData& found, DWORD maker, DWORD ended) {
    return maker != 0 && (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
           (maker == ended || IsOld(found.ftLastWriteTime)) && ProcessIsGone(maker);
}

// Removes the temporary files of ours in folder that were abandoned. A file
// still open is not removed: its maker holds it with no sharing while it
// writes, and the system refuses the delete.
void RemoveStaleTemps(const std::string& folder, DWORD ended) {
    if (!g_utf8Names) {
        WIN32_FIND_DATAA found;
        const win32::UniqueFind search(::FindFirstFileA((folder + "~pf*.tmp").c_str(), &found));
        if (!search) return;
        do {
            const DWORD maker = MakerOf(found.cFileName);
            if (IsAbandoned(found, maker, ended)) ::DeleteFileA((folder + found.cFileName).c_str());
        } while (::FindNextFileA(search.Get(), &found));
        return;
    }
    const std::wstring wideFolder = Wide(folder);
    WIN32_FIND_DATAW found;
    const win32::UniqueFind search(::FindFirstFileW((wideFolder + L"~pf*.tmp").c_str(), &found));
    if (!search) return;
    do {
        // Our names are ASCII; any other name is no temporary file of ours.
        char name[MAX_PATH] = {};
        bool ascii = true;
        for (std::size_t i = 0; found.cFileName[i] != L'\0' && i + 1 < MAX_PATH; ++i) {
            ascii = ascii && found.cFileName[i] < 0x80;
            name[i] = static_cast<char>(found.cFileName[i]);
        }
        const DWORD maker = ascii ? MakerOf(name) : 0;
        if (IsAbandoned(found, maker, ended)) ::DeleteFileW((wideFolder + found.cFileName).c_str());
    } while (::FindNextFileW(search.Get(), &found));
}

}  // namespace

FileHandle OpenForRead(const std::string& path, Share share, FileStatus& status) {
    return Open(path, GENERIC_READ, ShareMode(share), OPEN_EXISTING, status);
}

FileHandle OpenForWrite(const std::string& path, Share share, FileStatus& status) {
    return Open(path, GENERIC_WRITE, ShareMode(share), CREATE_ALWAYS, status);
}

// The new file gets the access rules that its folder gives new files, as a
// file saved by any Windows program does, whatever access says: the old
// file's own rules are not copied (see README.md).
FileHandle CreateTempBeside(const std::string& target, std::string& tempPath, FileStatus& status,
                            Access /*access*/) {
    if (!IsPassable(target)) {
        Fail(status, FileError::badPath, ERROR_INVALID_NAME);
        return kNoFile;
    }
    if (IsDirectory(target)) {
        // Refused before anything is written: the file could never take its place.
        Fail(status, FileError::isDirectory, ERROR_ACCESS_DENIED);
        return kNoFile;
    }
    const std::string folder = FolderOf(target);
    RemoveStaleTemps(folder, 0);
    constexpr unsigned kAttempts = 1000;
    for (unsigned attempt = 0; attempt < kAttempts; ++attempt) {
        std::string candidate = folder + TempName(attempt);
        FileHandle file = Open(candidate, GENERIC_WRITE, 0, CREATE_NEW, status);
        if (file != kNoFile) {
            tempPath = candidate;
            return file;
        }
        if (status.osError != ERROR_FILE_EXISTS && status.osError != ERROR_ALREADY_EXISTS) break;
    }
    return kNoFile;
}

void RemoveStaleTempsBeside(const std::string& target, long endedProcess) {
    if (IsPassable(target)) RemoveStaleTemps(FolderOf(target), static_cast<DWORD>(endedProcess));
}

long long Read(FileHandle file, void* buffer, std::size_t count, FileStatus& status) {
    // One call reads at most what a DWORD counts; the caller asks again.
    DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(count, 0x40000000u));
    DWORD got = 0;
    if (!::ReadFile(ToHandle(file), buffer, wanted, &got, nullptr)) {
        FailWithLastError(status);
        return -1;
    }
    Succeed(status);
    return got;
}

bool Write(FileHandle file, const void* buffer, std::size_t count, FileStatus& status) {
    const char* bytes = static_cast<const char*>(buffer);
    while (count > 0) {
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count, 0x40000000u));
        DWORD written = 0;
        if (!::WriteFile(ToHandle(file), bytes, chunk, &written, nullptr)) {
            FailWithLastError(status);
            return false;
        }
        if (written == 0) {
            Fail(status, FileError::diskFull, ERROR_DISK_FULL);
            return false;
        }
        bytes += written;
        count -= written;
    }
    Succeed(status);
    return true;
}

// Windows has no call that starts the write-back of a range without
// waiting for it; its lazy writer starts soon on its own.
void StartWriteBack(FileHandle, std::size_t) {}

// Windows commits the whole file at the end only.
bool CommitEarly(FileHandle, FileStatus&) {
    return true;
}

bool Commit(FileHandle file, FileStatus& status) {
    if (!::FlushFileBuffers(ToHandle(file))) {
        FailWithLastError(status);
        return false;
    }
    Succeed(status);
    return true;
}

bool Close(FileHandle file, FileStatus& status) {
    if (!::CloseHandle(ToHandle(file))) {
        FailWithLastError(status);
        return false;
    }
    Succeed(status);
    return true;
}

bool Size(FileHandle file, std::uint64_t& size, FileStatus& status) {
    LARGE_INTEGER length;
    if (!::GetFileSizeEx(ToHandle(file), &length)) {
        FailWithLastError(status);
        return false;
    }
    size = static_cast<std::uint64_t>(length.QuadPart);
    Succeed(status);
    return true;
}

bool Remove(const std::string& path, FileStatus& status) {
    if (!IsPassable(path)) {
        Fail(status, FileError::badPath, ERROR_INVALID_NAME);
        return false;
    }
    if (!DeleteFileOf(path)) {
        FailWithLastError(status);
        return false;
    }
    Succeed(status);
    return true;
}

// Windows programs save over the name they were given.
std::string SaveTarget(const std::string& path) {
    return path;
}


// The move is written through, so there is no separate commit of the folder
// to fail.
bool Replace(const std::string& source, const std::string& target, FileStatus& status, FileStatus* folderStatus) {
    if (folderStatus) Succeed(*folderStatus);
    if (!IsPassable(source) || !IsPassable(target)) {
        Fail(status, FileError::badPath, ERROR_INVALID_NAME);
        return false;
    }
    // Both are in one folder, so the move is a rename on one volume.
    if (!MoveFileOf(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        FailWithLastError(status);
        return false;
    }
    Succeed(status);
    return true;
}

bool FileNamesAreUtf8() {
    return g_utf8Names;
}

void UseUtf8FileNames() {
    g_utf8Names = true;
}

bool AnsiReading(const std::string& bytes, std::string& utf8) {
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii || HoldsZeroByte(bytes) || bytes.size() >= 4 * MAX_PATH) return false;
    std::string reading = win32::Utf8OfCodePage(bytes, CP_ACP);
    if (reading.empty()) return false;
    utf8 = std::move(reading);
    return true;
}

bool Exists(const std::string& path) {
    return IsPassable(path) && AttributesOf(path) != INVALID_FILE_ATTRIBUTES;
}

namespace {

// The volume and file ID of the file at path: false when there is none.
bool Identify(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    if (!IsPassable(path)) return false;
    const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const HANDLE handle = g_utf8Names
                              ? ::CreateFileW(Wide(path).c_str(), 0, shareAll, nullptr,
                                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr)
                              : ::CreateFileA(path.c_str(), 0, shareAll, nullptr, OPEN_EXISTING,
                                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool known = ::GetFileInformationByHandle(handle, &info) != 0;
    ::CloseHandle(handle);
    return known;
}

bool SameId(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder of path, "." for a bare name.
std::string FolderOrCurrent(const std::string& path) {
    const std::string folder = FolderOf(path);
    return folder.empty() ? std::string(".") : folder;
}

// Whether two names are one to Windows, which ignores their case.
bool SameName(const std::string& a, const std::string& b) {
    const std::wstring wideA = g_utf8Names ? Wide(a) : win32::WideFromAnsi(a);
    const std::wstring wideB = g_utf8Names ? Wide(b) : win32::WideFromAnsi(b);
    return !wideA.empty() &&
           ::CompareStringOrdinal(wideA.data(), static_cast<int>(wideA.size()), wideB.data(),
                                  static_cast<int>(wideB.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
    BY_HANDLE_FILE_INFORMATION first{};
    BY_HANDLE_FILE_INFORMATION second{};
    const bool firstExists = Identify(a, first);
    const bool secondExists = Identify(b, second);
    if (firstExists && secondExists) return SameId(first, second);
    if (firstExists || secondExists || !SameName(NameOf(a), NameOf(b))) return false;
    return Identify(FolderOrCurrent(a), first) && Identify(FolderOrCurrent(b), second) &&
           SameId(first, second);
}

// Windows finds a file whatever the case of its name.
bool FindWithExtensionInOtherCase(const std::string& /*path*/, std::string& /*found*/) {
    return false;
}

std::size_t PathLength(const std::string& path) {
    return g_utf8Names ? Wide(path).size() : path.size();
}

bool FullPath(const std::string& path, std::string& full) {
    if (!IsPassable(path) || PathLength(path) >= MAX_PATH) return false;
    if (g_utf8Names) {
        wchar_t wideFull[MAX_PATH];
        const DWORD wideLength = ::GetFullPathNameW(Wide(path).c_str(), MAX_PATH, wideFull, nullptr);
        if (wideLength == 0 || wideLength >= MAX_PATH) return false;
        full = win32::Utf8FromWide(std::wstring_view(wideFull, wideLength));
        return !full.empty();
    }
    char buffer[MAX_PATH];
    char* filePart = nullptr;
    DWORD length = ::GetFullPathNameA(path.c_str(), MAX_PATH, buffer, &filePart);
    // 0 is a failure; MAX_PATH or more is the size it would have needed.
    if (length == 0 || length >= MAX_PATH) return false;
    full.assign(buffer, length);
    return true;
}

std::string DescribeSystemError(long osError) {
    if (osError <= 0) return {};
    const std::wstring words = win32::SystemErrorText(static_cast<unsigned long>(osError));
    return g_utf8Names ? win32::Utf8FromWide(words) : win32::AnsiFromWide(words);
}

}  // namespace os
