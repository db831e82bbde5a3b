// The folder of the filled copies on Windows (%LOCALAPPDATA%\pdfform): the
// user's local application data is the user's alone already, so the folder
// takes the permissions it inherits from there, and its list needs only to be
// a plain file (no link, no folder, no device). Paths are UTF-8.
#include "framework/os/copy_folder.h"

#include "framework/os/win32/wide_text.h"
#include "framework/os/win32/windows_headers.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace pdfform {

namespace {

constexpr std::uintmax_t kMaxListBytes = std::uintmax_t{16} << 20;

// A plain file on the disk of a sane size, not reached through a link.
bool IsPlainList(const std::filesystem::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if ((attributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
        return false;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return !error && size <= kMaxListBytes;
}

}  // namespace

std::string PrepareCopyFolder(const std::string& folder) {
    const std::filesystem::path path = os::win32::PathOfUtf8(folder);
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (!::CreateDirectoryW(path.c_str(), nullptr)) {
        const DWORD code = ::GetLastError();
        if (code != ERROR_ALREADY_EXISTS) return std::system_category().message(static_cast<int>(code));
    }
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return std::system_category().message(static_cast<int>(::GetLastError()));
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return "it is a link, not a folder of its own";
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return "it is not a folder";
    return {};
}

std::optional<std::string> ReadCopyList(const std::string& path) {
    const std::filesystem::path file = os::win32::PathOfUtf8(path);
    if (!IsPlainList(file)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || text.size() > kMaxListBytes) return std::nullopt;
    return text;
}

bool AppendToCopyList(const std::string& path, const std::string& text) {
    const std::filesystem::path file = os::win32::PathOfUtf8(path);
    if (!IsPlainList(file)) return false;
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

namespace {

// A folder cannot be locked on Windows: a file of its own in it is.
std::filesystem::path LockFileIn(const std::string& folder) {
    return os::win32::PathOfUtf8(folder) / L".pdfform-copies.lock";
}

}  // namespace

CopyListLock::CopyListLock(const std::string& folder) : handle_(0) {
    // Shared for every use, removal included: only the byte range lock excludes.
    const HANDLE file = ::CreateFileW(LockFileIn(folder).c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    OVERLAPPED whole{};
    if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole)) {
        ::CloseHandle(file);
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file);
}

CopyListLock::~CopyListLock() {
    if (handle_ == 0) return;
    const HANDLE file = reinterpret_cast<HANDLE>(handle_);
    OVERLAPPED whole{};
    ::UnlockFileEx(file, 0, 1, 0, &whole);
    ::CloseHandle(file);
}

void RemoveCopyFolderIfEmpty(const std::string& folder) {
    const std::filesystem::path path = os::win32::PathOfUtf8(folder);
    std::error_code error;
    std::filesystem::directory_iterator entries(path, error);
    if (error) return;
    for (const auto& entry : entries) {
        if (entry.path().filename() != L".pdfform-copies.lock") return;
    }
    ::DeleteFileW(LockFileIn(folder).c_str());
    ::RemoveDirectoryW(path.c_str());
}

}  // namespace pdfform
