/*
 * Gives the fault tests their shared tools: the framework's failure text, an open-then-save
 * conversion whose messages are collected, a tmpfs held for an object's lifetime, and forked
 * children. OtherProcess and RunUnprivileged each hear from their child through a pipe, and learn
 * that it has ended when a read returns end-of-file.
 */
#include "fault_support.h"

#include "convert/xmldoc.h"
#include "framework/exceptions.h"
#include "framework/user_feedback.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>

namespace faults {

std::string FailureMessage(bool saving, const std::string& path, int cause) {
    return std::string(saving ? "Cannot save the file \"" : "Cannot open the file \"") + path +
           "\": " + CFileException::DescribeCause(cause).Str() + ".";
}

Conversion Convert(const std::string& dataFile, const std::string& xfdfPath) {
    // The log is made before the document, so it collects the messages of both the open and the
    // save.
    MessageLog log;
    Conversion result;
    CXmlDoc doc;
    doc.SetPathName(CString(dataFile), FALSE);
    result.opened = doc.OpenDataFile() != FALSE;
    doc.SetPathName(CString(xfdfPath), FALSE);
    doc.SaveXfdf();
    result.messages = log.messages();
    return result;
}

TmpfsMount::TmpfsMount(const std::string& where, const std::string& options)
    : m_where(where), m_options(options) {
    fs::create_directories(where);
    if (::mount("pdfform-faults", where.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) ==
        0) {
        m_mounted = true;
        return;
    }
    // On failure m_mounted stays false, so the destructor unmounts nothing and MakeReadOnly
    // returns false.
    m_problem = "cannot mount a tmpfs here (" + std::string(std::strerror(errno)) +
                "); it needs root with CAP_SYS_ADMIN";
}

TmpfsMount::~TmpfsMount() {
    if (m_mounted) ::umount2(m_where.c_str(), MNT_DETACH);
}

bool TmpfsMount::MakeReadOnly() {
    return m_mounted &&
           ::mount(nullptr, m_where.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV,
                   m_options.c_str()) == 0;
}

OtherProcess::OtherProcess(const std::function<bool()>& setup) {
    int down[2];
    int up[2];
    if (::pipe(down) != 0 || ::pipe(up) != 0) throw std::runtime_error("pipe failed");
    m_pid = ::fork();
    if (m_pid == 0) {
        ::close(down[1]);
        ::close(up[0]);
        const char answer = setup() ? 'y' : 'n';
        if (::write(up[1], &answer, 1) != 1) ::_exit(2);
        char stop;
        // The child blocks here until the parent closes m_toChild and read returns end-of-file;
        // _exit then skips the exit handlers inherited from the parent.
        while (::read(down[0], &stop, 1) > 0) {
        }
        ::_exit(0);
    }
    ::close(down[0]);
    ::close(up[1]);
    m_toChild = down[1];
    m_fromChild = up[0];
}

OtherProcess::~OtherProcess() {
    ::close(m_toChild);  // the child's read ends, and so does the child
    ::close(m_fromChild);
    int status = 0;
    if (m_pid > 0) ::waitpid(m_pid, &status, 0);
}

bool OtherProcess::ready() {
    char answer = 0;
    // This blocks until the child answers. If the child ends without writing, read gets
    // end-of-file and this returns false.
    return m_pid > 0 && ::read(m_fromChild, &answer, 1) == 1 && answer == 'y';
}

std::string RunUnprivileged(const std::function<std::string()>& work) {
    if (::geteuid() != 0) return work();
    int up[2];
    if (::pipe(up) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(up[0]);
        constexpr uid_t kNobody = 65534;
        // Groups and the group id are dropped before the user id, because setgid would be refused
        // once the uid is no longer root.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(3);
        const std::string answer = work();
        const bool sent =
            ::write(up[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
        ::_exit(sent ? 0 : 2);
    }
    ::close(up[1]);
    std::string answer;
    char buffer[4096];
    // The whole answer is read before waitpid, so a child whose answer overfills the pipe is not
    // left blocked in write while the parent waits.
    for (ssize_t got; (got = ::read(up[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(got));
    ::close(up[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the unprivileged child failed");
    return answer;
}

}  // namespace faults
