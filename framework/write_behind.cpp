#include "framework/write_behind.h"

WriteBehind::WriteBehind(os::FileHandle file) : m_file(file), m_thread([this] { Run(); }) {
    try {
        m_committer = std::thread([this] { RunCommits(); });
    } catch (...) {
        Stop();  // the file then writes its pieces itself (CFile::SendPending)
        throw;
    }
}

WriteBehind::~WriteBehind() {
    Stop();
}

void WriteBehind::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) m_thread.join();
    if (m_committer.joinable()) m_committer.join();
}

os::FileStatus WriteBehind::Send(std::string& piece) {
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] {
            return m_queue.size() < kQueued || m_failure.error != os::FileError::none;
        });
        if (m_failure.error != os::FileError::none) return m_failure;
        m_queue.push_back(std::move(piece));
        piece.clear();
        if (!m_spare.empty()) {
            piece.swap(m_spare.back());  // its memory, already touched, is used again
            m_spare.pop_back();
        }
    }
    m_changed.notify_all();
    return {};
}

os::FileStatus WriteBehind::Wait() {
    std::unique_lock lock(m_mutex);
    m_finishing = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_queue.empty() && !m_committing; });
    return m_failure;
}

bool WriteBehind::WriteOne(const std::string& piece, os::FileStatus& status) {
    if (!os::Write(m_file, piece.data(), piece.size(), status)) return false;
    os::StartWriteBack(m_file, piece.size());
    return true;
}

// Writes the pieces in turn. After a failure the rest are dropped: the file
// is left as it was when the failure came.
void WriteBehind::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_queue.empty() || m_stop; });
        if (m_stop) return;
        const bool failedBefore = m_failure.error != os::FileError::none;
        const std::string& piece = m_queue.front();  // stays in place while others join
        lock.unlock();
        os::FileStatus status;
        const bool written = failedBefore || WriteOne(piece, status);
        lock.lock();
        if (!written) m_failure = status;
        if (written && !failedBefore) m_written += piece.size();
        m_queue.front().clear();
        m_spare.push_back(std::move(m_queue.front()));
        m_queue.pop_front();
        m_changed.notify_all();
    }
}

// Commits the file every kCommitStep bytes while the writing goes on. A
// failure is the writing's: the final commit would no longer see it.
void WriteBehind::RunCommits() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return CommitDue() || m_stop || m_finishing; });
        if (m_stop || m_finishing || m_failure.error != os::FileError::none) return;
        m_committed = m_written;
        m_committing = true;
        lock.unlock();
        os::FileStatus status;
        const bool committed = os::CommitEarly(m_file, status);
        lock.lock();
        m_committing = false;
        if (!committed && m_failure.error == os::FileError::none) m_failure = status;
        m_changed.notify_all();
    }
}
