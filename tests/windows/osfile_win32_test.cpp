// The framework's file operations on Windows (run under Wine): sharing
// modes, failures, the temporary file and its replacement, path
// qualification.
#include "framework/cfile.h"
#include "framework/exceptions.h"
#include "framework/os/osfile.h"
#include "platform/win32/windows_api.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::wstring Wide(const std::string& utf8) {
    std::wstring wide(utf8.size() + 1, L'\0');
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
    wide.resize(length > 0 ? static_cast<std::size_t>(length) - 1 : 0);
    return wide;
}

class OsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char base[MAX_PATH];
        // GetTempPathA returns 0 on failure, and the ASSERT then stops the set-up, so no test runs
        // with a folder path built on garbage.
        ASSERT_GT(GetTempPathA(MAX_PATH, base), 0u);
        m_folder = std::string(base) + "pdfform-osfile-" + std::to_string(GetCurrentProcessId());
        // CreateDirectoryA fails if the folder already exists, so a test never starts among files
        // left by an earlier run with the same process id.
        ASSERT_TRUE(CreateDirectoryA(m_folder.c_str(), nullptr));
        // The trailing backslash lets PathOf and the tests append a bare name; the folder itself
        // was created without it, and TearDown removes it by the same string.
        m_folder += "\\";
    }
    // Clears only one level, the files and empty folders the tests make directly in m_folder; the
    // UTF-8 test removes its own nested folder before it ends.
    void TearDown() override {
        WIN32_FIND_DATAA entry;
        HANDLE search = FindFirstFileA((m_folder + "*").c_str(), &entry);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                std::string path = m_folder + entry.cFileName;
                if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveDirectoryA(path.c_str());
                else
                    DeleteFileA(path.c_str());
            } while (FindNextFileA(search, &entry));
            FindClose(search);
        }
        // Only an empty folder can be removed, so this comes after the loop has deleted the
        // entries.
        RemoveDirectoryA(m_folder.c_str());
    }

    std::string PathOf(const char* name) const { return m_folder + name; }

    // Writes with an exclusive share, the same open a save uses. Each ASSERT returns from this
    // helper only, so the calling test goes on after a failed write.
    void WriteFile(const std::string& path, const std::string& bytes) {
        os::FileStatus status;
        os::FileHandle file = os::OpenForWrite(path, os::Share::exclusive, status);
        ASSERT_NE(file, os::kNoFile);
        ASSERT_TRUE(os::Write(file, bytes.data(), bytes.size(), status));
        ASSERT_TRUE(os::Close(file, status));
    }

    // Reads back with the document open. A file that cannot be opened yields "<cannot open>",
    // which no expected content equals, so the comparison fails with a readable value.
    std::string ReadFile(const std::string& path) {
        os::FileStatus status;
        os::FileHandle file = os::OpenForRead(path, os::Share::denyWrite, status);
        if (file == os::kNoFile) return "<cannot open>";
        std::string bytes;
        char buffer[7];  // small, so that the reads come in several pieces
        long long got;
        // The loop ends on any result not above 0, at the end of the file and on a failed read
        // alike.
        while ((got = os::Read(file, buffer, sizeof buffer, status)) > 0)
            bytes.append(buffer, static_cast<std::size_t>(got));
        os::Close(file, status);
        return bytes;
    }

    std::string m_folder;
};

// A handle held by "someone else" while the program opens the file.
class RawHandle {
public:
    // Opens only an existing file, with the caller's access and share mode. A refused open leaves
    // INVALID_HANDLE_VALUE, which IsOpen reports; some tests check exactly that refusal.
    RawHandle(const std::string& path, DWORD access, DWORD share)
        : m_handle(CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}
    // The hold ends when the object leaves its scope, for example at the end of a loop iteration.
    ~RawHandle() {
        if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
    }
    // Not copyable, so the handle is closed only once.
    RawHandle(const RawHandle&) = delete;
    RawHandle& operator=(const RawHandle&) = delete;
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_handle;
};

