// The save of the XFDF file by pdfform-convert and pdfform, run in a folder
// of their own, against what may end it or spoil it: the old file's mode and
// owner, a reader of standard error that has gone, a file-size limit, and a
// folder that cannot be synced to the disk once the new file is in place.

#include "tests/hostile/hostile_support.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace hostile {
namespace {

namespace fs = std::filesystem;

const std::string kData = "[UTF-8]\r\n\"out form\"\r\n\"Jmeno\" \"Jan\"\r\n";

// A data file of about 120 KB of XFDF.
std::string LargeData() {
    std::string data = kData;
    for (int i = 0; i < 2000; ++i) data += "\"F" + std::to_string(i) + "\" \"Zadost o vydani\"\r\n";
    return data;
}

// The stage for pdfform: the data file, a form, and the recorder as the
// PDF viewer.
void ForPdfform(const Stage& stage, const std::string& data = kData) {
    stage.Write("work/data.txt", data);
    stage.Write("work/form.PDF", "%PDF-1.4\n");
    stage.AddApplication("acroread.desktop", "Adobe Acrobat Reader", "RECORDER %f", {"application/pdf"});
}

// pdfform is built where the desktop programs are (not in the sanitizer
// build).
bool HavePdfform() {
    return !std::string(PDFFORM_EXE).empty();
}

Result Convert(const Stage& stage, const std::string& command) {
    return stage.Run(WithProgram(command, "pdfform-convert", PDFFORM_CONVERT_EXE));
}

Result Pdfform(const Stage& stage, const std::string& command) {
    return stage.Run(WithProgram(command, "pdfform", PDFFORM_EXE));
}

std::string Placed(std::string text, const Stage& stage) {
    const std::string work = fs::canonical(stage / "work").string();
    for (auto at = text.find("<work>"); at != std::string::npos; at = text.find("<work>", at + work.size()))
        text.replace(at, 6, work);
    return text;
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct stat StatOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

unsigned ModeOf(const std::string& path) {
    return StatOf(path).st_mode & 07777;
}

bool IsSaved(const std::string& path) {
    const std::string text = testsupport::ReadFile(path);
    return text.rfind("<?xml", 0) == 0 && text.find("<field name=\"Jmeno\">") != std::string::npos;
}

// The new file gets the old file's mode, however narrow or wide, whatever
// the umask; a file that is new gets 0666 less the umask. The same for the
// file named by the data file (written while the data file is read), for
// -o, and for pdfform.
TEST(SaveHostile, TheNewFileKeepsTheOldFilesMode) {
    const struct {
        int oldMode;  // -1: no old file
        unsigned expected;
    } modes[] = {{0600, 0600}, {0640, 0640}, {0604, 0604}, {0664, 0664}, {0400, 0400}, {-1, 0644}};
    const char* commands[] = {"umask 022; exec pdfform-convert data.txt", "umask 022; exec pdfform-convert -o out.XFDF data.txt",
                              "umask 022; exec pdfform data.txt"};
    for (const char* command : commands) {
        if (!HavePdfform() && !std::string(command).starts_with("umask 022; exec pdfform-")) continue;
        for (const auto& m : modes) {
            SCOPED_TRACE(std::string(command) + ", old mode " + std::to_string(m.oldMode));
            const Stage stage;
            ForPdfform(stage);
            if (m.oldMode >= 0) {
                stage.Write("work/out.XFDF", "old");
                ASSERT_EQ(::chmod((stage / "work/out.XFDF").c_str(), static_cast<mode_t>(m.oldMode)), 0);
            }
            const std::string line = command;
            const Result result = line.find("pdfform-convert") != std::string::npos ? Convert(stage, line)
                                                                                     : Pdfform(stage, line);
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(result.err, "");
            EXPECT_TRUE(IsSaved(stage / "work/out.XFDF"));
            EXPECT_EQ(ModeOf(stage / "work/out.XFDF"), m.expected);
            EXPECT_EQ(NamesIn(stage / "work"), (std::vector<std::string>{"data.txt", "form.PDF", "out.XFDF"}));
        }
    }
}

// Run as root, the new file also gets the old file's owner and group.
TEST(SaveHostile, TheNewFileKeepsTheOldFilesOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    for (const char* command : {"pdfform-convert data.txt", "pdfform data.txt"}) {
        SCOPED_TRACE(command);
        if (!HavePdfform() && !std::string(command).starts_with("pdfform-")) continue;
        const Stage stage;
        ForPdfform(stage);
        const std::string xfdf = stage / "work/out.XFDF";
        stage.Write("work/out.XFDF", "old");
        ASSERT_EQ(::chown(xfdf.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(xfdf.c_str(), 0640), 0);
        const std::string line = command;
        const Result result =
            line.starts_with("pdfform-convert") ? Convert(stage, line) : Pdfform(stage, line);
        EXPECT_EQ(result.err, "");
        EXPECT_TRUE(IsSaved(xfdf));
        const struct stat info = StatOf(xfdf);
        EXPECT_EQ(info.st_uid, 65534u);
        EXPECT_EQ(info.st_gid, 65534u);
        EXPECT_EQ(info.st_mode & 07777, 0640u);
    }
}

// A warning written to a standard error whose reader has gone fails, and
// the save goes on as if it had been read: the pipe of the shell, and a pipe
// whose reader is closed before the program starts (so that the write fails
// for certain).
TEST(SaveHostile, AWarningToAReaderThatHasGoneChangesNothing) {
    const char* commands[] = {
        "pdfform-convert data.txt 2>&1 >/dev/null | true",
        "mkfifo gone && exec 4<>gone 5>gone 4<&- && rm gone && exec pdfform-convert data.txt 2>&5 >/dev/null",
    };
    for (const char* command : commands) {
        SCOPED_TRACE(command);
        const Stage stage;
        stage.Write("work/data.txt", "[UTF-8]\r\n\"out form\"\r\n\"Jmeno\" \"a<b\"\r\n");
        stage.Write("work/out.XFDF", "old");
        const Result result = Convert(stage, command);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_NE(testsupport::ReadFile(stage / "work/out.XFDF").find("<field name=\"Jmeno\">"), std::string::npos);
        EXPECT_EQ(NamesIn(stage / "work"), (std::vector<std::string>{"data.txt", "out.XFDF"}));
    }
}

// A save past the file-size limit ("ulimit -f") ends like one on a full
// disk: a message, status 1, no temporary file left, the old file kept.
TEST(SaveHostile, AFileSizeLimitEndsTheSaveWithAMessage) {
    const std::string message =
        "Cannot save the file \"<work>/out.XFDF\": the file would be larger than the system allows this program to "
        "write.\n";
    for (const bool oldFile : {true, false}) {
        for (const char* command : {"ulimit -f 16; exec pdfform-convert data.txt",
                                    "ulimit -f 16; exec pdfform-convert -o out.XFDF data.txt"}) {
            SCOPED_TRACE(std::string(command) + (oldFile ? ", old file" : ""));
            const Stage stage;
            stage.Write("work/data.txt", LargeData());
            if (oldFile) stage.Write("work/out.XFDF", "old");
            const Result result = Convert(stage, command);
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.err, Placed("pdfform-convert: " + message, stage));
            const std::vector<std::string> left =
                oldFile ? std::vector<std::string>{"data.txt", "out.XFDF"} : std::vector<std::string>{"data.txt"};
            EXPECT_EQ(NamesIn(stage / "work"), left);
            if (oldFile) {
                EXPECT_EQ(testsupport::ReadFile(stage / "work/out.XFDF"), "old");
            }
        }
    }
}

// The folder cannot be synced to the disk after the new file took the old
// one's place: the save happened, and is reported as done, with a warning
// that says what is not yet safe. pdfform opens the file in the viewer and
// shows the warning after it.
TEST(SaveHostile, AFolderNotSyncedAfterTheSaveIsAWarning) {
    const std::string warning =
        "The file \"<work>/out.XFDF\" was saved, but its folder could not be synced to the disk (a hardware "
        "input/output error occurred); if the system stops before the disk catches up, the save may be lost.\n";
    // AddressSanitizer wants its own library first; the one loaded here
    // replaces a single call of the system's and does nothing else.
    const std::string failingSync = "export LD_PRELOAD=" + Quoted(FAIL_FOLDER_SYNC) +
                                    " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\"; ";
    for (const char* command : {"pdfform-convert data.txt", "pdfform-convert -o out.XFDF data.txt"}) {
        SCOPED_TRACE(command);
        const Stage stage;
        stage.Write("work/data.txt", kData);
        stage.Write("work/out.XFDF", "old");
        const Result result = Convert(stage, failingSync + "exec " + command);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, Placed("pdfform-convert: warning: " + warning, stage));
        EXPECT_TRUE(IsSaved(stage / "work/out.XFDF"));
        EXPECT_EQ(NamesIn(stage / "work"), (std::vector<std::string>{"data.txt", "out.XFDF"}));
    }
    if (!HavePdfform()) return;
    const Stage stage;
    ForPdfform(stage);
    stage.Write("work/out.XFDF", "old");
    const Result result = Pdfform(stage, failingSync + "exec pdfform data.txt");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, Placed("pdfform: " + warning, stage));
    EXPECT_EQ(stage.Recorded(), std::vector<std::string>{Placed("<work>/out.XFDF", stage)});
    EXPECT_TRUE(IsSaved(stage / "work/out.XFDF"));
}

}  // namespace
}  // namespace hostile
