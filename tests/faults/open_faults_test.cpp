// Data files that cannot be read as they are: one that the user may not
// read, and one that another process is writing. The open fails with one
// message naming the file, the document stays empty and the file is left
// as it was.
#include "convert/xmldoc.h"
#include "fault_support.h"
#include "framework/exceptions.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <iostream>
#include <string>

namespace faults {
namespace {

const std::string kData = "\"x form\"\r\n\"A\" \"1\"\r\n";

// Opens the data file; returns the messages, one per line, then "records N".
std::string OpenAndDescribe(const std::string& data) {
    MessageLog log;
    CXmlDoc doc;
    doc.SetPathName(CString(data), FALSE);
    const BOOL opened = doc.OpenDataFile();
    std::string out;
    for (const std::string& message : log.messages()) out += message + "\n";
    out += (opened ? "opened, records " : "not opened, records ") +
           std::to_string(doc.m_lstRecords.GetCount());
    return out;
}

TEST(OpenFaultsTest, DataFileTheUserMayNotRead) {
    TempDir dir;
    const std::string data = dir / "secret.txt";
    WriteFile(data, kData);
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(data.c_str(), 0);

    EXPECT_EQ(
        RunUnprivileged([&] { return OpenAndDescribe(data); }),
        FailureMessage(false, data, CFileException::accessDenied) + "\nnot opened, records 0");
    ::chmod(data.c_str(), 0644);
    EXPECT_EQ(ReadFile(data), kData);
}

// A pipe or a device in place of the data file: refused at once, without
// waiting for a writer that never comes.
TEST(OpenFaultsTest, DataFileThatIsNotAFile) {
    TempDir dir;
    const std::string pipe = dir / "pipe.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    for (const std::string& data : {pipe, std::string("/dev/null")}) {
        EXPECT_EQ(OpenAndDescribe(data),
                  FailureMessage(false, data, CFileException::notAFile) + "\nnot opened, records 0");
    }
}

// Whether this file system can tell that a file is open for writing: a
// read lease is refused exactly then.
bool LeasesWork(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    const bool works = fd >= 0 && ::fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
    if (works) ::fcntl(fd, F_SETLEASE, F_UNLCK);
    if (fd >= 0) ::close(fd);
    return works;
}

// Opens path in this child process for writing, with a write lock over the
// whole file when locked is set, and keeps it open.
std::function<bool()> HoldOpenForWriting(const std::string& path, bool locked) {
    return [path, locked] {
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        return fd >= 0 && (!locked || ::fcntl(fd, F_SETLK, &lock) == 0);
    };
}

TEST(OpenFaultsTest, DataFileThatAnotherProgramIsWriting) {
    TempDir dir;
    const std::string data = dir / "busy.txt";
    WriteFile(data, kData);
    const std::string refused =
        FailureMessage(false, data, CFileException::sharingViolation) + "\nnot opened, records 0";
    {
        // A writer that locks the file, as a careful program does.
        OtherProcess writer(HoldOpenForWriting(data, true));
        ASSERT_TRUE(writer.ready());
        EXPECT_EQ(OpenAndDescribe(data), refused);
    }
    if (LeasesWork(data)) {
        // A writer that does not lock it.
        OtherProcess writer(HoldOpenForWriting(data, false));
        ASSERT_TRUE(writer.ready());
        EXPECT_EQ(OpenAndDescribe(data), refused);
    } else {
        std::cout << "[ NOTE ] this file system cannot tell a writer that takes no lock\n";
    }
    EXPECT_EQ(ReadFile(data), kData);
    // Once the writers are gone, the same file opens.
    EXPECT_EQ(OpenAndDescribe(data), "opened, records 2");
}

TEST(OpenFaultsTest, DataFileThatAnotherProgramIsReading) {
    TempDir dir;
    const std::string data = dir / "shared.txt";
    WriteFile(data, kData);
    OtherProcess reader([&] {
        const int fd = ::open(data.c_str(), O_RDONLY);
        struct flock lock = {};
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        return fd >= 0 && ::fcntl(fd, F_SETLK, &lock) == 0;
    });
    ASSERT_TRUE(reader.ready());
    EXPECT_EQ(OpenAndDescribe(data), "opened, records 2");
}

}  // namespace
}  // namespace faults
