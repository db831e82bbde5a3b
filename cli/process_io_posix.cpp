/*
 * Linux form of the process interface: argv passes through, error lines go to stderr as they are,
 * and private paths sit in new mkdtemp folders that a signal removes.
 */
#include "cli/process_io.h"

#include "framework/os/posix/temp_files_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

bool g_inputClosed = false;

}  // namespace

std::vector<std::string> PrepareProcess(int argc, char** argv) {
    // F_GETFD fails with EBADF only when descriptor 0 is not open; this runs before any open, so
    // /dev/null then takes descriptor 0.
    g_inputClosed = ::fcntl(STDIN_FILENO, F_GETFD) == -1 && errno == EBADF;
    // The first file opened would otherwise become standard input.
    if (g_inputClosed) ::open("/dev/null", O_RDONLY | O_NOCTTY);
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool StandardInputIsClosed() {
    return g_inputClosed;
}

void PrintErrorLine(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
}

std::string PrivateFilePath(const std::string& name) {
    const char* const tmpdir = std::getenv("TMPDIR");
    // TMPDIR counts only when it is an absolute path.
    std::string folder = tmpdir != nullptr && tmpdir[0] == '/' ? tmpdir : "/tmp";
    folder += "/pdfform-XXXXXX";
    // mkdtemp makes the folder with mode 0700.
    if (::mkdtemp(folder.data()) == nullptr) return {};
    const std::string path = folder + "/" + name;
    os::posix::RemoveOnSignal(path);
    return path;
}
