// The XFDF file written while the data file is read (SaveWhileReading):
// the same bytes as the ordinary save, and the same outcome when the read,
// the writing or the save fails: the old file stays, no new file is left.
#include "convert/xmldoc.h"
#include "convert_support.h"
#include "files_support.h"
#include "framework/exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/resource.h>
#include <csignal>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

// Every write past limit bytes fails with EFBIG while it lives (the limit
// also binds the root user).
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

// The UTF-16 file, low byte first, of ASCII text.
std::string Utf16Le(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char ch : ascii) bytes += std::string{ch, '\0'};
    return bytes;
}

// A data file that ends while a value is still open, so that the end of
// the document is written by the save, not while reading.
const std::string kOpenAtTheEnd = "out\r\nF\r\n\"A\" \"Nov\xA0k\"\r\n\"B\" \"line 1\r\nline 2";

class SaveWhileReadingTest : public testing::Test {
protected:
    // Opens the data file bytes with the XFDF file written while reading;
    // the document's path name is then the XFDF file's.
    void Open(CXmlDoc& doc, const std::string& bytes, const CString& savePath = CString()) {
        WriteFile(data, bytes);
        OpenWritten(doc, savePath);
    }
    void OpenWritten(CXmlDoc& doc, const CString& savePath = CString()) {
        CurrentFolder here(dir.path());
        doc.SaveWhileReading(savePath);
        doc.SetPathName(Text(data), FALSE);
        opened = doc.OpenDataFile();
        doc.SetPathName(doc.m_strXfdfPath, FALSE);
    }
    std::string Saved(const std::string& bytes) {
        fs::remove(out);
        CXmlDoc doc;
        Open(doc, bytes);
        EXPECT_EQ(doc.m_lstRecords.GetCount(), 0);  // nothing kept
        EXPECT_EQ(dir.Names().size(), 2u) << "the new file is written while reading";
        doc.SaveXfdf();
        return ReadFile(out);
    }
    // The same data file opened and saved the ordinary way.
    std::string SavedAsUsual(const std::string& bytes) {
        CXmlDoc doc;
        Load(doc, bytes);
        return Store(doc);
    }

    class CurrentFolder {
    public:
        explicit CurrentFolder(const fs::path& to) : m_old(fs::current_path()) { fs::current_path(to); }
        ~CurrentFolder() { fs::current_path(m_old); }
        CurrentFolder(const CurrentFolder&) = delete;
        CurrentFolder& operator=(const CurrentFolder&) = delete;

    private:
        fs::path m_old;
    };

    TempDir dir;
    MessageLog log;
    const std::string data = dir / "data.txt";
    const std::string out = dir / "out.XFDF";
    BOOL opened = FALSE;
};

TEST_F(SaveWhileReadingTest, WritesTheDocumentOfTheDataFile) {
    EXPECT_EQ(Saved(kOpenAtTheEnd), kHeader + FieldStart("A") + kPlainStart + "Nov\xC3\xA1k" + kPlainEnd +
                                        FieldStart("B") + kPlainStart + "line 1\r\nline 2\r\n" + kPlainEnd +
                                        Footer("F.PDF"));
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"data.txt", "out.XFDF"}));
}

TEST_F(SaveWhileReadingTest, SameBytesAsTheOrdinarySave) {
    const std::string many = [] {
        std::string bytes = "\"out F\"\r\n";
        for (int i = 0; i < 20000; ++i) bytes += "\"F" + std::to_string(i) + "\" \"a & b < c ~ \x9F\"\r\n";
        return bytes;
    }();
    const std::vector<std::string> files = {
        kOpenAtTheEnd,
        many,
        "[UTF-8]\r\nout\r\nF\r\n\"A\" \"Nov\xC3\xA1k &amp; syn\"\r\n",
        "\xEF\xBB\xBFout\r\nF\r\n\"R\" \"$RichText$font-size:10pt$a $Span$b$x\r\ny$/Span$ z\"\r\n",
        Utf16Le("out\r\nF\r\n\"A\" \"1\"\r\n"),
        "out\r\nF\r\n\"A\" \"$RichText$color:red$open run $Span$b$x",
    };
    for (const std::string& file : files) {
        EXPECT_EQ(Saved(file), SavedAsUsual(file)) << file.substr(0, 60);
        EXPECT_TRUE(log.messages().empty());
    }
}

