// XFDF targets that cannot be written: a read-only file system, a full
// disk, a pipe in the target's place, standard output on a full device.
// Each save fails with one message naming the file and leaves no partial or
// temporary file behind.
#include "fault_support.h"
#include "framework/exceptions.h"

#include <gtest/gtest.h>

#include "framework/cfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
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
// close), in a later piece (written while the program goes on), and in a
// piece that others wait behind on the writing thread. An old file at the
// path stays as it was.
TEST(SaveFaultsTest, TargetOnAFullDisk) {
    const struct {
        const char* tmpfsSize;
        int fields;  // 120 KB, 3 MB or 12 MB of XFDF
        bool oldFile;
    } cases[] = {{"64k", 2000, false}, {"1m", 50000, false}, {"64k", 2000, true}, {"1m", 50000, true},
                 {"3m", 200000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fields) + " fields" + (c.oldFile ? ", old file" : ""));
        TempDir dir;
        const std::string data = dir / "form.txt";
        const std::string folder = dir / "full";
        const std::string xfdf = folder + "/form.XFDF";
        WriteFile(data, LargeDataFile(c.fields));
        TmpfsMount mount(folder, std::string("size=") + c.tmpfsSize);
        if (!mount.mounted()) GTEST_SKIP() << mount.problem();
        if (c.oldFile) WriteFile(xfdf, "old");

        const Conversion result = Convert(data, xfdf);

        EXPECT_TRUE(result.opened);
        EXPECT_EQ(result.messages,
                  std::vector<std::string>{FailureMessage(true, xfdf, CFileException::diskFull)});
        if (c.oldFile) {
            EXPECT_EQ(TempDir::NamesIn(folder), std::vector<std::string>{"form.XFDF"});
            EXPECT_EQ(ReadFile(xfdf), "old");
        } else {
            EXPECT_TRUE(TempDir::NamesIn(folder).empty());
        }
    }
}

// A device or a link to one where the XFDF file should be is refused before
// anything is written: no temporary file appears beside it.
TEST(SaveFaultsTest, DeviceTargetIsRefusedBeforeWriting) {
    TempDir dir;
    const std::string data = dir / "form.txt";
    WriteFile(data, LargeDataFile());
    fs::create_symlink("/dev/null", dir / "null.XFDF");
    fs::create_directory(dir / "folder.XFDF");
    const struct {
        std::string target;
        int cause;
    } cases[] = {{dir / "null.XFDF", CFileException::notAFile}, {dir / "folder.XFDF", CFileException::notAFile}};
    for (const auto& c : cases) {
        const Conversion result = Convert(data, c.target);
        EXPECT_EQ(result.messages, std::vector<std::string>{FailureMessage(true, c.target, c.cause)});
    }
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"folder.XFDF", "form.txt", "null.XFDF"}));
    EXPECT_EQ(fs::read_symlink(dir / "null.XFDF"), "/dev/null");
}

// A link to a plain file where the XFDF file should be (as /dev/stdout is,
// when standard output goes to a file) stays a link: the file it leads to,
// in another folder, gets the new text, and nothing is left beside either.
TEST(SaveFaultsTest, LinkTargetKeepsItsLinkAndFillsItsFile) {
    TempDir dir;
    const std::string data = dir / "form.txt";
    WriteFile(data, LargeDataFile(3));
    fs::create_directory(dir / "real");
    WriteFile(dir / "real/out.XFDF", "old");
    fs::create_symlink(dir / "real/out.XFDF", dir / "link.XFDF");

    const Conversion result = Convert(data, dir / "link.XFDF");

    EXPECT_TRUE(result.messages.empty());
    EXPECT_TRUE(fs::is_symlink(dir / "link.XFDF"));
    EXPECT_EQ(fs::read_symlink(dir / "link.XFDF"), fs::path(dir / "real/out.XFDF"));
    const std::string saved = ReadFile(dir / "real/out.XFDF");
    EXPECT_EQ(saved.rfind("<?xml", 0), 0u);
    EXPECT_NE(saved.find("<field name=\"F2\">"), std::string::npos);
    EXPECT_EQ(TempDir::NamesIn(dir / "real"), std::vector<std::string>{"out.XFDF"});
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"form.txt", "link.XFDF", "real"}));
}

