/*
 * Wraps the os file layer as CFile, turning each os::FileStatus failure into a CFileException that
 * names the qualified path or, for creating and replacing, the target. Writes gather in m_pending
 * and go in pieces of kWriteGathering bytes to a WriteBehind thread started on the first full
 * piece. WriteOut waits for that thread before writing the rest itself, so bytes reach the file in
 * the order written. Flush and Close go through WriteOut, and Abort drops the thread and pending
 * bytes unreported. CMemFile replaces reads and writes with a string in memory.
 */
#include "framework/cfile.h"

#include "framework/write_behind.h"
#include "framework/os/osfile.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>

namespace {

// Both isDirectory and notAFile give notAFile; generic, and any value not listed, falls through to
// genericException.
int CauseOf(os::FileError error) {
    switch (error) {
        case os::FileError::none: return CFileException::none;
        case os::FileError::notFound: return CFileException::fileNotFound;
        case os::FileError::badPath: return CFileException::badPath;
        case os::FileError::pathTooLong: return CFileException::pathTooLong;
        case os::FileError::tooManyOpen: return CFileException::tooManyOpenFiles;
        case os::FileError::accessDenied: return CFileException::accessDenied;
        case os::FileError::isDirectory:
        case os::FileError::notAFile: return CFileException::notAFile;
        case os::FileError::sharingViolation: return CFileException::sharingViolation;
        case os::FileError::diskFull: return CFileException::diskFull;
        case os::FileError::tooLarge: return CFileException::fileTooLarge;
        case os::FileError::hardIO: return CFileException::hardIO;
        case os::FileError::generic: break;
    }
    return CFileException::genericException;
}

CFileException ExceptionFor(const os::FileStatus& status, const CString& path) {
    return CFileException(CauseOf(status.error), status.osError, path);
}

os::Share ShareOf(unsigned flags) {
    // Keeps only the share bits of flags: shareExclusive, shareDenyRead and flags with no share
    // mode all open the file exclusively.
    switch (flags & 0x70u) {
        case CFile::shareDenyNone: return os::Share::denyNone;
        case CFile::shareDenyWrite: return os::Share::denyWrite;
        default: return os::Share::exclusive;
    }
}

}  // namespace

CFile::CFile() = default;

CFile::~CFile() {
    Abort();
}

bool CFile::IsOpen() const {
    return m_handle != os::kNoFile;
}

CString CFile::FullPath(const CString& path) {
    std::string full;
    // Checked in this order: empty gives badPath, then a zero byte gives nameHoldsZeroByte, before
    // the system is asked to qualify.
    if (path.IsEmpty()) throw CFileException(CFileException::badPath, 0, path);
    if (os::HoldsZeroByte(path.View()))
        throw CFileException(CFileException::nameHoldsZeroByte, 0, path);
    if (!os::FullPath(path.Str(), full)) {
        // When qualifying fails, the cause is pathTooLong only if the unqualified path already
        // exceeds the limit, otherwise badPath.
        const bool tooLong = os::PathLength(path.Str()) > os::LongestPath();
        throw CFileException(tooLong ? CFileException::pathTooLong : CFileException::badPath, 0, path);
    }
    // A short relative path can still exceed the limit once the current directory is put in front
    // of it.
    if (os::PathLength(full) > os::LongestPath()) throw CFileException(CFileException::pathTooLong, 0, path);
    return CString(full);
}

BOOL CFile::Open(const CString& path, unsigned flags, CFileException* error) {
    // Any file already open is closed and its unsent bytes dropped, unreported, before the new
    // path is tried.
    Abort();
    try {
        m_strFileName = FullPath(path);
    } catch (const CFileException& e) {
        if (error) *error = e;
        return FALSE;
    }
    os::FileStatus status;
    const bool writing = (flags & (modeWrite | modeReadWrite)) != 0;
    m_handle = writing ? os::OpenForWrite(m_strFileName.Str(), ShareOf(flags), status)
                       : os::OpenForRead(m_strFileName.Str(), ShareOf(flags), status);
    if (m_handle != os::kNoFile) return TRUE;
    // m_strFileName keeps the qualified path even when the open fails, so the error names it.
    if (error) *error = ExceptionFor(status, m_strFileName);
    return FALSE;
}

BOOL CFile::OpenWhenFree(const CString& path, unsigned flags, CFileException* error) {
    CFileException failure;
    int waited = 0;
    // Pauses double from 10 ms and the last is cut to what is left of kSharingWaitMs:
    // 10+20+40+80+160+320+640 is 1270 ms, then 730 makes 2000, so a file that stays held is tried
    // nine times before its sharing violation is given.
    for (int pause = 10;; pause *= 2) {
        if (Open(path, flags, &failure)) return TRUE;
        // Any failure other than a sharing violation ends the retries at once.
        if (failure.m_cause != CFileException::sharingViolation || waited >= kSharingWaitMs) break;
        pause = std::min(pause, kSharingWaitMs - waited);
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        waited += pause;
    }
    if (error) *error = failure;
    return FALSE;
}

BOOL CFile::CreateBeside(const CString& target, CFileException* error, bool ownAccess) {
    Abort();
    if (os::NameHoldsControlByte(target.View())) {
        if (error) *error = CFileException(CFileException::nameHoldsControlByte, 0, target);
        return FALSE;
    }
    os::FileStatus status;
    std::string tempPath;
    m_handle = os::CreateTempBeside(target.Str(), tempPath, status, ownAccess ? os::Access::own : os::Access::ofReplaced);
    if (m_handle != os::kNoFile) {
        // From here on errors name the created file's own path, not target.
        m_strFileName = CString(tempPath);
        return TRUE;
    }
    if (error) *error = ExceptionFor(status, target);
    return FALSE;
}

