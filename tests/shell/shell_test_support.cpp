/*
 * Implements the work-folder fixture and the registry builder declared in the header. SetUp makes
 * a unique folder and moves the working directory into it, and TearDown moves back before deleting
 * it. AcrobatRegistry returns a map from registry key paths to values, which the fake platform
 * reads.
 */
#include "tests/shell/shell_test_support.h"

#include <cstdlib>
#include <fstream>

void InWorkFolder::SetUp() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pdfform-shell-XXXXXX").string();
    // mkdtemp fills in the trailing XXXXXX in place, so pattern then holds the new folder's real
    // path; if it fails, the assertion returns before the working directory changes.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    m_previous = std::filesystem::current_path();
    std::filesystem::current_path(m_folder);
}

void InWorkFolder::TearDown() {
    // The old directory is restored first, so remove_all never deletes the process's current
    // directory.
    std::filesystem::current_path(m_previous);
    std::filesystem::remove_all(m_folder);
}

void InWorkFolder::WriteFile(const std::string& path, const std::string& bytes) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    ASSERT_TRUE(out.good()) << path;
}

Registry AcrobatRegistry(const std::string& displayName, std::optional<std::string> command,
                         const std::string& className) {
    Registry registry{{".pdf", className}, {className, displayName}};
    // With the default class, the command goes under "AcroExch.Document\shell\open\command".
    if (command) registry[className + "\\shell\\open\\command"] = *command;
    return registry;
}