enum class Opening { existenceCheck, documentOpen, documentSave };

// existenceCheck shares read and write, documentOpen keeps writers out, documentSave opens for
// writing with no sharing at all.
os::FileHandle OpenAs(Opening opening, const std::string& path, os::FileStatus& status) {
    switch (opening) {
        case Opening::existenceCheck: return os::OpenForRead(path, os::Share::denyNone, status);
        case Opening::documentOpen: return os::OpenForRead(path, os::Share::denyWrite, status);
        case Opening::documentSave: return os::OpenForWrite(path, os::Share::exclusive, status);
    }
    // Reached only with a value outside the enum; it gives the no-file handle.
    return os::kNoFile;
}

TEST_F(OsFileTest, BytesGoThroughUnchanged) {
    // Holds CR LF, a lone LF and CR, the byte 0x1A, a zero byte and high bytes, all of which a
    // text-mode stream would change or stop at. The explicit length 13 keeps everything after the
    // zero byte.
    const std::string bytes("a\r\nb\nc\rd\x1a\0e\xff\x80", 13);
    WriteFile(PathOf("bytes.bin"), bytes);
    EXPECT_EQ(ReadFile(PathOf("bytes.bin")), bytes);

    os::FileStatus status;
    os::FileHandle file = os::OpenForRead(PathOf("bytes.bin"), os::Share::denyNone, status);
    std::uint64_t size = 0;
    // The size of the open file must equal the 13 bytes written, so no byte was added or dropped
    // on the way.
    EXPECT_TRUE(os::Size(file, size, status));
    EXPECT_EQ(size, bytes.size());
    os::Close(file, status);
}

TEST_F(OsFileTest, OpeningAnExistingFileForWritingEmptiesIt) {
    // The second content is shorter, so any leftover bytes of the first would show after "new" if
    // opening for writing did not empty the file.
    WriteFile(PathOf("old.txt"), "a longer old content");
    WriteFile(PathOf("old.txt"), "new");
    EXPECT_EQ(ReadFile(PathOf("old.txt")), "new");
}

// What a file that someone else holds open lets the program do.
TEST_F(OsFileTest, OpensRespectWhatOthersHold) {
    // Each case holds the file through RawHandle with heldAccess and heldShare, then opens it the
    // program's way.
    struct Case {
        const char* what;
        DWORD heldAccess, heldShare;
        Opening opening;
        bool opens;
    } cases[] = {
        {"a writer that lets others read: the existence check passes", GENERIC_WRITE,
         FILE_SHARE_READ, Opening::existenceCheck, true},
        {"a writer that lets others read: the document open is refused", GENERIC_WRITE,
         FILE_SHARE_READ, Opening::documentOpen, false},
        {"a reader: the document open passes", GENERIC_READ, FILE_SHARE_READ, Opening::documentOpen,
         true},
        {"a reader that lets others write: the save is refused", GENERIC_READ,
         FILE_SHARE_READ | FILE_SHARE_WRITE, Opening::documentSave, false},
        {"an exclusive holder: even the existence check is refused", GENERIC_READ, 0,
         Opening::existenceCheck, false},
    };
    WriteFile(PathOf("held.txt"), "data");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The hold is taken anew in each iteration and released at its end, so the cases do not
        // affect one another.
        RawHandle held(PathOf("held.txt"), c.heldAccess, c.heldShare);
        ASSERT_TRUE(held.IsOpen());
        os::FileStatus status;
        os::FileHandle file = OpenAs(c.opening, PathOf("held.txt"), status);
        EXPECT_EQ(file != os::kNoFile, c.opens);
        if (file != os::kNoFile) {
            os::Close(file, status);
        } else {
            // Every refused open here must be reported as a sharing violation, not as another
            // failure.
            EXPECT_EQ(status.error, os::FileError::sharingViolation);
        }
    }
}