bool CFile::Replace(const CString& source, const CString& target, CFileException* notCommitted) {
    os::FileStatus status;
    os::FileStatus folderStatus;
    if (!os::Replace(source.Str(), target.Str(), status, &folderStatus)) throw ExceptionFor(status, target);
    // The folder's status is only looked at once the replace has succeeded; it alone decides
    // between true and false.
    if (folderStatus.error == os::FileError::none) return true;
    if (notCommitted) *notCommitted = ExceptionFor(folderStatus, target);
    return false;
}

void CFile::ThrowLast(int cause, long osError) const {
    throw CFileException(cause, osError, m_strFileName);
}

unsigned CFile::Read(void* buffer, unsigned count) {
    if (!IsOpen()) ThrowLast(CFileException::invalidFile, 0);
    os::FileStatus status;
    const long long got = os::Read(m_handle, buffer, count, status);
    // os::Read signals a failure with a negative count; 0 is the end of the file.
    if (got < 0) throw ExceptionFor(status, m_strFileName);
    return static_cast<unsigned>(got);
}

void CFile::Write(const void* buffer, unsigned count) {
    if (!IsOpen()) ThrowLast(CFileException::invalidFile, 0);
    m_pending.append(static_cast<const char*>(buffer), count);
    // One large Write can push m_pending well past kWriteGathering; all of it then goes as a
    // single piece.
    if (m_pending.size() >= kWriteGathering) SendPending();
}

// A full piece: to the thread that writes behind, started for the first one.
void CFile::SendPending() {
    if (!m_behind && !StartWriteBehind()) {
        WriteOut();
        return;
    }
    const os::FileStatus failure = m_behind->Send(m_pending);
    if (failure.error == os::FileError::none) return;
    // The gathered bytes are dropped on a failed send, so they are not sent again.
    m_pending.clear();
    throw ExceptionFor(failure, m_strFileName);
}

bool CFile::StartWriteBehind() {
    try {
        m_behind = std::make_unique<WriteBehind>(m_handle);
        return true;
    } catch (const std::system_error&) {
        return false;  // no thread to be had: the piece is written here
    }
}

// Waits for the pieces on their way; throws when one of them failed.
void CFile::WaitForSent() {
    if (!m_behind) return;
    const os::FileStatus failure = m_behind->Wait();
    // The thread is dropped before its result is looked at, so a failure is thrown once and the
    // next full piece starts a new thread.
    m_behind.reset();
    if (failure.error == os::FileError::none) return;
    m_pending.clear();
    throw ExceptionFor(failure, m_strFileName);
}

// Everything written so far, out to the system before this returns.
void CFile::WriteOut() {
    // Waiting first puts every piece handed to the thread into the file before the remainder goes
    // out.
    WaitForSent();
    if (m_pending.empty()) return;
    os::FileStatus status;
    const bool written = os::Write(m_handle, m_pending.data(), m_pending.size(), status);
    m_pending.clear();  // what failed to go out is not written again
    if (!written) throw ExceptionFor(status, m_strFileName);
}

void CFile::Flush() {
    if (!IsOpen()) return;
    WriteOut();
    os::FileStatus status;
    // The commit comes only after every byte has gone out, so it covers all that was written.
    if (!os::Commit(m_handle, status)) throw ExceptionFor(status, m_strFileName);
}

void CFile::Close() {
    if (!IsOpen()) return;
    try {
        WriteOut();
    } catch (const CFileException&) {
        // A failed final write still closes the handle, unreported, before the failure is
        // rethrown.
        Abort();
        throw;
    }
    os::FileStatus status;
    const bool closed = os::Close(m_handle, status);
    // The handle counts as closed even when the close fails, so a second Close does nothing.
    m_handle = os::kNoFile;
    if (!closed) throw ExceptionFor(status, m_strFileName);
}

void CFile::Abort() {
    m_behind.reset();  // lets the piece on its way finish
    m_pending.clear();
    // The thread is let go before the handle it writes to is closed.
    if (!IsOpen()) return;
    os::FileStatus ignored;
    os::Close(m_handle, ignored);
    m_handle = os::kNoFile;
}

std::uint64_t CFile::GetLength() const {
    std::uint64_t size = 0;
    os::FileStatus status;
    if (!IsOpen() || !os::Size(m_handle, size, status)) throw ExceptionFor(status, m_strFileName);
    return size;
}

void CFile::Remove(const CString& path) {
    os::FileStatus status;
    // Here a zero byte gives badPath, unlike FullPath's nameHoldsZeroByte, and the path is not
    // qualified.
    if (path.IsEmpty() || os::HoldsZeroByte(path.View()))
        throw CFileException(CFileException::badPath, 0, path);
    if (!os::Remove(path.Str(), status)) throw ExceptionFor(status, path);
}

unsigned CMemFile::Read(void* buffer, unsigned count) {
    // m_readPos never passes the end, so the subtraction cannot wrap: with 10 bytes, position 8
    // and count 5, two bytes are read and the next read gives 0.
    const std::size_t n = std::min<std::size_t>(count, m_data.size() - m_readPos);
    if (n > 0) std::memcpy(buffer, m_data.data() + m_readPos, n);
    m_readPos += n;
    return static_cast<unsigned>(n);
}

void CMemFile::Write(const void* buffer, unsigned count) {
    // Writes go straight to m_data, with no gathering, and do not move m_readPos.
    m_data.append(static_cast<const char*>(buffer), count);
}