// A process stopped by SIGTERM, SIGINT or SIGHUP while it writes the new
// file removes it; the old file stays.
TEST(SaveFaultsTest, StoppedBySignalWhileWriting) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        TempDir dir;
        const std::string xfdf = dir / "form.XFDF";
        WriteFile(xfdf, "old");
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            // A signal this test was started with ignored gets its default
            // action back; a handler an earlier save of this process set
            // stays.
            for (const int s : {SIGTERM, SIGINT, SIGHUP}) {
                struct sigaction old = {};
                if (::sigaction(s, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) std::signal(s, SIG_DFL);
            }
            CFile file;
            if (!file.CreateBeside(CString(xfdf))) ::_exit(3);
            file.Write("<?xml", 5);
            file.Flush();
            if (::write(ready[1], "y", 1) != 1) ::_exit(2);
            for (;;) ::pause();
        }
        char answer = 0;
        ASSERT_EQ(::read(ready[0], &answer, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        ASSERT_EQ(dir.Names().size(), 2u) << "the new file is beside the old one";
        ::kill(child, signal);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"form.XFDF"}) << signal;
        EXPECT_EQ(ReadFile(xfdf), "old");
    }
}

// Makes the file at path look last written an hour ago.
void Age(const std::string& path) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
}

// Temporary files that ended processes left behind, and that nobody wrote
// to for a while, are removed by the next save in their folder; files of
// running processes, locked files, recent files (another machine's process
// of that number may be writing them, in a shared folder) and files named
// otherwise stay.
TEST(SaveFaultsTest, StaleTemporaryFilesOfEndedProcessesAreRemoved) {
    TempDir dir;
    const pid_t ended = ::fork();
    if (ended == 0) ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const std::string stale = ".form.XFDF.pdfform-" + std::to_string(ended) + "-3.tmp";
    const std::string otherStale = ".other.XFDF.pdfform-" + std::to_string(ended) + "-0.tmp";
    const std::string running = ".form.XFDF.pdfform-" + std::to_string(::getppid()) + "-1.tmp";
    const std::string notOurs = ".notes." + std::to_string(ended) + "-5.tmp";
    for (const std::string& name : {stale, otherStale, running, notOurs}) {
        WriteFile(dir / name, "x");
        Age(dir / name);
    }
    const std::string recent = ".recent.XFDF.pdfform-" + std::to_string(ended) + "-4.tmp";
    WriteFile(dir / recent, "x");
    const std::string barelyRecent = ".barely.XFDF.pdfform-" + std::to_string(ended) + "-6.tmp";
    WriteFile(dir / barelyRecent, "x");
    fs::last_write_time(dir / barelyRecent, fs::file_time_type::clock::now() - std::chrono::minutes(9));
    fs::create_directory(dir / (".dir.XFDF.pdfform-" + std::to_string(ended) + "-1.tmp"));
    // A file of an ended process that another process still holds locked.
    const std::string locked = ".locked.XFDF.pdfform-" + std::to_string(ended) + "-2.tmp";
    WriteFile(dir / locked, "x");
    Age(dir / locked);
    OtherProcess holder([&] {
        const int fd = ::open((dir / locked).c_str(), O_WRONLY);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        return fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0;
    });
    ASSERT_TRUE(holder.ready());
    const std::string data = dir / "form.txt";
    WriteFile(data, LargeDataFile(10));

    const Conversion result = Convert(data, dir / "form.XFDF");

    EXPECT_TRUE(result.messages.empty());
    std::vector<std::string> expected = {".dir.XFDF.pdfform-" + std::to_string(ended) + "-1.tmp",
                                         locked, notOurs, running, recent, barelyRecent, "form.XFDF", "form.txt"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.Names(), expected);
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
