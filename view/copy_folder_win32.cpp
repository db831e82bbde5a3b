// The folder of the filled copies on Windows (%LOCALAPPDATA%\pdfform): the
// user's local application data is the user's alone already, so the folder
// takes the permissions it inherits from there. Paths are UTF-8.
#include "view/filled_copy.h"

#include "fill/fs_path.h"
#include "platform/win32/windows_api.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace pdfform {

std::string PrepareCopyFolder(const std::string& folder) {
    const std::filesystem::path path = PathOf(folder);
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

}  // namespace pdfform
