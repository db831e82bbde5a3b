// Running a program of our own as a child process with limits on its time
// and memory, so that whatever goes wrong inside it (a crash, a hang,
// runaway memory) ends there. One implementation per platform.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace pdfform {

struct ChildLimits {
    std::chrono::milliseconds time{60000};              // wall-clock time
    std::uint64_t memoryBytes = std::uint64_t{4} << 30;  // address space
    bool captureErrors = false;  // collect standard error instead of passing it on
};

struct ChildOutcome {
    enum class End {
        exited,      // code is the exit status
        signalled,   // code is the signal that ended it
        timedOut,    // it ran longer than the limit and was killed
        notStarted,  // it could not be started (code: the system's error)
    };
    End end = End::notStarted;
    int code = 0;
    std::string output;  // what it wrote on standard output
    std::string errors;  // what it wrote on standard error, when captured
    long processId = 0;  // the system's number of the child, once it was started
};

// Runs the program argv[0] with the arguments argv, input on its standard
// input, and waits for it within limits.time. Its standard output is
// collected, and its standard error too when limits.captureErrors (else it
// goes where this process's goes). It gets no core dump, and it is stopped
// when this process ends (on Windows: killed with it).
ChildOutcome RunChild(const std::vector<std::string>& argv, const std::string& input,
                      const ChildLimits& limits);

// The path of this program's own executable, to run it again.
std::string OwnExecutable();

// What ended the child, in a few English words: "it crashed (signal 11)",
// "it ran longer than 60 s", "it ran out of memory", "it could not be
// started: ...", "it ended with status N".
std::string DescribeEnd(const ChildOutcome& outcome, const ChildLimits& limits);

}  // namespace pdfform
