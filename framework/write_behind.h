// WriteBehind: hands a file's bytes to the system on a thread of its own,
// so that the program makes the next bytes while the system copies the last
// ones, and starts the disk's write-back of each piece, so that the final
// commit of a large file has little left to wait for. One piece is on its
// way at a time, and pieces reach the file in the order they were sent.
#pragma once

#include "framework/os/osfile.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class WriteBehind {
public:
    explicit WriteBehind(os::FileHandle file);
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;
    ~WriteBehind();  // waits for the piece on its way; reports nothing

    // Waits for the piece before; when that one went out, takes piece over
    // for writing and leaves piece empty. Gives the failure of an earlier
    // piece (error none when there was none); piece is then left as it was.
    os::FileStatus Send(std::string& piece);
    // Waits until nothing is on its way. Gives the first failure.
    os::FileStatus Wait();

private:
    void Run();

    os::FileHandle m_file;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_piece;  // on its way while m_busy
    bool m_busy = false;
    bool m_stop = false;
    os::FileStatus m_failure;
    std::thread m_thread;  // last: starts when everything else is ready
};