// What the program's own opens let others do while they last.
TEST_F(OsFileTest, OpensKeepOthersAwayAsTheirModeSays) {
    // The reverse of the previous test: the program opens first, and another handle then asks for
    // otherAccess.
    struct Case {
        const char* what;
        Opening opening;
        DWORD otherAccess;
        bool otherOpens;
    } cases[] = {
        {"document open: others may read", Opening::documentOpen, GENERIC_READ, true},
        {"document open: others may not write", Opening::documentOpen, GENERIC_WRITE, false},
        {"existence check: others may write", Opening::existenceCheck, GENERIC_WRITE, true},
        {"save: others may not even read", Opening::documentSave, GENERIC_READ, false},
    };
    WriteFile(PathOf("mine.txt"), "data");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        os::FileStatus status;
        os::FileHandle file = OpenAs(c.opening, PathOf("mine.txt"), status);
        ASSERT_NE(file, os::kNoFile);
        // The other handle shares both read and write, so its own share mode never clashes with
        // the program's access; only the program's share mode can refuse it.
        RawHandle other(PathOf("mine.txt"), c.otherAccess, FILE_SHARE_READ | FILE_SHARE_WRITE);
        EXPECT_EQ(other.IsOpen(), c.otherOpens);
        os::Close(file, status);
    }
}

TEST_F(OsFileTest, FailedOpensSayWhy) {
    CreateDirectoryA(PathOf("folder").c_str(), nullptr);
    // A missing parent folder gives badPath, not notFound. The zero byte is built with
    // std::string(1, '\0') so that it stays inside the path, and that path, like the empty one,
    // must also give badPath.
    struct Case {
        std::string path;
        Opening opening;
        os::FileError error;
    } cases[] = {
        {PathOf("missing.txt"), Opening::existenceCheck, os::FileError::notFound},
        {PathOf("no-folder\\file.txt"), Opening::existenceCheck, os::FileError::badPath},
        {PathOf("no-folder\\file.txt"), Opening::documentSave, os::FileError::badPath},
        {PathOf("folder"), Opening::existenceCheck, os::FileError::isDirectory},
        {PathOf("folder"), Opening::documentSave, os::FileError::isDirectory},
        {PathOf("a") + std::string(1, '\0') + "b", Opening::documentOpen, os::FileError::badPath},
        {"", Opening::documentOpen, os::FileError::badPath},
        // Devices are refused before anything is read from them.
        {"NUL", Opening::existenceCheck, os::FileError::notAFile},
        {"\\\\.\\NUL", Opening::documentOpen, os::FileError::notAFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        os::FileStatus status;
        EXPECT_EQ(OpenAs(c.opening, c.path, status), os::kNoFile);
        EXPECT_EQ(status.error, c.error);
        // Each failure keeps a nonzero system error code beside the framework's kind of error.
        EXPECT_NE(status.osError, 0);
    }
}

TEST_F(OsFileTest, TempFileLiesBesideTheTargetAndIsNotShared) {
    os::FileStatus status;
    std::string first, second;
    os::FileHandle a = os::CreateTempBeside(PathOf("out.xfdf"), first, status);
    os::FileHandle b = os::CreateTempBeside(PathOf("out.xfdf"), second, status);
    ASSERT_NE(a, os::kNoFile);
    ASSERT_NE(b, os::kNoFile);
    EXPECT_NE(first, second);
    EXPECT_EQ(first.substr(0, m_folder.size()), m_folder);
    // No backslash after the folder part means the temporary file sits directly beside the target,
    // not in a subfolder.
    EXPECT_EQ(first.find('\\', m_folder.size()), std::string::npos);
    // A further open with full sharing must fail while a is open, so the temporary file is not
    // shared even for reading.
    EXPECT_FALSE(RawHandle(first, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE).IsOpen());
    os::Close(a, status);
    os::Close(b, status);
}

// Makes the file at path look last written the given minutes ago.
void WrittenMinutesAgo(const std::string& path, unsigned minutes) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time;
    time.LowPart = now.dwLowDateTime;
    time.HighPart = now.dwHighDateTime;
    // FILETIME counts 100-nanosecond units, so a minute is 60 * 10,000,000 of them; 60 minutes
    // subtract 36,000,000,000.
    time.QuadPart -= static_cast<unsigned long long>(minutes) * 60 * 10000000;
    FILETIME then;
    then.dwLowDateTime = time.LowPart;
    then.dwHighDateTime = time.HighPart;
    // FILE_WRITE_ATTRIBUTES is enough for SetFileTime. The open fails on a file that someone holds
    // with no sharing, so callers set times before taking such a hold.
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    // Only the last-write time, the third argument, changes; creation and access times stay as
    // they were.
    EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &then));
    CloseHandle(file);
}

