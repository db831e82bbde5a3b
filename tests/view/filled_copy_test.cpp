// The folder of pdfform-view's filled copies: private to the user, never
// through a link, and only the copies the program wrote are ever removed.

#include "tests/view/view_support.h"
#include "view/filled_copy.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <filesystem>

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
// same age, the XFDF file and the form, a link, and a new copy stay, and
// the list forgets what is gone.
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
