// The fill in a worker process: what it sends and gets back, the limits of
// a child process, and what becomes of a worker that crashes, hangs or is
// killed halfway (the test program is its own worker; see
// fill_test_main.cpp).

#include "tests/view/view_support.h"
#include "framework/os/child_process.h"
#include "fill/process/isolated_fill.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace pdfform {
namespace {

namespace fs = std::filesystem;
using End = ChildOutcome::End;

std::string AllFields() { return viewtest::Fixture("forms/allfields.pdf"); }

// Only the hang waits for its limit; the others get one that only a hang
// reaches, however slowly the machine runs.
TEST(ChildProcess, EndsAreToldApart) {
    ChildLimits quick;
    quick.time = std::chrono::milliseconds(1000);
    ChildLimits patient;
    patient.time = std::chrono::minutes(2);
    const struct {
        const char* script;
        std::string input;
        End end;
        int code;
        std::string output;
    } cases[] = {
        {"cat", "in and out\n", End::exited, 0, "in and out\n"},
        {"exit 4", std::string(1 << 20, 'x'), End::exited, 4, ""},  // takes none of a large input
        {"kill -SEGV $$", "", End::signalled, SIGSEGV, ""},
        {"exec sleep 30", "", End::timedOut, 0, ""},
    };
    for (const auto& c : cases) {
        const ChildLimits& limits = c.end == End::timedOut ? quick : patient;
        const ChildOutcome outcome = RunChild({"/bin/sh", "-c", c.script}, c.input, limits);
        EXPECT_EQ(outcome.end, c.end) << c.script;
        EXPECT_EQ(outcome.code, c.code) << c.script;
        EXPECT_EQ(outcome.output, c.output) << c.script;
    }
    EXPECT_EQ(RunChild({"/no/such/program"}, "", quick).end, End::exited);
    EXPECT_EQ(DescribeEnd(RunChild({"/no/such/program"}, "", quick), quick), "it could not be started");
}

TEST(ChildProcess, MemoryIsLimited) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "built with AddressSanitizer, which reserves more address space than any limit: "
                    "no limit is set";
#endif
    ChildLimits small;
    small.time = std::chrono::milliseconds(20000);
    small.memoryBytes = std::uint64_t{256} << 20;
    small.captureErrors = true;
    // The shell's variable doubles until it cannot.
    const ChildOutcome outcome = RunChild({"/bin/sh", "-c", "x=x; while :; do x=$x$x; done"}, "", small);
    EXPECT_FALSE(outcome.end == End::exited && outcome.code == 0);
    EXPECT_NE(outcome.end, End::timedOut) << "the memory limit should end it first";
}

TEST(FillRequest, TravelsWhateverItsBytes) {
    const FillRequest request{"/f/form 1:.pdf", std::string("<xfdf>x\0y 12:</xfdf>", 20), "data 2:.txt", "/o/out.pdf",
                              true};
    const std::string text = EncodeRequest(request);
    FillRequest back;
    ASSERT_TRUE(DecodeRequest(text, back));
    EXPECT_EQ(back.formPath, request.formPath);
    EXPECT_EQ(back.xfdf, request.xfdf);
    EXPECT_EQ(back.xfdfName, request.xfdfName);
    EXPECT_EQ(back.outPath, request.outPath);
    EXPECT_TRUE(back.flatten);
    for (std::size_t cut = 0; cut < text.size(); ++cut) EXPECT_FALSE(DecodeRequest(text.substr(0, cut), back)) << cut;
    EXPECT_FALSE(DecodeRequest(text + "0:", back));
}