// The next temporary file in a folder removes those that ended processes
// left there and nobody wrote to for a while. Those of running processes
// (this one), recent ones (in a shared folder, the process of that number
// may run on another machine), one still held open by its maker, and
// other files stay. A folder in the target's place is refused before
// anything is made.
TEST_F(OsFileTest, TempFilesOfEndedProcessesAreRemoved) {
    char own[32];
    // This process's own name in the same "~pf<hex id>-<n>.tmp" pattern. It is made old too, yet
    // must stay because its process is running.
    std::snprintf(own, sizeof own, "~pf%lx-1.tmp", static_cast<unsigned long>(GetCurrentProcessId()));
    // No process has these ids.
    const std::string ended = "~pf7ffffff0-1.tmp";
    // recent keeps its fresh write time and barelyRecent is set 9 minutes back; both must stay,
    // while ended, 60 minutes old, is removed. So the age limit lies above 9 minutes and at most
    // 60.
    const std::string recent = "~pf7ffffff0-2.tmp";
    const std::string barelyRecent = "~pf7ffffff0-3.tmp";
    const std::string held = "~pf7ffffff0-4.tmp";
    for (const std::string& name :
         {ended, recent, barelyRecent, held, std::string(own), std::string("~pfnotes.tmp"), std::string("a.tmp")})
        WriteFile(PathOf(name.c_str()), "x");
    // "~pfnotes.tmp" has the prefix but no process number, and "a.tmp" lacks the prefix; both are
    // made old and must still stay.
    for (const std::string& name : {ended, held, std::string(own), std::string("~pfnotes.tmp"), std::string("a.tmp")})
        WrittenMinutesAgo(PathOf(name.c_str()), 60);
    WrittenMinutesAgo(PathOf(barelyRecent.c_str()), 9);
    // Taken after the time changes, because its share mode 0 would refuse the open in
    // WrittenMinutesAgo. Holding the file with no sharing is what must keep held in place.
    const RawHandle maker(PathOf(held.c_str()), GENERIC_WRITE, 0);
    ASSERT_TRUE(maker.IsOpen());
    os::FileStatus status;
    std::string temp;
    // Making a temporary file beside out.xfdf is what starts the clean-up of the folder.
    os::FileHandle file = os::CreateTempBeside(PathOf("out.xfdf"), temp, status);
    ASSERT_NE(file, os::kNoFile);
    os::Close(file, status);
    EXPECT_EQ(GetFileAttributesA(PathOf(ended.c_str()).c_str()), INVALID_FILE_ATTRIBUTES);
    for (const std::string& kept :
         {recent, barelyRecent, held, std::string(own), std::string("~pfnotes.tmp"), std::string("a.tmp")})
        EXPECT_NE(GetFileAttributesA(PathOf(kept.c_str()).c_str()), INVALID_FILE_ATTRIBUTES) << kept;

    // A folder in the target's place; the refusal comes before any temporary file is made.
    CreateDirectoryA(PathOf("folder.xfdf").c_str(), nullptr);
    EXPECT_EQ(os::CreateTempBeside(PathOf("folder.xfdf"), temp, status), os::kNoFile);
    EXPECT_EQ(status.error, os::FileError::isDirectory);
}

