// Opening the data file and saving the XFDF file through real files: the
// failures, each reported once naming the file, the zero-length data file,
// the replacement of an existing file, and the document's path name.
#include "convert/xmldoc.h"
#include "convert_support.h"
#include "files_support.h"
#include "framework/exceptions.h"

#include <gtest/gtest.h>

#include <climits>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <csignal>
#include <string>

namespace {

using namespace testsupport;

CString Path(const std::string& path) {
    return Text(path);
}

// A document of 100 fields whose XFDF file is between 16384 and 20480 bytes
// long: four full buffers and a rest.
void FillDocument(CXmlDoc& doc) {
    doc.m_strPdfPath = "F.PDF";
    for (int i = 0; i < 100; ++i) {
        doc.m_lstRecords.AddTail(
            Text("\"F" + std::to_string(i) + "\" \"" + std::string(140, 'v') + "\""));
    }
}

std::string ExpectedForFilledDocument() {
    CXmlDoc doc;
    FillDocument(doc);
    return Store(doc);
}

void ExpectOneMessageNaming(const MessageLog& log, const std::string& path) {
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_NE(log.messages()[0].find(path), std::string::npos)
        << "message: " << log.messages()[0] << "\nfile: " << path;
}

void ExpectEmptyDocument(const CXmlDoc& doc) {
    EXPECT_TRUE(doc.m_strXfdfPath.IsEmpty());
    EXPECT_TRUE(doc.m_strPdfPath.IsEmpty());
    EXPECT_EQ(doc.m_lstRecords.GetCount(), 0);
    EXPECT_EQ(doc.m_bUtf8Input, FALSE);
}

TEST(OpenDataFileTest, DataFileThatCannotBeOpened) {
    TempDir dir;
    const std::string folder = dir / "folder.txt";
    fs::create_directory(folder);
    for (const std::string& path : {folder, dir / "missing.txt"}) {
        MessageLog log;
        CXmlDoc doc;
        doc.SetPathName(Path(path), FALSE);
        EXPECT_EQ(doc.OpenDataFile(), FALSE) << path;
        ExpectOneMessageNaming(log, path);
        ExpectEmptyDocument(doc);
    }
}

// Whether the file system of path can tell that a file is open for writing
// (a read lease is refused exactly then).
bool LeasesWork(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    const bool ok = ::fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
    if (ok) ::fcntl(fd, F_SETLEASE, F_UNLCK);
    ::close(fd);
    return ok;
}

TEST(OpenDataFileTest, DataFileOpenForWritingElsewhere) {
    TempDir dir;
    const std::string data = dir / "busy.txt";
    WriteFile(data, "\"x y\"\r\n\"A\" \"1\"\r\n");
    if (!LeasesWork(data)) GTEST_SKIP() << "the file system cannot tell a file open for writing";
    std::ofstream writer(data, std::ios::binary | std::ios::app);
    ASSERT_TRUE(writer.is_open());
    MessageLog log;
    CXmlDoc doc;
    doc.SetPathName(Path(data), FALSE);
    EXPECT_EQ(doc.OpenDataFile(), FALSE);
    ExpectOneMessageNaming(log, data);
    ExpectEmptyDocument(doc);
}

TEST(OpenDataFileTest, ZeroLengthDataFileIsNotRead) {
    TempDir dir;
    const std::string data = dir / "empty.txt";
    WriteFile(data, "");
    MessageLog log;
    CXmlDoc doc;
    doc.SetPathName(Path(data), FALSE);
    EXPECT_EQ(doc.OpenDataFile(), TRUE);
    EXPECT_TRUE(log.messages().empty());
    ExpectEmptyDocument(doc);
    EXPECT_EQ(doc.IsModified(), FALSE);
}

TEST(OpenDataFileTest, OpenReadsTheFileAndClearsTheModifiedMark) {
    TempDir dir;
    const std::string data = dir / "form.txt";
    WriteFile(data, "\"x y\"\r\n\"A\" \"1\"\r\n");
    MessageLog log;
    CXmlDoc doc;
    doc.SetPathName(Path(data), FALSE);
    EXPECT_EQ(doc.OpenDataFile(), TRUE);
    EXPECT_EQ(Bytes(doc.m_strXfdfPath), "x.XFDF");
    EXPECT_EQ(Records(doc), (std::vector<std::string>{"\"A\" \"1\"", ""}));
    EXPECT_EQ(doc.IsModified(), FALSE);
    EXPECT_TRUE(log.messages().empty());
}

class SaveXfdfTest : public testing::Test {
protected:
    // Saves the filled document at path; SaveXfdf answers TRUE always.
    void Save(const std::string& path) {
        CXmlDoc doc;
        FillDocument(doc);
        doc.SetPathName(Path(path), FALSE);
        EXPECT_EQ(doc.SaveXfdf(), TRUE);
    }

