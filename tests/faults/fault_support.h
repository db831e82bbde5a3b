// Helpers of the bad-input and fault tests: temporary folders, whole files,
// the conversion as the programs run it, a collector of failure messages,
// a small tmpfs of the test's own and work done in another process.
#pragma once

#include "framework/cstring.h"
#include "tests/support/message_log.h"
#include "tests/support/test_files.h"

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace faults {

namespace fs = std::filesystem;
using testsupport::MessageLog;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

// The framework's message for a failure to open (saving false) or to save
// the file at path, for the given CFileException cause.
std::string FailureMessage(bool saving, const std::string& path, int cause);

// What converting a data file gave: the messages, and whether the open
// and the save each succeeded.
struct Conversion {
    bool opened = false;
    std::vector<std::string> messages;
};

// Opens dataFile and saves the XFDF at xfdfPath, the way the programs do
// (SetPathName, OpenDataFile, SetPathName, SaveXfdf).
Conversion Convert(const std::string& dataFile, const std::string& xfdfPath);

// A tmpfs mounted on a folder for the lifetime of the object, where the
// process may mount one. options as for mount(8), e.g. "size=64k".
class TmpfsMount {
public:
    TmpfsMount(const std::string& where, const std::string& options);
    ~TmpfsMount();
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool mounted() const { return m_mounted; }
    // Why the mount failed, for the message of a skipped test.
    const std::string& problem() const { return m_problem; }
    // Makes the file system read-only. Returns false on failure.
    bool MakeReadOnly();

private:
    std::string m_where;
    std::string m_options;
    bool m_mounted = false;
    std::string m_problem;
};

// Another process, running work until it is stopped. ready() waits until
// the work has signalled (by returning from setup) that it is in place.
class OtherProcess {
public:
    // setup runs in the child; the child then waits to be stopped.
    explicit OtherProcess(const std::function<bool()>& setup);
    ~OtherProcess();  // stops the child and waits for it
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;
    // True once the child's setup has succeeded.
    bool ready();

private:
    pid_t m_pid = -1;
    int m_toChild = -1;
    int m_fromChild = -1;
};

// Runs work in a child process as the user "nobody" when this process is
// root (so that file permissions apply), or in this process otherwise, and
// returns what work returned. The child's answer travels through a pipe.
std::string RunUnprivileged(const std::function<std::string()>& work);

}  // namespace faults
