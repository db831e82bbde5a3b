// CFile: an open file, read or written in bytes; CMemFile: the same over
// a block of memory.
#pragma once

#include "framework/cstring.h"
#include "framework/exceptions.h"
#include "framework/types.h"

#include <cstdint>
#include <memory>
#include <string>

class WriteBehind;

class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareExclusive = 0x0010,  // nobody else may open the file
        shareDenyWrite = 0x0020,  // others may read, not write
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,  // others may read and write
        modeCreate = 0x1000,     // create, or empty an existing file
    };

    CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    virtual ~CFile();  // closes the file, reporting nothing

    // Opens path (qualified first, see FullPath) with the given flags.
    // Returns FALSE on failure and fills *error when it is given.
    BOOL Open(const CString& path, unsigned flags, CFileException* error = nullptr);
    // Open, but a file that another program holds in a way that keeps this
    // open out (a sharing violation) is tried again, with growing pauses,
    // for up to about kSharingWaitMs before the failure is given: a program
    // that has just written the file may still hold it for an instant (a
    // child process of the writer that inherited its handle, say).
    BOOL OpenWhenFree(const CString& path, unsigned flags, CFileException* error = nullptr);
    static constexpr int kSharingWaitMs = 2000;

    // Creates a new file in target's folder, under a name that no other file
    // has, open for writing and shared with nobody. It gets the access of
    // the file at target (its permissions, and its owner where the process
    // may), or with ownAccess the usual access of a new file (for a file of
    // the program's own, whatever another user left at target). GetFilePath()
    // gives its path. Returns FALSE on failure and fills *error (naming
    // target).
    BOOL CreateBeside(const CString& target, CFileException* error = nullptr, bool ownAccess = false);

    // Reads up to count bytes; returns how many were read, 0 at the end.
    // Throws CFileException on a read error.
    virtual unsigned Read(void* buffer, unsigned count);
    // Writes all count bytes or throws CFileException. The bytes are
    // gathered into pieces of 1 MB; full pieces go to the system on a
    // thread of its own (a few may wait their turn there) while the next
    // one is gathered, and the rest goes out by Flush or Close; a large
    // file is also committed every few tens of MB on the way (WriteBehind),
    // which leaves Flush's commit little to do. A piece
    // (or an early commit) that fails makes the next Write, Flush or Close
    // throw, and nothing after it is written. Abort drops what has not gone out.
    virtual void Write(const void* buffer, unsigned count);
    // Makes what was written durable on the disk. Throws CFileException.
    virtual void Flush();
    // Closes the file; throws CFileException when the close fails.
    virtual void Close();
    // Closes the file and reports nothing.
    virtual void Abort();
    virtual std::uint64_t GetLength() const;
    bool IsOpen() const;

    // The path as qualified by Open.
    const CString& GetFilePath() const { return m_strFileName; }

    // Deletes the file. Throws CFileException when it cannot, and for a
    // path that is empty or holds a zero byte (badPath).
    static void Remove(const CString& path);

    // Puts the file source in target's place, replacing target when it
    // exists, and commits the change of the folder to the disk. Throws
    // CFileException naming target when source cannot take its place. Once
    // it has, the replace has happened: a failed commit of the folder only
    // makes it return false, with the failure (naming target) in
    // *notCommitted when that is given.
    static bool Replace(const CString& source, const CString& target, CFileException* notCommitted = nullptr);

    // The fully qualified form of path (a relative path is resolved against
    // the current directory). Throws CFileException: badPath when the path
    // cannot be qualified (it is empty or holds a zero byte), pathTooLong
    // when it or its qualified form is longer than the system's limit
    // (os::LongestPath: 259 bytes on Windows, 4095 on Linux).
    static CString FullPath(const CString& path);

protected:
    CString m_strFileName;

private:
    [[noreturn]] void ThrowLast(int cause, long osError) const;
    void WriteOut();
    void SendPending();
    bool StartWriteBehind();
    void WaitForSent();

    static constexpr std::size_t kWriteGathering = 1024 * 1024;
    std::intptr_t m_handle = -1;
    std::string m_pending;  // written, not yet handed to the system
    std::unique_ptr<WriteBehind> m_behind;  // from the first full piece on
};

// A file in memory: reads come from the given bytes, writes go to Data().
class CMemFile : public CFile {
public:
    CMemFile() = default;
    explicit CMemFile(std::string bytes) : m_data(std::move(bytes)) {}

    unsigned Read(void* buffer, unsigned count) override;
    void Write(const void* buffer, unsigned count) override;
    void Flush() override {}
    void Close() override {}
    void Abort() override {}
    std::uint64_t GetLength() const override { return m_data.size(); }

    const std::string& Data() const { return m_data; }

private:
    std::string m_data;
    std::size_t m_readPos = 0;
};
