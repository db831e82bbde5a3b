// Child processes on Windows: CreateProcessW in a job object that limits
// the memory of the process and ends it with the job, pipes for its
// standard input and output, and a wall-clock deadline kept by the parent.
#include "framework/os/child_process.h"

#include "framework/os/win32/handles.h"
#include "framework/os/win32/system_text.h"
#include "framework/os/win32/wide_text.h"
#include "framework/os/win32/windows_headers.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace pdfform {

namespace {

using Handle = os::win32::UniqueHandle;
using os::win32::Utf8FromWide;
using os::win32::WideFromUtf8;

// One argument as CommandLineToArgvW and the C runtime read it back:
// quoted, with the backslashes before a quote doubled.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

std::wstring CommandLine(const std::vector<std::string>& argv) {
    std::wstring line;
    for (const std::string& argument : argv) {
        if (!line.empty()) line += L' ';
        AppendQuoted(line, WideFromUtf8(argument));
    }
    return line;
}

// A pipe whose one end the child inherits; ours is not inherited.
bool MakePipe(Handle& read, Handle& write, bool childReads) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    if (!::CreatePipe(read.Put(), write.Put(), &inherit, 0)) return false;
    return ::SetHandleInformation(childReads ? write.Get() : read.Get(), HANDLE_FLAG_INHERIT, 0) != 0;
}

// What a thread moves through a pipe while the parent waits for the child.
struct Transfer {
    HANDLE pipe;
    std::string bytes;  // to write, or what was read
};

DWORD WINAPI WriteAll(void* argument) {
    auto* transfer = static_cast<Transfer*>(argument);
    std::size_t at = 0;
    while (at < transfer->bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(transfer->bytes.size() - at, 1 << 20));
        DWORD written = 0;
        if (!::WriteFile(transfer->pipe, transfer->bytes.data() + at, chunk, &written, nullptr)) break;
        at += written;
    }
    ::CloseHandle(transfer->pipe);  // the child sees the end of its input
    return 0;
}

DWORD WINAPI ReadAll(void* argument) {
    auto* transfer = static_cast<Transfer*>(argument);
    char buffer[65536];
    DWORD got = 0;
    while (::ReadFile(transfer->pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
        transfer->bytes.append(buffer, got);
    return 0;
}

// A job that ends its processes when it is closed, with the memory limit.
Handle MakeJob(const ChildLimits& limits) {
    Handle job(::CreateJobObjectW(nullptr, nullptr));
    if (!job) return job;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION info{};
    info.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY | JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE |
                                            JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    info.ProcessMemoryLimit = static_cast<SIZE_T>(limits.memoryBytes);
    if (::SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &info, sizeof info)) return job;
    // A system that keeps no memory limits still ends the child with the job.
    info.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (::SetInformationJobObject(job.Get(), JobObjectExtendedLimitInformation, &info, sizeof info)) return job;
    return Handle();
}

ChildOutcome NotStarted() {
    ChildOutcome outcome;
    outcome.end = ChildOutcome::End::notStarted;
    outcome.code = static_cast<int>(::GetLastError());
    return outcome;
}

// An exit code of the NTSTATUS error range: the process ended by an
// exception (access violation and the like).
bool IsCrash(DWORD code) { return (code & 0xC0000000u) == 0xC0000000u; }

}  // namespace

ChildOutcome RunChild(const std::vector<std::string>& argv, const std::string& input,
                      const ChildLimits& limits) {
    if (argv.empty()) return NotStarted();
    Handle inRead, inWrite, outRead, outWrite, errRead, errWrite;
    if (!MakePipe(inRead, inWrite, true) || !MakePipe(outRead, outWrite, false) ||
        (limits.captureErrors && !MakePipe(errRead, errWrite, false)))
        return NotStarted();
    Handle job = MakeJob(limits);
    if (!job) return NotStarted();

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inRead.Get();
    startup.hStdOutput = outWrite.Get();
    startup.hStdError = limits.captureErrors ? errWrite.Get() : ::GetStdHandle(STD_ERROR_HANDLE);
    std::wstring line = CommandLine(argv);
    const std::wstring program = WideFromUtf8(argv[0]);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                          CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process))
        return NotStarted();
    Handle processHandle(process.hProcess), thread(process.hThread);
    if (!::AssignProcessToJobObject(job.Get(), process.hProcess)) {
        ChildOutcome failed = NotStarted();
        ::TerminateProcess(process.hProcess, 1);
        return failed;
    }
    ::ResumeThread(process.hThread);
    inRead.Reset();
    outWrite.Reset();
    errWrite.Reset();

    Transfer in{inWrite.Release(), input}, out{outRead.Get(), {}}, err{errRead.Get(), {}};  // the writer closes in's pipe
    Handle writer(::CreateThread(nullptr, 0, WriteAll, &in, 0, nullptr));
    Handle reader(::CreateThread(nullptr, 0, ReadAll, &out, 0, nullptr));
    Handle errorReader(limits.captureErrors ? ::CreateThread(nullptr, 0, ReadAll, &err, 0, nullptr) : nullptr);
    if (writer.Get() == nullptr) ::CloseHandle(in.pipe);

    ChildOutcome outcome;
    outcome.processId = static_cast<long>(process.dwProcessId);
    const auto wait = static_cast<DWORD>(limits.time.count());
    if (::WaitForSingleObject(process.hProcess, wait) == WAIT_TIMEOUT) {
        ::TerminateJobObject(job.Get(), 1);
        ::WaitForSingleObject(process.hProcess, INFINITE);
        outcome.end = ChildOutcome::End::timedOut;
    } else {
        DWORD code = 0;
        ::GetExitCodeProcess(process.hProcess, &code);
        outcome.end = IsCrash(code) ? ChildOutcome::End::signalled : ChildOutcome::End::exited;
        outcome.code = static_cast<int>(code);
    }
    // The process is gone and closing the job ends any it started, so the
    // pipes reach their ends.
    job.Reset();
    for (HANDLE worker : {writer.Get(), reader.Get(), errorReader.Get()})
        if (worker != nullptr) ::WaitForSingleObject(worker, INFINITE);
    if (reader.Get() != nullptr) outcome.output = std::move(out.bytes);
    if (errorReader.Get() != nullptr) outcome.errors = std::move(err.bytes);
    return outcome;
}

std::string OwnExecutable() { return Utf8FromWide(os::win32::ModulePath()); }

std::string DescribeEnd(const ChildOutcome& outcome, const ChildLimits& limits) {
    switch (outcome.end) {
        case ChildOutcome::End::signalled: {
            char code[16];
            std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(outcome.code));
            return std::string("it crashed (exception ") + code + ")";
        }
        case ChildOutcome::End::notStarted:
            return "it could not be started: " + std::system_category().message(outcome.code);
        case ChildOutcome::End::exited: return "it ended with status " + std::to_string(outcome.code);
        case ChildOutcome::End::timedOut: break;
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(limits.time).count();
    return "it ran longer than " + std::to_string(seconds) + " s";
}

}  // namespace pdfform