    TempDir dir;
    MessageLog log;
};

TEST_F(SaveXfdfTest, WritesTheDocumentAtThePath) {
    const std::string out = dir / "out.xfdf";
    Save(out);
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(ReadFile(out), ExpectedForFilledDocument());
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.xfdf"});
}

TEST_F(SaveXfdfTest, ReplacesAnExistingFile) {
    const std::string out = dir / "out.xfdf";
    WriteFile(out, std::string(50000, 'o'));
    Save(out);
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(ReadFile(out), ExpectedForFilledDocument());
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.xfdf"});
}

TEST_F(SaveXfdfTest, SavesAZeroLengthDataFileAsAnEmptyForm) {
    const std::string data = dir / "empty.txt";
    const std::string out = dir / "out.xfdf";
    WriteFile(data, "");
    CXmlDoc doc;
    doc.SetPathName(Path(data), FALSE);
    doc.OpenDataFile();
    doc.SetPathName(Path(out), FALSE);
    EXPECT_EQ(doc.SaveXfdf(), TRUE);
    EXPECT_EQ(ReadFile(out), kHeader + Footer(""));
    EXPECT_EQ(doc.IsModified(), FALSE);
}

TEST_F(SaveXfdfTest, TargetInAMissingFolder) {
    const std::string out = dir / "missing/out.xfdf";
    Save(out);
    ExpectOneMessageNaming(log, out);
    EXPECT_TRUE(dir.Names().empty());
}

TEST_F(SaveXfdfTest, TargetThatIsAFolder) {
    const std::string out = dir / "out.xfdf";
    fs::create_directory(out);
    Save(out);
    ExpectOneMessageNaming(log, out);
    EXPECT_TRUE(fs::is_directory(out));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.xfdf"});
}

// Makes writes past limit bytes fail in this process (EFBIG instead of the
// SIGXFSZ signal) while it lives. The limit also binds the root user.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = m_old;
        lower.rlim_cur = limit;
        m_ok = setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

// A write that fails part way, in a buffer flush (limit 8192) or in the
// closing write of the rest (limit 16384 of about 20000 bytes), must leave
// the old file as it was and no temporary file beside it.
TEST_F(SaveXfdfTest, WriteThatFailsPartWayLeavesNoTruncatedFile) {
    const size_t size = ExpectedForFilledDocument().size();
    ASSERT_GT(size, 16384u + 10);
    ASSERT_LT(size, 20480u);
    for (rlim_t limit : {rlim_t{8192}, rlim_t{16384}}) {
        const std::string out = dir / "out.xfdf";
        WriteFile(out, "old");
        const size_t before = log.messages().size();
        {
            FileSizeLimit guard(limit);
            ASSERT_TRUE(guard.ok());
            Save(out);
        }
        ASSERT_EQ(log.messages().size(), before + 1) << "limit " << limit;
        EXPECT_NE(log.messages().back().find(out), std::string::npos) << log.messages().back();
        EXPECT_EQ(ReadFile(out), "old") << "limit " << limit;
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.xfdf"}) << "limit " << limit;
    }
}

// The framework's save by itself keeps an existing file when the new one
// cannot be written whole.
TEST_F(SaveXfdfTest, FailedSaveKeepsTheOldFile) {
    const std::string out = dir / "out.xfdf";
    WriteFile(out, "old");
    CXmlDoc doc;
    FillDocument(doc);
    {
        FileSizeLimit guard(8192);
        ASSERT_TRUE(guard.ok());
        EXPECT_EQ(doc.OnSaveDocument(Path(out)), FALSE);
    }
    ExpectOneMessageNaming(log, out);
    EXPECT_EQ(ReadFile(out), "old");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.xfdf"});
}

// The system's limit on Linux: PATH_MAX less the terminating zero byte.
const int kLongest = PATH_MAX - 1;

TEST(SetPathNameTest, RefusesPathsOverTheSystemsLimit) {
    CXmlDoc doc;
    doc.SetPathName("/tmp/old.txt", FALSE);
    for (int length : {259, 260, 300, kLongest}) {
        const std::string ok = "/" + std::string(length - 1, 'a');
        doc.SetPathName(Path(ok), FALSE);
        EXPECT_EQ(Bytes(doc.GetPathName()), ok);
    }
    const std::string ok = Bytes(doc.GetPathName());
    for (int length : {kLongest + 1, kLongest + 2, 3 * kLongest}) {
        const std::string tooLong = "/" + std::string(length - 1, 'b');
        EXPECT_THROW(doc.SetPathName(Path(tooLong), FALSE), CFileException) << length;
        EXPECT_EQ(Bytes(doc.GetPathName()), ok) << length;
    }
}

class CurrentDirectory {
public:
    explicit CurrentDirectory(const fs::path& to) : m_old(fs::current_path()) {
        fs::current_path(to);
    }
    ~CurrentDirectory() { fs::current_path(m_old); }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    fs::path m_old;
};

TEST(SetPathNameTest, QualifiesARelativePathAgainstTheCurrentDirectory) {
    TempDir dir;
    const std::string base = fs::canonical(dir.path()).string();
    CXmlDoc doc;
    {
        CurrentDirectory cd(base);
        doc.SetPathName("sub/../out.xfdf", FALSE);
        // The qualified form counts: a short relative name can be too long.
        const int room = kLongest + 1 - static_cast<int>(base.size()) - 1;
        EXPECT_THROW(doc.SetPathName(Path(std::string(room, 'r')), FALSE), CFileException);
        doc.SetPathName(Path(std::string(room - 1, 'r')), FALSE);
        EXPECT_EQ(Bytes(doc.GetPathName()), base + "/" + std::string(room - 1, 'r'));
        doc.SetPathName("sub/../out.xfdf", FALSE);
    }
    EXPECT_EQ(Bytes(doc.GetPathName()), base + "/out.xfdf");
    MessageLog log;
    FillDocument(doc);
    EXPECT_EQ(doc.SaveXfdf(), TRUE);
    EXPECT_EQ(ReadFile(base + "/out.xfdf"), ExpectedForFilledDocument());
    EXPECT_TRUE(log.messages().empty());
}

}  // namespace
