// The progress window while a long piece of work runs: pdfform's dialog
// "PDF tiskopisy" (IDD_PDFFORM_DIALOG, icon IDR_MAINFRAME) with a text of
// the caller's, shown only when the work takes longer than a moment.
#pragma once

#include "platform/win32/system_calls.h"

#include <chrono>
#include <functional>
#include <string>

namespace win32 {

// How long work runs before the window shows.
inline constexpr std::chrono::milliseconds kProgressDelay{500};

// Runs work on a thread of its own and returns when it has ended, or throws
// what it threw. Meanwhile the program's messages are handled; once work has
// run for delay, the dialog shows with text (UTF-8) in IDC_WAIT_TEXT. The
// dialog is destroyed before this returns or throws, so that nothing shown
// next (the viewer, a message) finds it on the screen. When no thread can
// be started, work runs here, without the window.
void RunShowingProgress(SystemCalls& calls, const std::function<void()>& work,
                        const std::string& text, std::chrono::milliseconds delay = kProgressDelay);

}  // namespace win32