TEST_F(OsFileTest, ReplacePutsTheNewFileInPlace) {
    WriteFile(PathOf("out.xfdf"), "old");
    os::FileStatus status;
    std::string temp;
    os::FileHandle file = os::CreateTempBeside(PathOf("out.xfdf"), temp, status);
    ASSERT_NE(file, os::kNoFile);
    ASSERT_TRUE(os::Write(file, "new", 3, status));
    ASSERT_TRUE(os::Close(file, status));

    EXPECT_TRUE(os::Replace(temp, PathOf("out.xfdf"), status));
    EXPECT_EQ(ReadFile(PathOf("out.xfdf")), "new");
    // The temporary name must no longer exist, so Replace moves the file rather than copying it.
    EXPECT_EQ(GetFileAttributesA(temp.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(OsFileTest, FailedReplaceLeavesBothFiles) {
    WriteFile(PathOf("new.tmp"), "new");
    CreateDirectoryA(PathOf("folder").c_str(), nullptr);
    // An existing folder, and a name with a double quote, which Windows file names cannot hold;
    // the source must keep its content after each failure.
    const std::string targets[] = {PathOf("folder"), PathOf("a\"b.xfdf")};
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        os::FileStatus status;
        EXPECT_FALSE(os::Replace(PathOf("new.tmp"), target, status));
        EXPECT_NE(status.error, os::FileError::none);
        EXPECT_EQ(ReadFile(PathOf("new.tmp")), "new");
    }
}

TEST_F(OsFileTest, RemoveDeletesOrSaysWhyNot) {
    WriteFile(PathOf("gone.txt"), "x");
    os::FileStatus status;
    EXPECT_TRUE(os::Remove(PathOf("gone.txt"), status));
    // Removing the same path a second time fails with notFound.
    EXPECT_FALSE(os::Remove(PathOf("gone.txt"), status));
    EXPECT_EQ(status.error, os::FileError::notFound);
}

TEST_F(OsFileTest, FullPathResolvesAgainstTheCurrentFolder) {
    // The current folder belongs to the whole process, so it is saved here and put back for the
    // tests that follow.
    char previous[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryA(m_folder.c_str()));
    std::string full;
    // The relative path is resolved against the current folder, and "sub\.." cancels out, leaving
    // m_folder + "data.txt".
    EXPECT_TRUE(os::FullPath("sub\\..\\data.txt", full));
    EXPECT_EQ(full, m_folder + "data.txt");
    SetCurrentDirectoryA(previous);
}

TEST_F(OsFileTest, FullPathKeepsTheLimitOf260) {
    const std::string root = "C:\\";
    // "C:\" is 3 characters: 3 + 256 = 259 qualifies and 3 + 257 = 260 is refused. The third path
    // is 3 + 252 + 5 = 260 characters as given and only "C:\b" once resolved, yet it is still
    // refused.
    struct Case {
        const char* what;
        std::string path;
        bool qualifies;
    } cases[] = {
        {"259 characters", root + std::string(256, 'a'), true},
        {"260 characters", root + std::string(257, 'a'), false},
        {"260 characters as given, fewer once resolved", root + std::string(252, 'a') + "\\..\\b",
         false},
        {"empty", "", false},
        {"a zero byte inside", std::string("C:\\a\0b", 6), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string full;
        EXPECT_EQ(os::FullPath(c.path, full), c.qualifies);
    }
}

// A file that another program holds with no sharing for an instant is
// waited for; one held for long is reported as in use.
TEST_F(OsFileTest, AFileInUseIsWaitedForAMoment) {
    const std::string path = PathOf("data.txt");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    struct Case {
        DWORD holdMs;
        bool opens;
    } cases[] = {{300, true}, {CFile::kSharingWaitMs + 1000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holdMs);
        // With share mode 0, every open of the file fails with a sharing violation while this
        // handle lasts.
        HANDLE held = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        // hold lives in this iteration's stack frame and the thread reads it, so the wait on
        // releaser below must come before hold goes out of scope.
        struct Hold {
            HANDLE file;
            DWORD ms;
        } hold{held, c.holdMs};
        // The lambda captures nothing, so it converts to the thread-start function. It sleeps for
        // the hold's length and then closes the handle, which frees the file.
        HANDLE releaser = CreateThread(
            nullptr, 0,
            [](void* argument) -> DWORD {
                auto* h = static_cast<Hold*>(argument);
                Sleep(h->ms);
                CloseHandle(h->file);
                return 0;
            },
            &hold, 0, nullptr);
        CFile opened;
        CFileException error;
        // Expected to succeed when the hold ends within CFile::kSharingWaitMs, and to fail with a
        // sharing violation otherwise.
        EXPECT_EQ(opened.OpenWhenFree(CString(path), CFile::modeRead | CFile::shareDenyWrite, &error) != FALSE,
                  c.opens);
        if (!c.opens) {
            EXPECT_EQ(error.m_cause, CFileException::sharingViolation);
        }
        // Keeps hold alive until the thread has closed the handle, and frees the file before the
        // next case opens it again.
        WaitForSingleObject(releaser, INFINITE);
        CloseHandle(releaser);
    }
}

// The ANSI reading of bytes, for names that callers wrote in the system's
// code page: none for ASCII, which reads the same in every code page.
TEST(AnsiReadingTest, ReadsBytesInTheAnsiCodePage) {
    std::string utf8;
    // Pure ASCII needs no reading, so the call returns false.
    EXPECT_FALSE(os::AnsiReading("C:\\Forms\\tax.PDF", utf8));
    ASSERT_TRUE(os::AnsiReading("C:\\formul\xe1\\x.PDF", utf8));  // "á" in code pages 1250 and 1252
    // The single byte E1 becomes the two UTF-8 bytes C3 A1.
    EXPECT_EQ(utf8, "C:\\formul\xc3\xa1\\x.PDF");
}

// Names kept in UTF-8 reach the wide calls whole and count as Windows counts
// them. Run last: the switch to UTF-8 names holds for the rest of the process.
TEST_F(OsFileTest, ZzUtf8NamesReachTheSystemWhole) {
    os::UseUtf8FileNames();
    const std::string folder = m_folder + "Formul\xc3\xa1\xc5\x99" "e";  // "Formuláře"
    const std::wstring wide = Wide(folder);
    // Exists must miss the folder before the wide call creates it and find it afterwards, so the
    // UTF-8 name and the wide name denote the same folder.
    EXPECT_FALSE(os::Exists(folder));
    ASSERT_TRUE(CreateDirectoryW(wide.c_str(), nullptr));
    EXPECT_TRUE(os::Exists(folder));
    os::FileStatus status;
    // The file name ends in "ň", UTF-8 C5 88, which the check below looks for in its wide form
    // U+0148.
    const os::FileHandle file = os::OpenForWrite(folder + "\\da\xc5\x88.PDF", os::Share::exclusive, status);
    ASSERT_NE(file, os::kNoFile);
    os::Close(file, status);
    EXPECT_NE(GetFileAttributesW((wide + L"\\da\u0148.PDF").c_str()), INVALID_FILE_ATTRIBUTES);
    // The file and folder are removed here with the wide calls, before TearDown lists the folder
    // with ANSI calls.
    DeleteFileW((wide + L"\\da\u0148.PDF").c_str());
    RemoveDirectoryW(wide.c_str());
    // 250 Czech letters are 500 bytes of UTF-8, but 253 characters with "C:\\".
    std::string czech;
    for (int i = 0; i < 250; ++i) czech += "\xc4\x8d";
    EXPECT_EQ(os::PathLength("C:\\" + czech), 253u);
    std::string full;
    EXPECT_TRUE(os::FullPath("C:\\" + czech, full));
    // Seven more letters make 260 characters, the length that the limit test refuses.
    EXPECT_FALSE(os::FullPath("C:\\" + czech + "\xc4\x8d\xc4\x8d\xc4\x8d\xc4\x8d\xc4\x8d\xc4\x8d\xc4\x8d", full));
}

}  // namespace
