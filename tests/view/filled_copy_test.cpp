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

TEST(FilledCopy, NamedAfterTheXfdfFileNeverTheForm) {
    viewtest::TempDir dir;
    EXPECT_EQ(FilledCopyPath(dir.path(), "/in/f123.XFDF", "/forms/tax.PDF"), dir / "f123.pdf");
    EXPECT_EQ(FilledCopyPath(dir.path(), "/in/data.xml", "/forms/tax.PDF"), dir / "data.xml.pdf");
    EXPECT_EQ(FilledCopyPath(dir.path(), "/in/a\nb\x01.xfdf", "/forms/tax.PDF"), dir / "a_b_.pdf");
    viewtest::WriteFile(dir / "tax.pdf", "%PDF");
    EXPECT_EQ(FilledCopyPath(dir.path(), "/in/tax.xfdf", dir / "tax.pdf"), dir / "tax.filled.pdf");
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

TEST(FilledCopy, FolderIsMadePrivateAndMustBeTheUsersOwn) {
    viewtest::TempDir dir;
    EXPECT_EQ(PrepareCopyFolder(dir / "cache/pdfform"), "");
    struct stat info {};
    ASSERT_EQ(::stat((dir / "cache/pdfform").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(PrepareCopyFolder(dir / "cache/pdfform"), "") << "an existing folder of the user's";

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
