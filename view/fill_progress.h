// The window of pdfform-view while it fills a form: pdfform's own progress
// window, saying "Vyplňuji PDF tiskopis…" and the form's name. One
// implementation per desktop: fill_progress_gtk.cpp, and
// win32/fill_progress_win32.cpp over platform/win32/work_progress.h.
#pragma once

#include "fill/fill_problem.h"

#include <functional>
#include <string>
#include <vector>

namespace pdfform {

// How long a fill runs before the window shows, in milliseconds.
inline constexpr int kFillProgressDelayMs = 500;

// Runs fill and returns what it returns, or throws what it throws. With a
// display, fill runs on a thread of its own while the desktop's events are
// handled; when it takes longer than kFillProgressDelayMs, the window shows
// with formPath's file name until fill ends, and is gone from the screen
// when this returns (before the viewer starts or a message shows).
std::vector<FieldProblem> FillShowingProgress(const std::function<std::vector<FieldProblem>()>& fill,
                                              const std::string& formPath, bool hasDisplay);

}  // namespace pdfform
