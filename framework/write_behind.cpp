#include "framework/write_behind.h"

WriteBehind::WriteBehind(os::FileHandle file) : m_file(file), m_thread([this] { Run(); }) {}

WriteBehind::~WriteBehind() {
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_busy; });
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

os::FileStatus WriteBehind::Send(std::string& piece) {
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_busy; });
        if (m_failure.error != os::FileError::none) return m_failure;
        m_piece.swap(piece);
        piece.clear();  // keeps the memory of the piece that went out
        m_busy = true;
    }
    m_changed.notify_all();
    return {};
}

os::FileStatus WriteBehind::Wait() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_busy; });
    return m_failure;
}

void WriteBehind::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_busy || m_stop; });
        if (!m_busy) return;
        lock.unlock();
        os::FileStatus status;
        const bool written = os::Write(m_file, m_piece.data(), m_piece.size(), status);
        if (written) os::StartWriteBack(m_file, m_piece.size());
        lock.lock();
        if (!written && m_failure.error == os::FileError::none) m_failure = status;
        m_busy = false;
        m_changed.notify_all();
    }
}
