// WriteBehind: hands a file's bytes to the system on a thread of its own,
// so that the program makes the next bytes while the system copies the last
// ones, and starts the disk's write-back of each piece, so that the final
// commit of a large file has little left to wait for. Up to kQueued pieces
// wait their turn, so that a moment in which the disk holds the thread back
// does not hold the program back too; pieces reach the file in the order
// they were sent.
#pragma once

#include "framework/os/osfile.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class WriteBehind {
public:
    static constexpr std::size_t kQueued = 4;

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
    // Waits until nothing is on its way. Gives the first failure.
    os::FileStatus Wait();

private:
    void Run();
    bool WriteOne(const std::string& piece, os::FileStatus& status);

    os::FileHandle m_file;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::string> m_queue;  // the front one is being written
    std::vector<std::string> m_spare;  // pieces written, their memory kept
    bool m_stop = false;
    os::FileStatus m_failure;
    std::thread m_thread;  // last: starts when everything else is ready
};
