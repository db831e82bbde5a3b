// Child processes on POSIX systems: fork, limits with setrlimit, exec, and
// a wall-clock deadline kept by the parent.
#include "framework/os/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include <array>
#include <thread>

namespace pdfform {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

// The exit status of a child that could not run the program.
constexpr int kExecFailed = 127;

using Clock = std::chrono::steady_clock;

// A socket or pipe end, closed on every path out.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void Reset(int fd) {
        Close();
        fd_ = fd;
    }
    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// Both ends of a stream socket: the child's end is stdin or stdout there;
// writes to a child that is gone give an error here, never SIGPIPE.
bool MakeChannel(Fd& ours, Fd& theirs) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return false;
    ours.Reset(ends[0]);
    theirs.Reset(ends[1]);
    return ::fcntl(ours.get(), F_SETFL, O_NONBLOCK) == 0;
}

void SetLimit(int resource, rlim_t value) {
    struct rlimit limit = {value, value};
    ::setrlimit(resource, &limit);
}

// In the child, between fork and exec: only calls that are safe there. The
// child is stopped with SIGTERM (which lets it remove its temporary files)
// when its parent ends, also when the parent ended before this ran.
[[noreturn]] void BecomeChild(char* const* argv, int in, int out, int err, const ChildLimits& limits,
                              pid_t parent) {
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent) ::_exit(kExecFailed);
    if (::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || (err >= 0 && ::dup2(err, 2) < 0)) ::_exit(kExecFailed);
    ::close_range(3, ~0U, 0);
    SetLimit(RLIMIT_CORE, 0);
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limits.time).count() + 1;
    SetLimit(RLIMIT_CPU, static_cast<rlim_t>(seconds));
    // AddressSanitizer reserves far more address space than any limit.
    if (!kAddressSanitizer) SetLimit(RLIMIT_AS, static_cast<rlim_t>(limits.memoryBytes));
    // The program started gets the dispositions a program starts with.
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGXFSZ, SIG_DFL);
    ::execv(argv[0], argv);
    ::_exit(kExecFailed);
}

// Feeds input to the child and collects its output until both are done or
// the deadline passes. False when the deadline passed.
bool Exchange(const Fd& toChild, const Fd& fromChild, const Fd& errorsFromChild, const std::string& input,
              ChildOutcome& outcome, Clock::time_point deadline) {
    std::size_t sent = 0;
    bool sending = !input.empty();
    bool reading = true;
    bool readingErrors = errorsFromChild.get() >= 0;
    if (!sending) ::shutdown(toChild.get(), SHUT_WR);
    char buffer[65536];
    while (sending || reading || readingErrors) {
        std::array<pollfd, 3> watch = {pollfd{sending ? toChild.get() : -1, POLLOUT, 0},
                                       pollfd{reading ? fromChild.get() : -1, POLLIN, 0},
                                       pollfd{readingErrors ? errorsFromChild.get() : -1, POLLIN, 0}};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        if (::poll(watch.data(), watch.size(), static_cast<int>(left.count())) < 0 && errno != EINTR) return false;
        if (sending && watch[0].revents != 0) {
            const ssize_t done = ::send(toChild.get(), input.data() + sent, input.size() - sent, MSG_NOSIGNAL);
            if (done > 0) sent += static_cast<std::size_t>(done);
            if (done < 0 && errno != EAGAIN && errno != EINTR) sending = false;  // it stopped reading
            if (sent == input.size()) sending = false;
            if (!sending) ::shutdown(toChild.get(), SHUT_WR);
        }
        for (int i : {1, 2}) {
            bool& open = i == 1 ? reading : readingErrors;
            if (!open || watch[static_cast<std::size_t>(i)].revents == 0) continue;
            const ssize_t got = ::read(watch[static_cast<std::size_t>(i)].fd, buffer, sizeof buffer);
            if (got > 0)
                (i == 1 ? outcome.output : outcome.errors).append(buffer, static_cast<std::size_t>(got));
            else if (got == 0 || (errno != EAGAIN && errno != EINTR))
                open = false;
        }
    }
    return true;
}

// Waits for the child to end until the deadline; false when it did not.
bool Reap(pid_t child, ChildOutcome& outcome, Clock::time_point deadline) {
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child) {
            const bool signalled = WIFSIGNALED(status);
            outcome.end = signalled ? ChildOutcome::End::signalled : ChildOutcome::End::exited;
            outcome.code = signalled ? WTERMSIG(status) : WEXITSTATUS(status);
            return true;
        }
        if (ended < 0 && errno != EINTR) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

ChildOutcome RunChild(const std::vector<std::string>& argv, const std::string& input,
                      const ChildLimits& limits) {
    ChildOutcome outcome;
    Fd toChild, childIn, fromChild, childOut, errorsFromChild, childErr;
    if (!MakeChannel(toChild, childIn) || !MakeChannel(fromChild, childOut) ||
        (limits.captureErrors && !MakeChannel(errorsFromChild, childErr))) {
        outcome.code = errno;
        return outcome;
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const auto deadline = Clock::now() + limits.time;
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        outcome.code = errno;
        return outcome;
    }
    if (child == 0) BecomeChild(args.data(), childIn.get(), childOut.get(), childErr.get(), limits, parent);
    outcome.processId = child;
    childIn.Close();
    childOut.Close();
    childErr.Close();
    const bool inTime = Exchange(toChild, fromChild, errorsFromChild, input, outcome, deadline);
    if (!inTime || !Reap(child, outcome, deadline)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        outcome.end = ChildOutcome::End::timedOut;
        outcome.code = 0;
    }
    return outcome;
}

std::string OwnExecutable() {
    std::array<char, 4096> path{};
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    return length > 0 ? std::string(path.data(), static_cast<std::size_t>(length)) : std::string("/proc/self/exe");
}

std::string DescribeEnd(const ChildOutcome& outcome, const ChildLimits& limits) {
    switch (outcome.end) {
        case ChildOutcome::End::signalled:
            if (outcome.code == SIGXCPU) break;
            return "it crashed (signal " + std::to_string(outcome.code) + ", " + ::strsignal(outcome.code) + ")";
        case ChildOutcome::End::notStarted:
            return std::string("it could not be started: ") + std::strerror(outcome.code);
        case ChildOutcome::End::exited:
            if (outcome.code == kExecFailed) return "it could not be started";
            return "it ended with status " + std::to_string(outcome.code);
        case ChildOutcome::End::timedOut: break;
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limits.time).count();
    return "it ran longer than " + std::to_string(seconds) + " s";
}

}  // namespace pdfform
