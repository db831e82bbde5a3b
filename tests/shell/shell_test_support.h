// Shared by the shell's tests: a private working folder for each test and
// the registry of an Adobe Acrobat installation for the fake platform.
#pragma once

#include "tests/shell/fake_platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

// Runs the test in a fresh, empty working folder of its own.
class InWorkFolder : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes bytes into the file at path (relative to the work folder).
    static void WriteFile(const std::string& path, const std::string& bytes);

    std::filesystem::path m_folder;
    std::filesystem::path m_previous;
};

using Registry = std::map<std::string, std::optional<std::string>>;

// The PDF class of an Acrobat installation: ".pdf" names className, whose
// default value is displayName, and whose open command key holds command
// (no key at all for nullopt).
Registry AcrobatRegistry(const std::string& displayName, std::optional<std::string> command,
                         const std::string& className = "AcroExch.Document");
