// The folder of pdfform-view's filled copies: private to the user, never
// through a link, and only the copies the program wrote are ever removed.

#include "tests/view/view_support.h"
#include "view/filled_copy.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <thread>

namespace pdfform {
namespace {

namespace fs = std::filesystem;

void MakeOld(const std::string& path) {
    const struct utimbuf twoDaysAgo = {time(nullptr) - 2 * 24 * 3600, time(nullptr) - 2 * 24 * 3600};
    ::utime(path.c_str(), &twoDaysAgo);
}

// The hashes: FNV-1a of the path, 64 bits, its halves combined by xor.
TEST(FilledCopy, NamedAfterTheXfdfFileAndItsFolderNeverTheForm) {
    viewtest::TempDir dir;
    EXPECT_EQ(FilledCopyPath(dir.path(), "/in/f123.XFDF", "/forms/tax.PDF"), dir / "f123-5604f592.pdf");
    EXPECT_EQ(FilledCopyPath(dir.path(), "/other/f123.XFDF", "/forms/tax.PDF"), dir / "f123-29c310b2.pdf");
    EXPECT_EQ(FilledCopyPath(dir.path(), "/in/data.xml", "/forms/tax.PDF"), dir / "data.xml-9a1a192f.pdf");
    EXPECT_EQ(FilledCopyPath(dir.path(), "/in/a\nb\x01.xfdf", "/forms/tax.PDF"), dir / "a_b_-77141179.pdf");
    viewtest::WriteFile(dir / "tax-25a93202.pdf", "%PDF");
    EXPECT_EQ(FilledCopyPath(dir.path(), "/in/tax.xfdf", dir / "tax-25a93202.pdf"),
              dir / "tax-25a93202.filled.pdf");
}

// A long name is cut, whole letters kept, so that the copy's name stays
// within the system's limit of 255 bytes.
TEST(FilledCopy, LongNamesAreCutBetweenLetters) {
    std::string stem(199, 'a');
    stem += "\xC5\xA1";  // "š" across the 200th byte
    const std::string name = FilledCopyPath("/c", "/in/" + stem + ".xfdf", "/f.pdf").substr(3);
    EXPECT_EQ(name.substr(0, 200), std::string(199, 'a') + "-");
    EXPECT_EQ(name.size(), 199u + 1 + 8 + 4);
}

// Only old copies on the program's list go; a file of the user's of the
// same age, the XFDF file and the form, a link, and a new copy stay. The
// list forgets what it removed, and keeps an entry whose copy is not there
// yet; ForgetCopy drops that once its fill has failed.
TEST(FilledCopy, RemovesOnlyOldCopiesItWrote) {
    viewtest::TempDir dir, elsewhere;
    for (const char* name : {"old.pdf", "new.pdf", "form.pdf", "users.pdf", "given.pdf"})
        viewtest::WriteFile(dir / name, "%PDF");
    viewtest::WriteFile(elsewhere / "target.pdf", "%PDF");
    fs::create_symlink(elsewhere / "target.pdf", dir / "link.pdf");
    for (const char* name : {"old.pdf", "form.pdf", "users.pdf", "given.pdf"}) MakeOld(dir / name);
    MakeOld(elsewhere / "target.pdf");
    for (const char* name : {"old.pdf", "new.pdf", "form.pdf", "given.pdf", "link.pdf", "gone.pdf", "old.pdf"})
        RecordCopy(dir.path(), dir / name);

    RemoveOldCopies(dir.path(), kFilledCopyLifetime, {dir / "given.pdf", dir / "form.pdf"});

    EXPECT_EQ(dir.Names(), (std::vector<std::string>{".pdfform-copies", "form.pdf", "given.pdf", "link.pdf",
                                                      "new.pdf", "users.pdf"}));
    EXPECT_TRUE(fs::exists(elsewhere / "target.pdf"));
    EXPECT_EQ(viewtest::ReadFile(dir / ".pdfform-copies"), "new.pdf\nform.pdf\ngiven.pdf\nlink.pdf\ngone.pdf\n");
    ForgetCopy(dir.path(), dir / "gone.pdf");
    ForgetCopy(dir.path(), dir / "new.pdf");
    EXPECT_EQ(viewtest::ReadFile(dir / ".pdfform-copies"), "new.pdf\nform.pdf\ngiven.pdf\nlink.pdf\n");
}

// A list that someone else wrote names nothing outside the folder.
TEST(FilledCopy, ListEntriesNeverLeaveTheFolder) {
    viewtest::TempDir dir, elsewhere;
    viewtest::WriteFile(elsewhere / "x.pdf", "%PDF");
    MakeOld(elsewhere / "x.pdf");
    const std::string escape = "../" + elsewhere.path().filename().string() + "/x.pdf";
    viewtest::WriteFile(dir / ".pdfform-copies", escape + "\n" + elsewhere / "x.pdf" + "\n.\n..\n");
    RemoveOldCopies(dir.path(), kFilledCopyLifetime, {});
    EXPECT_TRUE(fs::exists(elsewhere / "x.pdf"));
}

// A list planted as a link (to the user's login script) or as a file of
// another user is never read or written through: a new list of the
// program's own takes its place, and the link's target stays as it was.
TEST(FilledCopy, ListIsNeverOpenedThroughALinkOrOfAnotherUser) {
    viewtest::TempDir dir, home;
    viewtest::WriteFile(home / ".profile", "PATH=/usr/bin\n");
    viewtest::WriteFile(home / "old.pdf", "%PDF");
    MakeOld(home / "old.pdf");
    fs::create_symlink(home / ".profile", dir / ".pdfform-copies");
    RemoveOldCopies(dir.path(), kFilledCopyLifetime, {});
    RecordCopy(dir.path(), dir / "f-0123abcd.pdf");
    EXPECT_EQ(viewtest::ReadFile(home / ".profile"), "PATH=/usr/bin\n");
    EXPECT_FALSE(fs::is_symlink(dir / ".pdfform-copies"));
    EXPECT_EQ(viewtest::ReadFile(dir / ".pdfform-copies"), "f-0123abcd.pdf\n");

    if (::geteuid() != 0) return;
    viewtest::WriteFile(dir / ".pdfform-copies", "../" + home.path().filename().string() + "/old.pdf\n");
    ASSERT_EQ(::chown((dir / ".pdfform-copies").c_str(), 65534, 65534), 0);
    RecordCopy(dir.path(), dir / "g-0123abcd.pdf");
    EXPECT_EQ(viewtest::ReadFile(dir / ".pdfform-copies"), "g-0123abcd.pdf\n");
    struct stat info {};
    ASSERT_EQ(::stat((dir / ".pdfform-copies").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u);
}

// Runs that record copies while others rewrite the list (it had an old
// copy to drop) keep every entry: the list starts missing, as in a fresh
// cache, and each change holds the lock.
TEST(FilledCopy, RunsAtTheSameTimeKeepEachOthersEntries) {
    viewtest::TempDir dir;
    constexpr int kRuns = 8, kCopiesEach = 25;
    std::vector<std::thread> runs;
    for (int run = 0; run < kRuns; ++run) {
        runs.emplace_back([&, run] {
            for (int i = 0; i < kCopiesEach; ++i) {
                const std::string old = dir / ("old" + std::to_string(run) + "-" + std::to_string(i) + ".pdf");
                viewtest::WriteFile(old, "%PDF");
                MakeOld(old);
                RecordCopy(dir.path(), old);
                // Listed first, written after, as the program fills it.
                const std::string copy = dir / ("r" + std::to_string(run) + "-" + std::to_string(i) + ".pdf");
                RecordCopy(dir.path(), copy);
                viewtest::WriteFile(copy, "%PDF");
                RemoveOldCopies(dir.path(), kFilledCopyLifetime, {});
            }
        });
    }
    for (std::thread& run : runs) run.join();
    RemoveOldCopies(dir.path(), kFilledCopyLifetime, {});
    std::istringstream list(viewtest::ReadFile(dir / ".pdfform-copies"));
    std::set<std::string> listed;
    for (std::string line; std::getline(list, line);) listed.insert(line);
    std::set<std::string> expected;
    for (int run = 0; run < kRuns; ++run)
        for (int i = 0; i < kCopiesEach; ++i)
            expected.insert("r" + std::to_string(run) + "-" + std::to_string(i) + ".pdf");
    EXPECT_EQ(listed, expected);
    expected.insert(".pdfform-copies");
    const std::vector<std::string> names = dir.Names();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected) << "the old copies are gone";
}

// The list may lose a copy (an older program, a crash): an old file of the
// copies' own naming goes even then. Nothing else does: other names, new
// copies, the spared files, links (their targets neither) and folders.
TEST(FilledCopy, RemovesOldCopiesOfItsNamingTheListLost) {
    viewtest::TempDir dir, elsewhere;
    const std::vector<std::string> gone = {"a-0123abcd.pdf", "a-0123abcd.filled.pdf", "Žádost č. 1-89abcdef.pdf"};
    const std::vector<std::string> kept = {"users.pdf",       "b-0123ABCD.pdf", "c-0123abc.pdf",  "-0123abcd.pdf",
                                           "d-0123abcd.pdf.x", "d-0123abcdx.pdf", "given-01234567.pdf"};
    for (const std::string& name : gone) viewtest::WriteFile(dir / name, "%PDF");
    for (const std::string& name : kept) viewtest::WriteFile(dir / name, "%PDF");
    viewtest::WriteFile(dir / "new-0123abcd.pdf", "%PDF");
    viewtest::WriteFile(elsewhere / "target.pdf", "%PDF");
    fs::create_symlink(elsewhere / "target.pdf", dir / "link-0123abcd.pdf");
    fs::create_directory(dir / "folder-0123abcd.pdf");
    for (const auto& entry : fs::directory_iterator(dir.path()))
        if (entry.path().filename() != "new-0123abcd.pdf") MakeOld(entry.path());
    MakeOld(elsewhere / "target.pdf");

    RemoveOldCopies(dir.path(), kFilledCopyLifetime, {dir / "given-01234567.pdf"});

    std::vector<std::string> left = kept;
    left.insert(left.end(), {"folder-0123abcd.pdf", "link-0123abcd.pdf", "new-0123abcd.pdf"});
    std::sort(left.begin(), left.end());
    EXPECT_EQ(dir.Names(), left);
    EXPECT_TRUE(fs::exists(elsewhere / "target.pdf"));
}

// --unregister: the listed copies go whatever their age, then the list and
// the folder; a file of the copies' naming not on the list only with purge,
// and never a file of another name or a link's target.
TEST(FilledCopy, RemovesAllCopiesOnTheUsersRequest) {
    viewtest::TempDir home, elsewhere;
    const std::string dir = home / "pdfform";
    fs::create_directory(dir);
    viewtest::WriteFile(elsewhere / "target.pdf", "%PDF");
    const auto fill = [&] {
        for (const char* name : {"a-0123abcd.pdf", "b-0123abcd.filled.pdf"}) {
            viewtest::WriteFile(dir + "/" + name, "%PDF");
            RecordCopy(dir, dir + "/" + name);
        }
        viewtest::WriteFile(dir + "/lost-0123abcd.pdf", "%PDF");
    };
    fill();
    fs::create_symlink(elsewhere / "target.pdf", dir + "/link-0123abcd.pdf");
    RecordCopy(dir, dir + "/link-0123abcd.pdf");
    EXPECT_TRUE(RemoveAllCopies(dir, false));
    EXPECT_EQ(viewtest::TempDir::NamesIn(dir), (std::vector<std::string>{"link-0123abcd.pdf", "lost-0123abcd.pdf"}));

    fs::remove(dir + "/link-0123abcd.pdf");
    fill();
    viewtest::WriteFile(dir + "/notes.txt", "mine");
    EXPECT_TRUE(RemoveAllCopies(dir, true));
    EXPECT_EQ(viewtest::TempDir::NamesIn(dir), std::vector<std::string>{"notes.txt"});

    fs::remove(dir + "/notes.txt");
    fill();
    EXPECT_TRUE(RemoveAllCopies(dir, true));
    EXPECT_FALSE(fs::exists(dir)) << "the folder goes once it is empty";
    EXPECT_TRUE(fs::exists(elsewhere / "target.pdf"));
}

TEST(FilledCopy, FolderIsMadePrivateAndMustBeTheUsersOwn) {
    viewtest::TempDir dir;
    EXPECT_EQ(PrepareCopyFolder(dir / "cache/pdfform"), "");
    struct stat info {};
    ASSERT_EQ(::stat((dir / "cache/pdfform").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(PrepareCopyFolder(dir / "cache/pdfform"), "") << "an existing folder of the user's";
    for (const mode_t open : {0777, 0750, 0705}) {
        ASSERT_EQ(::chmod((dir / "cache/pdfform").c_str(), open), 0);
        EXPECT_EQ(PrepareCopyFolder(dir / "cache/pdfform"), "");
        ASSERT_EQ(::stat((dir / "cache/pdfform").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u) << "was " << std::oct << open;
    }

    fs::create_directory(dir / "documents");
    fs::create_directory_symlink(dir / "documents", dir / "linked");
    EXPECT_EQ(PrepareCopyFolder(dir / "linked"), "it is a link, not a folder of its own");
    viewtest::WriteFile(dir / "file", "");
    EXPECT_EQ(PrepareCopyFolder(dir / "file"), "it is not a folder");
    if (::geteuid() == 0) {
        fs::create_directory(dir / "others");
        ASSERT_EQ(::chown((dir / "others").c_str(), 65534, 65534), 0);
        EXPECT_EQ(PrepareCopyFolder(dir / "others"), "it belongs to another user");
    }
}

}  // namespace
}  // namespace pdfform
