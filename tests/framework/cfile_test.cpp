// CFile writing to a real file: the bytes arrive whole and in order whether
// the output is small (written by Close) or runs to many pieces (written on
// a thread of their own while the next piece is gathered), and a file that
// is abandoned gets nothing further.
#include "framework/cfile.h"
#include "framework/write_behind.h"
#include "framework/os/osfile.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

using testsupport::ReadFile;
using testsupport::TempDir;

// Bytes that differ from place to place, so that a piece out of order or
// written twice shows.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 4093) % 256);
    return bytes;
}

// The last size has the file committed early once while it is written.
TEST(CFileWriteTest, EveryByteArrivesInOrder) {
    const std::size_t sizes[] = {0, 1, 4096, (1 << 20) - 1, 1 << 20, (1 << 20) + 1, 7'654'321,
                                 WriteBehind::kCommitStep + (1 << 20) + 3};
    for (const std::size_t size : sizes) {
        TempDir dir;
        const std::string path = dir / "out";
        const std::string bytes = Pattern(size);
        CFile file;
        ASSERT_TRUE(file.Open(CString(path), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive));
        // In pieces of uneven length, as an archive and its callers write.
        for (std::size_t at = 0, step = 1; at < size; at += step, step = step % 5000 + 997)
            file.Write(bytes.data() + at, static_cast<unsigned>(std::min(step, size - at)));
        file.Close();
        EXPECT_TRUE(ReadFile(path) == bytes) << size << " bytes";
    }
}

TEST(CFileWriteTest, FlushWritesOutAndWritingGoesOn) {
    TempDir dir;
    const std::string path = dir / "out";
    const std::string first = Pattern(3 << 20);
    CFile file;
    ASSERT_TRUE(file.Open(CString(path), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive));
    file.Write(first.data(), static_cast<unsigned>(first.size()));
    file.Flush();
    EXPECT_TRUE(ReadFile(path) == first);
    file.Write("end", 3);
    file.Close();
    EXPECT_TRUE(ReadFile(path) == first + "end");
}

TEST(CFileWriteTest, AbortWritesNothingFurther) {
    TempDir dir;
    const std::string path = dir / "out";
    const std::string bytes = Pattern((5 << 20) + 100'000);
    CFile file;
    ASSERT_TRUE(file.Open(CString(path), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive));
    for (std::size_t at = 0; at < bytes.size(); at += 4096)
        file.Write(bytes.data() + at, static_cast<unsigned>(std::min<std::size_t>(4096, bytes.size() - at)));
    file.Abort();
    const std::string written = ReadFile(path);
    EXPECT_LT(written.size(), bytes.size());  // what was still gathered is dropped
    EXPECT_TRUE(written == bytes.substr(0, written.size()));
    EXPECT_FALSE(file.IsOpen());
}

// A piece that fails on the writing thread is reported by the next call,
// and no later piece is taken.
TEST(WriteBehindTest, FailureOfAPieceIsReportedAndStopsTheRest) {
    TempDir dir;
    const std::string path = dir / "read-only";
    testsupport::WriteFile(path, "old");
    os::FileStatus status;
    const os::FileHandle handle = os::OpenForRead(path, os::Share::denyNone, status);
    ASSERT_NE(handle, os::kNoFile);
    {
        WriteBehind behind(handle);  // writes to a file open for reading fail
        std::string piece = "first";
        EXPECT_EQ(behind.Send(piece).error, os::FileError::none);
        EXPECT_TRUE(piece.empty());
        EXPECT_NE(behind.Wait().error, os::FileError::none);
        piece = "second";
        EXPECT_NE(behind.Send(piece).error, os::FileError::none);
        EXPECT_EQ(piece, "second");  // not taken
    }
    os::Close(handle, status);
    EXPECT_EQ(ReadFile(path), "old");
}

// A file that another process holds open for writing, as a child of the
// writer that inherited its handle does for an instant: OpenWhenFree waits
// for it for a short while and then gives the sharing violation.
class SharingTest : public ::testing::Test {
protected:
    // A child process that opens path for writing, says so, keeps it open
    // for holdMs and ends.
    void HoldOpen(const std::string& path, int holdMs) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        m_child = ::fork();
        ASSERT_GE(m_child, 0);
        if (m_child == 0) {
            const int fd = ::open(path.c_str(), O_WRONLY);
            (void)!::write(ready[1], "x", 1);
            ::usleep(static_cast<useconds_t>(holdMs) * 1000);
            ::close(fd);
            ::_exit(0);
        }
        char byte = 0;
        ::close(ready[1]);
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
    }
    void TearDown() override {
        if (m_child > 0) ::waitpid(m_child, nullptr, 0);
    }
    pid_t m_child = -1;
};

TEST_F(SharingTest, AFileInUseForAMomentIsWaitedFor) {
    TempDir dir;
    const std::string path = dir / "data.txt";
    testsupport::WriteFile(path, "\"out form\"\r\n");
    HoldOpen(path, 300);
    CFile file;
    CFileException error;
    EXPECT_TRUE(file.OpenWhenFree(CString(path), CFile::modeRead | CFile::shareDenyWrite, &error))
        << error.GetErrorMessage().Str();
}

TEST_F(SharingTest, AFileInUseForLongIsReportedAsInUse) {
    TempDir dir;
    const std::string path = dir / "data.txt";
    testsupport::WriteFile(path, "\"out form\"\r\n");
    HoldOpen(path, CFile::kSharingWaitMs + 500);
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.OpenWhenFree(CString(path), CFile::modeRead | CFile::shareDenyWrite, &error));
    EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
}

}  // namespace
