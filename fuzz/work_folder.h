// A folder of the fuzz target's own process for the files it writes (in
// /dev/shm where there is one, so that the disk does not slow the fuzzer),
// made at the first call and removed when the process ends.
#pragma once

#include "fuzz/require.h"

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace fuzzsupport {

class WorkFolder {
public:
    explicit WorkFolder(const char* prefix) {
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
        std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
        Require(::mkdtemp(pattern.data()) != nullptr, "a work folder can be made");
        m_path = pattern;
    }
    ~WorkFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// The path of the process's work folder, named after prefix at the first call.
inline const std::string& WorkPath(const char* prefix) {
    static const WorkFolder folder(prefix);
    return folder.path();
}

}  // namespace fuzzsupport