TEST(FillReply, ProblemsAndErrorsComeBack) {
    using Kind = FieldProblem::Kind;
    const std::vector<FieldProblem> problems = {{Kind::noSuchField, "N", "x"},   {Kind::valueNotTaken, "K", "v:1"},
                                                {Kind::severalValues, "S", "a"}, {Kind::linesJoined, "L", ""},
                                                {Kind::notDrawn, "D", "\u0101"}, {Kind::cutOff, "C", "x"}};
    EXPECT_EQ(DecodeReply(EncodeProblems(problems), "/f.pdf"), problems);
    try {
        DecodeReply(EncodeError(FillError(FillErrorKind::xfdfMalformed, "/a", "bad", 3, 4)), "/f.pdf");
        ADD_FAILURE() << "no error";
    } catch (const FillError& e) {
        EXPECT_EQ(e.kind(), FillErrorKind::xfdfMalformed);
        EXPECT_EQ(e.file(), "/a");
        EXPECT_EQ(e.detail(), "bad");
        EXPECT_EQ(e.line(), 3);
        EXPECT_EQ(e.column(), 4);
    }
    for (const std::string& garbage : {std::string(), std::string("5:error1:99"), std::string("x"),
                                       EncodeProblems(problems).substr(1)}) {
        try {
            DecodeReply(garbage, "/f.pdf");
            ADD_FAILURE() << "no error for " << garbage;
        } catch (const FillError& e) {
            EXPECT_EQ(e.kind(), FillErrorKind::fillFailed);
            EXPECT_EQ(e.file(), "/f.pdf");
        }
    }
}

FillRequest RequestFor(const std::string& form, const std::string& out,
                       const std::vector<std::pair<std::string, std::string>>& fields = {{"Jmeno", "Jan"}}) {
    return {form, viewtest::XfdfOf(fields, form), "values.xfdf", out};
}

FillError FailureOf(const std::string& form, const std::string& out, const FillIsolation& how = {}) {
    try {
        FillFormIsolated(RequestFor(form, out), how);
    } catch (const FillError& e) {
        return e;
    }
    ADD_FAILURE() << "no error";
    return FillError(FillErrorKind::fillFailed, "");
}

TEST(IsolatedFill, FillsAsTheLibraryDoes) {
    viewtest::TempDir dir;
    const auto problems = FillFormIsolated(RequestFor(AllFields(), dir / "out.pdf", {{"Jmeno", "Jan"}, {"Neni", "x"}}));
    EXPECT_EQ(problems, (std::vector<FieldProblem>{{FieldProblem::Kind::noSuchField, "Neni", "x"}}));
    EXPECT_EQ(viewtest::ReadFields(dir / "out.pdf")["Jmeno"].text, "Jan");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.pdf"});
    // A failure inside comes back as it was.
    viewtest::WriteFile(dir / "text.pdf", "just some text\n");
    const FillError error = FailureOf(dir / "text.pdf", dir / "out2.pdf");
    EXPECT_EQ(error.kind(), FillErrorKind::formNotPdf);
    EXPECT_EQ(error.file(), dir / "text.pdf");
    // So does a failure to read the XFDF document, naming it as the request does.
    try {
        FillFormIsolated({AllFields(), "<xfdf><fields>", "data.txt", dir / "out3.pdf"});
        ADD_FAILURE() << "no error";
    } catch (const FillError& e) {
        EXPECT_EQ(e.kind(), FillErrorKind::xfdfMalformed);
        EXPECT_EQ(e.file(), "data.txt");
    }
}

