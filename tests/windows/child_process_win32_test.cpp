// The worker process of pdfform-view.exe (run under Wine): this test program
// is started again as the child; PDFFORM_TEST_CHILD says what it does then,
// before any test runs.
#include "framework/os/child_process.h"

#include "platform/win32/windows_api.h"

#include <fcntl.h>
#include <io.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace pdfform;

namespace {

constexpr char kModeVariable[] = "PDFFORM_TEST_CHILD";

// In the child: "echo" copies standard input to standard output as bytes,
// "hang" never ends.
const bool g_child = [] {
    char mode[16] = {};
    if (GetEnvironmentVariableA(kModeVariable, mode, sizeof mode) == 0) return false;
    if (std::string(mode) == "hang") Sleep(INFINITE);
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, stdin)) > 0;)
        std::fwrite(buffer, 1, got, stdout);
    std::fflush(stdout);
    ExitProcess(7);
}();

ChildOutcome RunSelf(const char* mode, const std::string& input, const ChildLimits& limits) {
    SetEnvironmentVariableA(kModeVariable, mode);
    const ChildOutcome outcome = RunChild({OwnExecutable()}, input, limits);
    SetEnvironmentVariableA(kModeVariable, nullptr);
    return outcome;
}

// More than a pipe holds, with line ends and the bytes a text mode changes:
// the input is written while the output is read.
TEST(ChildProcess, InputAndOutputTravelAsBytes) {
    std::string input("a\r\nb\n\x1a\0c\xff", 9);
    input += std::string(300000, 'x');
    const ChildOutcome outcome = RunSelf("echo", input, {});
    EXPECT_EQ(outcome.end, ChildOutcome::End::exited);
    EXPECT_EQ(outcome.code, 7);
    EXPECT_TRUE(outcome.output == input) << outcome.output.size() << " bytes came back";
}

TEST(ChildProcess, AChildPastItsTimeIsEnded) {
    ChildLimits limits;
    limits.time = std::chrono::milliseconds(1000);
    const ChildOutcome outcome = RunSelf("hang", "", limits);
    EXPECT_EQ(outcome.end, ChildOutcome::End::timedOut);
    EXPECT_EQ(DescribeEnd(outcome, limits), "it ran longer than 1 s");
}

TEST(ChildProcess, AMissingProgramIsNotStarted) {
    const ChildOutcome outcome = RunChild({"C:\\no\\such\\program.exe"}, "input", {});
    EXPECT_EQ(outcome.end, ChildOutcome::End::notStarted);
    EXPECT_EQ(DescribeEnd(outcome, {}).rfind("it could not be started: ", 0), 0u) << DescribeEnd(outcome, {});
}

}  // namespace
