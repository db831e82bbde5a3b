// The order of the desktop program's tasks, the hidden fields and the path
// limits, on the fake desktop.
#include "tests/shell/fake_desktop.h"
#include "tests/support/work_folder.h"

#include "res/resource.h"
#include "res/texts.h"
#include "shell/pdfform_app.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// While set, the sync of a folder fails as on a failing disk: the last step
// of a save, after the new file took the old one's place. This program's
// fsync stands in for the system's.
std::atomic<bool> g_failFolderSync{false};

extern "C" int fsync(int fd) {
    struct stat info {};
    if (g_failFolderSync && ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        errno = EIO;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

using Lookup = desktop::OpenCommandLookup::Result;

const std::string kDataFile = "\"out form\"\r\n\"Jmeno\" \"Jan\"\r\n";

class ShellOrder : public InWorkFolder {};

TEST_F(ShellOrder, WholeRunWithAcrobatFallback) {
    WriteFile("data.txt", kDataFile);
    WriteFile("form.PDF", "");
    FakeDesktop desktop;
    desktop.arguments = {"data.txt"};
    desktop.pdfHandlerName = "Adobe Acrobat";
    desktop.openCommand = {Lookup::found, "acro \"%1\""};

    RunPdfForm(desktop);

    const std::string xfdf = std::filesystem::current_path().string() + "/out.XFDF";
    const std::vector<std::string> expected = {
        "ShowProgressWindow",
        "BeginWaitCursor",  // reading the data file
        "EndWaitCursor",
        "ShowPaths data.txt out.XFDF form.PDF",
        "WindowShown",
        "BeginWaitCursor",  // writing the XFDF file
        "EndWaitCursor",
        "OpenWithHandler " + xfdf + " (file there)",
        "PdfHandlerNameContains Adobe Acrobat",
        "FindPdfOpenCommand",
        "RunOpenCommand acro \"" + xfdf + "\"",
        "WindowDestroyed",
    };
    EXPECT_EQ(desktop.calls, expected);
    ASSERT_EQ(desktop.launches.size(), 1u);
    EXPECT_EQ(desktop.launches[0].templ, "acro \"%1\"");
    EXPECT_EQ(desktop.launches[0].file.Str(), xfdf);
}

// A save whose folder cannot be synced afterwards happened: the viewer
// opens the file first, and the warning comes after it, so that the user
// sees the form while the box waits.
TEST_F(ShellOrder, FolderNotSyncedIsAWarningAfterTheViewerOpens) {
    WriteFile("data.txt", kDataFile);
    WriteFile("form.PDF", "");
    WriteFile("out.XFDF", "old");
    FakeDesktop desktop;
    desktop.arguments = {"data.txt"};
    desktop.handlerOpens = true;

    g_failFolderSync = true;
    RunPdfForm(desktop);
    g_failFolderSync = false;

    const std::string xfdf = std::filesystem::current_path().string() + "/out.XFDF";
    const std::vector<std::string> expected = {
        "ShowProgressWindow",
        "BeginWaitCursor",
        "EndWaitCursor",
        "ShowPaths data.txt out.XFDF form.PDF",
        "WindowShown",
        "BeginWaitCursor",
        "EndWaitCursor",
        "OpenWithHandler " + xfdf + " (file there)",
        "ShowMessage The file \"" + xfdf +
            "\" was saved, but its folder could not be synced to the disk (a hardware input/output error "
            "occurred); if the system stops before the disk catches up, the save may be lost.",
        "WindowDestroyed",
    };
    EXPECT_EQ(desktop.calls, expected);
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].icon, desktop::MessageIcon::warning);
    std::ifstream saved("out.XFDF", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<field name=\"Jmeno\">"), std::string::npos);
}

TEST_F(ShellOrder, MessageOfTheChecksComesBeforeTheWindowIsShown) {
    FakeDesktop desktop;
    desktop.arguments = {"missing.txt"};
    RunPdfForm(desktop);
    EXPECT_EQ(desktop.calls, (std::vector<std::string>{
                                 "ShowProgressWindow",
                                 std::string("ShowMessage ") + PDFFORM_TEXT_146 + "missing.txt",
                                 "WindowShown", "WindowDestroyed"}));
    EXPECT_TRUE(desktop.hiddenFields.empty());
}

TEST_F(ShellOrder, PdfFormMissingLeavesHiddenFieldsEmptyAndWritesNothing) {
    WriteFile("data.txt", kDataFile);
    FakeDesktop desktop;
    desktop.arguments = {"data.txt"};
    RunPdfForm(desktop);
    EXPECT_TRUE(desktop.hiddenFields.empty());
    EXPECT_FALSE(std::filesystem::exists("out.XFDF"));
}

// An XFDF path that the system refuses (a name of 300 bytes): the
// framework's message for it, above the window, and nothing written or
// started.
TEST_F(ShellOrder, RefusedXfdfPathIsReportedAndNothingIsLaunched) {
    const std::string base(300, 'x');
    WriteFile("data.txt", "\"" + base + " form\"\r\n");
    WriteFile("form.PDF", "");
    FakeDesktop desktop;
    desktop.arguments = {"data.txt"};
    desktop.pdfHandlerName = "Adobe Acrobat";
    desktop.openCommand = {Lookup::found, "acro %1"};

    EXPECT_EQ(RunPdfForm(desktop), 0);

    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.messages[0].icon, desktop::MessageIcon::warning);
    EXPECT_TRUE(desktop.messages[0].aboveWindow);
    EXPECT_NE(desktop.messages[0].text.find(base + ".XFDF"), std::string::npos) << desktop.messages[0].text;
    EXPECT_TRUE(desktop.CallsStartingWith("OpenWithHandler").empty());
    EXPECT_TRUE(desktop.CallsStartingWith("PdfHandlerNameContains").empty());
    EXPECT_TRUE(desktop.launches.empty());
    EXPECT_EQ(desktop.calls.back(), "WindowDestroyed");
}

// A data file path whose absolute form is as long as the system allows
// (PATH_MAX less the zero byte; Windows' 259 bytes do not hold here) is
// found; one byte more is too long, and the message says so.
TEST_F(ShellOrder, DataFilePathLimit) {
    const std::size_t longest = PATH_MAX - 1;
    for (const std::size_t length : {longest, longest + 1}) {
        const std::size_t folderLength = std::filesystem::current_path().string().size() + 1;
        std::string relative;
        std::size_t left = length - folderLength;
        while (left > 120) {
            relative += std::string(100, 'd') + "/";
            left -= 101;
        }
        relative += std::string(left, 'f');
        ASSERT_EQ(std::filesystem::absolute(relative).string().size(), length);
        WriteFile(relative, kDataFile);
        WriteFile("form.PDF", "");
        FakeDesktop desktop;
        desktop.arguments = {CString(relative)};
        desktop.handlerOpens = true;

        RunPdfForm(desktop);

        if (length == longest) {
            EXPECT_TRUE(desktop.messages.empty()) << desktop.messages[0].text;
            EXPECT_TRUE(std::filesystem::exists("out.XFDF"));
        } else {
            ASSERT_EQ(desktop.messages.size(), 1u);
            EXPECT_EQ(desktop.messages[0].text, PDFFORM_TEXT_150 + relative);
        }
        std::filesystem::remove_all(std::string(100, 'd'));
    }
}

}  // namespace