// Forms that are no plain file, or too large, are refused before any
// worker starts; so is a copy that would be written over the form.
TEST(IsolatedFill, RefusesFormsAndOutputsBeforeStarting) {
    viewtest::TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo.pdf").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero.pdf");
    {
        std::ofstream big(dir / "big.pdf");
    }
    fs::resize_file(dir / "big.pdf", (std::uint64_t{256} << 20) + 1);
    fs::copy_file(AllFields(), dir / "form.pdf");
    fs::create_hard_link(dir / "form.pdf", dir / "same.pdf");
    const std::string form = viewtest::ReadFile(dir / "form.pdf");
    const struct {
        std::string form, out;
        FillErrorKind kind;
        std::string file, detail;
    } cases[] = {
        {dir / "fifo.pdf", dir / "o.pdf", FillErrorKind::formUnreadable, dir / "fifo.pdf",
         "it is a device, a pipe or a socket, not a file"},
        {dir / "zero.pdf", dir / "o.pdf", FillErrorKind::formUnreadable, dir / "zero.pdf",
         "it is a device, a pipe or a socket, not a file"},
        {dir / "big.pdf", dir / "o.pdf", FillErrorKind::formUnreadable, dir / "big.pdf",
         "it is larger than 256 MB"},
        {dir.path(), dir / "o.pdf", FillErrorKind::formUnreadable, dir.path(), "Is a directory"},
        {dir / "none.pdf", dir / "o.pdf", FillErrorKind::formMissing, dir / "none.pdf",
         "No such file or directory"},
        {dir / "form.pdf", dir / "form.pdf", FillErrorKind::outputIsForm, dir / "form.pdf", ""},
        {dir / "form.pdf", dir / "same.pdf", FillErrorKind::outputIsForm, dir / "same.pdf", ""},
        {dir / "form.pdf", dir / "./form.pdf", FillErrorKind::outputIsForm, dir / "./form.pdf", ""},
    };
    for (const auto& c : cases) {
        const FillError error = FailureOf(c.form, c.out);
        EXPECT_EQ(error.kind(), c.kind) << c.form << " -> " << c.out;
        EXPECT_EQ(error.file(), c.file);
        EXPECT_EQ(error.detail(), c.detail);
    }
    EXPECT_EQ(viewtest::ReadFile(dir / "form.pdf"), form);
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"big.pdf", "fifo.pdf", "form.pdf", "same.pdf", "zero.pdf"}));
}

// A worker that crashes, hangs or is killed while it writes becomes the
// message "the form could not be filled"; an old copy stays as it was and
// nothing the worker began is left. Only the hang waits for its time limit;
// a crash must be told apart from a hang however slowly the machine runs
// (a sanitizer's report of it can take seconds), so the others get a limit
// that only a hang reaches.
TEST(IsolatedFill, AWorkerThatBreaksDownIsContained) {
    const struct {
        const char* fault;
        std::chrono::milliseconds limit;
        std::string detail;
    } cases[] = {
        // Under AddressSanitizer the crash ends in its abort (signal 6).
        {"crash", std::chrono::minutes(2), "it crashed (signal "},
        {"hang", std::chrono::milliseconds(1500), "it ran longer than 1 s"},
        {"halfway", std::chrono::minutes(2), "it crashed (signal 9, Killed)"},
    };
    // A sanitizer's report without symbols, which are slow to look up.
    const char* const sanitizerOptions = std::getenv("ASAN_OPTIONS");
    const std::string previousOptions = sanitizerOptions ? sanitizerOptions : "";
    ::setenv("ASAN_OPTIONS", (previousOptions.empty() ? "" : previousOptions + ":").append("symbolize=0").c_str(), 1);
    for (const auto& c : cases) {
        FillIsolation how;
        how.limits.time = c.limit;
        viewtest::TempDir dir;
        viewtest::WriteFile(dir / "out.pdf", "old copy");
        ::setenv("PDFFORM_TEST_WORKER_FAULT", c.fault, 1);
        const FillError error = FailureOf(AllFields(), dir / "out.pdf", how);
        ::unsetenv("PDFFORM_TEST_WORKER_FAULT");
        EXPECT_EQ(error.kind(), FillErrorKind::fillFailed) << c.fault;
        EXPECT_EQ(error.file(), AllFields());
        EXPECT_EQ(error.detail().substr(0, c.detail.size()), c.detail);
        EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.pdf"}) << c.fault;
        EXPECT_EQ(viewtest::ReadFile(dir / "out.pdf"), "old copy");
    }
    if (sanitizerOptions)
        ::setenv("ASAN_OPTIONS", previousOptions.c_str(), 1);
    else
        ::unsetenv("ASAN_OPTIONS");
}

}  // namespace
}  // namespace pdfform
