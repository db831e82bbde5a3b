// XFDF targets that cannot be written: a read-only file system, a full
// disk, a pipe in the target's place, standard output on a full device.
// Each save fails with one message naming the file and leaves no partial or
// temporary file behind.
#include "fault_support.h"
#include "framework/exceptions.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <string>

namespace faults {
namespace {

// A data file whose XFDF file is about 60 bytes per field.
std::string LargeDataFile(int fields = 2000) {
    std::string data = "\"x form\"\r\n";
    for (int i = 0; i < fields; ++i) data += "\"F" + std::to_string(i) + "\" \"Zadost o vydani\"\r\n";
    return data;
}

TEST(SaveFaultsTest, TargetOnAReadOnlyFileSystem) {
    TempDir dir;
    const std::string data = dir / "form.txt";
    const std::string folder = dir / "ro";
    const std::string xfdf = folder + "/form.XFDF";
    WriteFile(data, LargeDataFile());

    TmpfsMount mount(folder, "size=1m,mode=0755");
    if (mount.mounted()) {
        WriteFile(xfdf, "old");
        ASSERT_TRUE(mount.MakeReadOnly());
    } else if (::geteuid() != 0) {
        fs::create_directory(folder);
        WriteFile(xfdf, "old");
        ::chmod(folder.c_str(), 0555);
    } else {
        GTEST_SKIP() << "root writes into any folder, and " << mount.problem();
    }

    const Conversion result = Convert(data, xfdf);

    EXPECT_TRUE(result.opened);
    EXPECT_EQ(result.messages,
              std::vector<std::string>{FailureMessage(true, xfdf, CFileException::accessDenied)});
    EXPECT_EQ(ReadFile(xfdf), "old");
    EXPECT_EQ(TempDir::NamesIn(folder), std::vector<std::string>{"form.XFDF"});
    ::chmod(folder.c_str(), 0755);
}

// The disk fills up in the first piece the file gathers (written by the
// close), and in a later piece (written while the program goes on).
TEST(SaveFaultsTest, TargetOnAFullDisk) {
    const struct {
        const char* tmpfsSize;
        int fields;  // 120 KB or 3 MB of XFDF
    } cases[] = {{"64k", 2000}, {"1m", 50000}};
    for (const auto& c : cases) {
        TempDir dir;
        const std::string data = dir / "form.txt";
        const std::string folder = dir / "full";
        const std::string xfdf = folder + "/form.XFDF";
        WriteFile(data, LargeDataFile(c.fields));
        TmpfsMount mount(folder, std::string("size=") + c.tmpfsSize);
        if (!mount.mounted()) GTEST_SKIP() << mount.problem();

        const Conversion result = Convert(data, xfdf);

        EXPECT_TRUE(result.opened);
        EXPECT_EQ(result.messages,
                  std::vector<std::string>{FailureMessage(true, xfdf, CFileException::diskFull)})
            << c.fields << " fields";
        EXPECT_TRUE(TempDir::NamesIn(folder).empty()) << c.fields << " fields";
    }
}

// A pipe where the XFDF file should be stands for any device (such as
// /dev/null): it is neither deleted nor replaced by a file.
TEST(SaveFaultsTest, TargetThatIsAPipe) {
    TempDir dir;
    const std::string data = dir / "form.txt";
    const std::string folder = dir / "out";
    const std::string xfdf = folder + "/form.XFDF";
    WriteFile(data, LargeDataFile());
    fs::create_directory(folder);
    ASSERT_EQ(::mkfifo(xfdf.c_str(), 0600), 0);

    const Conversion result = Convert(data, xfdf);

    EXPECT_TRUE(result.opened);
    EXPECT_EQ(result.messages,
              std::vector<std::string>{FailureMessage(true, xfdf, CFileException::notAFile)});
    EXPECT_EQ(fs::symlink_status(xfdf).type(), fs::file_type::fifo);
    EXPECT_EQ(TempDir::NamesIn(folder), std::vector<std::string>{"form.XFDF"});
}

// pdfform-convert -o - with standard output on /dev/full: exit status 1 and
// the reason on standard error.
TEST(SaveFaultsTest, StandardOutputOnAFullDevice) {
    if (std::string(PDFFORM_CONVERT).empty()) GTEST_SKIP() << "pdfform-convert is not built";
    TempDir dir;
    const std::string data = dir / "form.txt";
    WriteFile(data, LargeDataFile());
    const std::string command = std::string("'") + PDFFORM_CONVERT + "' '" + data +
                                "' -o - >/dev/full 2>'" + (dir / "stderr") + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string errors = ReadFile(dir / "stderr");
    EXPECT_EQ(errors.rfind("pdfform-convert: ", 0), 0u) << errors;
    EXPECT_NE(errors.find("\"standard output\": the disk is full."), std::string::npos) << errors;
}

}  // namespace
}  // namespace faults