// A read that fails part way: the file written so far goes with the
// document, and the old file stays.
TEST_F(SaveWhileReadingTest, FailedReadLeavesNoFile) {
    class FailingFile : public CMemFile {
    public:
        using CMemFile::CMemFile;
        unsigned Read(void* buffer, unsigned count) override {
            if (m_reads++ > 0) throw CFileException(CFileException::hardIO, 5, "data.txt");
            return CMemFile::Read(buffer, std::min(count, 40u));
        }

    private:
        int m_reads = 0;
    };
    WriteFile(out, "old");
    {
        CurrentFolder here(dir.path());
        CXmlDoc doc;
        doc.SaveWhileReading();
        FailingFile file(kOpenAtTheEnd);
        CArchive ar(&file, CArchive::load);
        EXPECT_THROW(doc.ReadDataFile(ar), CFileException);
    }
    EXPECT_EQ(ReadFile(out), "old");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.XFDF"});
}

// Opened and never saved (the desktop program found no form): nothing
// stays behind.
TEST_F(SaveWhileReadingTest, DocumentNeverSavedLeavesNoFile) {
    WriteFile(out, "old");
    {
        CXmlDoc doc;
        Open(doc, kOpenAtTheEnd);
        EXPECT_EQ(opened, TRUE);
    }
    EXPECT_EQ(ReadFile(out), "old");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"data.txt", "out.XFDF"}));
}

// Writing fails while the data file is read (limit 8192 of about 3.5 MB):
// the new file goes at once, the read still succeeds, the save reports the
// failure once, naming the file, and the old file stays.
TEST_F(SaveWhileReadingTest, WritingThatFailsIsReportedByTheSave) {
    std::string bytes = "out\r\nF\r\n";
    for (int i = 0; i < 20000; ++i) bytes += "\"F" + std::to_string(i) + "\" \"" + std::string(140, 'v') + "\"\r\n";
    WriteFile(data, bytes);
    WriteFile(out, "old");
    CXmlDoc doc;
    {
        FileSizeLimit guard(8192);
        ASSERT_TRUE(guard.ok());
        OpenWritten(doc);
    }
    EXPECT_EQ(opened, TRUE);
    EXPECT_TRUE(log.messages().empty());
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"data.txt", "out.XFDF"}));
    doc.SaveXfdf();
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_NE(log.messages()[0].find(out), std::string::npos) << log.messages()[0];
    EXPECT_EQ(ReadFile(out), "old");
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"data.txt", "out.XFDF"}));
}

// The document kept no records: a save elsewhere, or a second save, fails
// and writes nothing.
TEST_F(SaveWhileReadingTest, OnlyOneSaveToThePathStarted) {
    CXmlDoc doc;
    Open(doc, kOpenAtTheEnd);
    EXPECT_EQ(doc.OnSaveDocument(Text(dir / "other.xfdf")), FALSE);
    EXPECT_EQ(doc.OnSaveDocument(Text(out)), FALSE);
    EXPECT_EQ(log.messages().size(), 2u);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"data.txt"});

    CXmlDoc again;
    Open(again, kOpenAtTheEnd, Text(dir / "given.xfdf"));
    EXPECT_EQ(again.OnSaveDocument(Text(dir / "given.xfdf")), TRUE);
    EXPECT_EQ(again.OnSaveDocument(Text(dir / "given.xfdf")), FALSE);
    EXPECT_EQ(log.messages().size(), 3u);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"data.txt", "given.xfdf"}));
}

// Where no file can be made beside the target, the records are kept and
// the save fails as it always did.
TEST_F(SaveWhileReadingTest, NoFileBesideTheTargetKeepsTheRecords) {
    CXmlDoc doc;
    Open(doc, "missing/out\r\nF\r\n\"A\" \"1\"\r\n");
    EXPECT_EQ(doc.m_lstRecords.GetCount(), 2);
    doc.SaveXfdf();
    ASSERT_EQ(log.messages().size(), 1u);
    EXPECT_NE(log.messages()[0].find("missing/out.XFDF"), std::string::npos) << log.messages()[0];
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"data.txt"});
}

}  // namespace
