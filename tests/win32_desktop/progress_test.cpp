// The progress window of a long piece of work (pdfform-view.exe's fill), on
// the recording fake of the Win32 calls. The work is held by the test, not
// timed: it ends when the test lets it.
#include "platform/win32/work_progress.h"
#include "res/resource.h"
#include "tests/win32_desktop/fake_system_calls.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <stdexcept>
#include <string>

namespace {

using namespace std::chrono_literals;

// The text is compared back exactly in the control IDC_WAIT_TEXT.
const std::string kText = "Vyplňuji PDF tiskopis… tiskopis.PDF";

TEST(WorkProgress, QuickWorkShowsNothing) {
    FakeSystemCalls calls;
    bool ran = false;
    // The threshold is an hour and the work returns at once, so no dialog is created or destroyed.
    // ran being true after the call shows the call waits for the work.
    win32::RunShowingProgress(
        calls, [&] { ran = true; }, kText, 1h);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(calls.CallsStartingWith("CreateDialog").empty());
    EXPECT_TRUE(calls.CallsStartingWith("DestroyWindow").empty());
}

TEST(WorkProgress, LongWorkShowsTheTextAndTheWindowIsGoneWhenItEnds) {
    FakeSystemCalls calls;
    std::promise<void> shown;
    // The promise is set when the fake creates the dialog. Work that waits on it cannot finish
    // before the window exists, whatever the thread timing.
    calls.onCreateDialog = [&] { shown.set_value(); };
    bool ended = false;
    win32::RunShowingProgress(
        calls,
        [&] {
            shown.get_future().wait();  // the work lasts until the window is there
            ended = true;
        },
        kText, 0ms);
    EXPECT_TRUE(ended);
    EXPECT_EQ(calls.CallsStartingWith("CreateDialog " + std::to_string(IDD_PDFFORM_DIALOG)).size(),
              1u);
    EXPECT_EQ(calls.controls[IDC_WAIT_TEXT], kText);
    EXPECT_EQ(calls.calls.back(), "DestroyWindow");
    // The fake clears dialog when the window is destroyed, so null here means the window is gone.
    EXPECT_EQ(calls.dialog, nullptr);
    // A count above zero shows that messages were pumped while the work ran.
    EXPECT_GT(calls.pumps, 0);
    const auto icons = calls.CallsStartingWith("SetIcon");
    // Two icons are set, the big one first.
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0], "SetIcon big app");
}

TEST(WorkProgress, AFailureOfTheWorkPassesOnOnceTheWindowIsGone) {
    FakeSystemCalls calls;
    std::promise<void> shown;
    calls.onCreateDialog = [&] { shown.set_value(); };
    const auto failing = [&] {
        shown.get_future().wait();
        throw std::runtime_error("the worker crashed");
    };
    // The exception reaches the caller, and the checks below show that this happens only after
    // DestroyWindow.
    EXPECT_THROW(win32::RunShowingProgress(calls, failing, kText, 0ms), std::runtime_error);
    EXPECT_EQ(calls.calls.back(), "DestroyWindow");
    EXPECT_EQ(calls.dialog, nullptr);
}

TEST(WorkProgress, AWindowThatCannotBeMadeLeavesTheWorkAlone) {
    FakeSystemCalls calls;
    // Creation fails, but the callback still fires, so the work can end. One CreateDialog is
    // tried, no DestroyWindow follows, and the work still completes.
    calls.dialogFails = true;
    std::promise<void> tried;
    calls.onCreateDialog = [&] { tried.set_value(); };
    bool ended = false;
    win32::RunShowingProgress(
        calls,
        [&] {
            tried.get_future().wait();
            ended = true;
        },
        kText, 0ms);
    EXPECT_TRUE(ended);
    EXPECT_EQ(calls.CallsStartingWith("CreateDialog ").size(), 1u);
    EXPECT_TRUE(calls.CallsStartingWith("DestroyWindow").empty());
}

}  // namespace
