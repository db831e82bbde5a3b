// WriteBehind: hands a file's bytes to the system on a thread of its own,
// so that the program makes the next bytes while the system copies the last
// ones, and starts the disk's write-back of each piece, so that the final
// commit of a large file has little left to wait for. Up to kQueued pieces
// wait their turn, so that a moment in which the disk holds the thread back
// does not hold the program back too; pieces reach the file in the order
// they were sent. Every kCommitStep bytes, a third thread commits what has
// been written so far (os::CommitEarly): the disk's own cache is then
// emptied while the program still works, not all in the final commit.
#pragma once

#include "framework/os/osfile.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class WriteBehind {
public:
    static constexpr std::size_t kQueued = 4;
    static constexpr std::uint64_t kCommitStep = std::uint64_t{32} << 20;

    explicit WriteBehind(os::FileHandle file);
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;
    ~WriteBehind();  // waits for the piece being written; drops the rest, reports nothing

    // Waits while kQueued pieces are on their way; then takes piece over for
    // writing and leaves piece empty, with the memory of a piece that went
    // out when there is one. Gives the failure of an earlier piece (error
    // none when there was none); piece is then left as it was, and no piece
    // after the failed one is written.
    os::FileStatus Send(std::string& piece);
    // Waits until nothing is on its way and no early commit runs; none
    // starts after it (the final commit is the caller's). Gives the first
    // failure.
    os::FileStatus Wait();

private:
    void Stop();
    void Run();
    void RunCommits();
    bool WriteOne(const std::string& piece, os::FileStatus& status);
    bool CommitDue() const { return m_written - m_committed >= kCommitStep; }

    os::FileHandle m_file;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::string> m_queue;  // the front one is being written
    std::vector<std::string> m_spare;  // pieces written, their memory kept
    bool m_stop = false;
    bool m_finishing = false;   // Wait was called: no more early commits
    bool m_committing = false;  // an early commit runs
    os::FileStatus m_failure;
    std::uint64_t m_written = 0;    // bytes in the file
    std::uint64_t m_committed = 0;  // of them, committed early (or being so)
    std::thread m_thread;  // last: start when everything else is ready
    std::thread m_committer;
};
