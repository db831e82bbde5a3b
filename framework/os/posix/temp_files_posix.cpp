#include "framework/os/posix/temp_files_posix.h"

#include "framework/os/osfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <array>
#include <atomic>
#include <mutex>
#include <string_view>

namespace os::posix {
namespace {

// The files the signal handler removes. A slot is free, being filled, or
// holds a path; the handler reads only the last kind.
constexpr int kSlots = 8;
constexpr std::size_t kPathCapacity = 4096;
enum SlotState : int { kFree, kFilling, kHolding };
std::array<std::atomic<int>, kSlots> g_state{};
char g_paths[kSlots][kPathCapacity];

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void RemoveTempsAndStop(int signal) {
    for (int i = 0; i < kSlots; ++i) {
        if (g_state[static_cast<std::size_t>(i)].load() == kHolding) ::unlink(g_paths[i]);
    }
    // The handler was reset to the default action on entry (SA_RESETHAND);
    // the signal, raised again, ends the process once the handler returns.
    ::raise(signal);
}

void InstallHandlers() {
    for (int signal : kSignals) {
        struct sigaction old = {};
        if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
        struct sigaction handler = {};
        handler.sa_handler = RemoveTempsAndStop;
        handler.sa_flags = SA_RESETHAND;
        ::sigemptyset(&handler.sa_mask);
        ::sigaction(signal, &handler, nullptr);
    }
}


bool AllDigits(std::string_view text) {
    return !text.empty() && text.size() < 10 &&
           text.find_first_not_of("0123456789") == std::string_view::npos;
}

constexpr std::string_view kMark = ".pdfform-";
constexpr std::string_view kEnd = ".tmp";

// The process that made the temporary file name, or 0 when the name is not
// one of ours: ".NAME.pdfform-PID-N.tmp".
pid_t MakerOf(std::string_view name) {
    if (name.size() < 1 + kMark.size() + kEnd.size() || name[0] != '.' || !name.ends_with(kEnd)) return 0;
    name.remove_suffix(kEnd.size());
    const auto mark = name.rfind(kMark);
    if (mark == std::string_view::npos) return 0;
    const std::string_view numbers = name.substr(mark + kMark.size());
    const auto dash = numbers.find('-');
    if (dash == std::string_view::npos) return 0;
    const std::string_view pid = numbers.substr(0, dash);
    if (!AllDigits(pid) || !AllDigits(numbers.substr(dash + 1))) return 0;
    return static_cast<pid_t>(std::stol(std::string(pid)));
}

bool ProcessIsGone(pid_t pid) {
    return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Written to within the last kStaleTempAge, or dated in the future
// (another machine's clock, on a shared folder).
bool IsRecent(const struct stat& info) {
    const time_t now = ::time(nullptr);
    return info.st_mtime > now || now - info.st_mtime < kStaleTempAge.count();
}

// A regular file (not a link) that no process holds a lock on and, unless
// mayBeRecent, nobody has written to for a while.
bool IsAbandonedFile(int folder, const char* name, bool mayBeRecent) {
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info = {};
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const bool abandoned = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (mayBeRecent || !IsRecent(info)) &&
                           ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type == F_UNLCK;
    ::close(fd);
    return abandoned;
}

}  // namespace

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
std::string NameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TempPathFor(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    return FolderOf(target) + "/." + NameOf(target).substr(0, 100) + std::string(kMark) +
           std::to_string(::getpid()) + "-" + std::to_string(counter++) + std::string(kEnd);
}

void RemoveOnSignal(const std::string& path) {
    static std::once_flag installed;
    std::call_once(installed, InstallHandlers);
    if (path.size() >= kPathCapacity) return;
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!g_state[static_cast<std::size_t>(i)].compare_exchange_strong(expected, kFilling)) continue;
        std::memcpy(g_paths[i], path.c_str(), path.size() + 1);
        g_state[static_cast<std::size_t>(i)].store(kHolding);
        return;
    }
}

void Forget(const std::string& path) {
    for (int i = 0; i < kSlots; ++i) {
        auto& state = g_state[static_cast<std::size_t>(i)];
        int expected = kHolding;
        if (!state.compare_exchange_strong(expected, kFilling)) continue;
        state.store(path == g_paths[i] ? kFree : kHolding);
    }
}

void RemoveStaleTemps(const std::string& folder, pid_t ended) {
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return;
    const int fd = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        const pid_t maker = MakerOf(entry->d_name);
        const bool seenToEnd = ended > 0 && maker == ended;
        if (maker > 0 && ProcessIsGone(maker) && IsAbandonedFile(fd, entry->d_name, seenToEnd))
            ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(listing);
}

}  // namespace os::posix
