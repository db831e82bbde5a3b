/*
 * Runs a fill while keeping a GTK desktop responsive. The fill goes to a std::async thread, and
 * the calling thread polls it every kPollInterval, pumping pending events in between. Once
 * kFillProgressDelayMs has passed, a progress window is created naming the form file. Without a
 * display, or when no thread can be started, the fill runs inline with no window.
 */
#include "view/fill_progress.h"

#include "view/view_texts.h"

#include "platform/gtk/progress_window.h"

#include <chrono>
#include <future>
#include <memory>
#include <system_error>

namespace pdfform {

namespace {

constexpr const char* kFillingText = VIEW_TEXT_FILLING;
// Bounds how late a finished fill is noticed and how often events are pumped.
constexpr auto kPollInterval = std::chrono::milliseconds(20);

std::string FileNameOf(const std::string& path) {
    // Only '/' separates folders; a path without one is returned whole.
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::unique_ptr<gtkui::ProgressWindow> ShowWindow(const std::string& formPath) {
    auto window = std::make_unique<gtkui::ProgressWindow>(true);
    window->SetWaitTextCutInTheMiddle(CString(std::string(kFillingText) + " " + FileNameOf(formPath)));
    if (GtkWindow* gtkWindow = window->Window()) gtk_window_set_icon_name(gtkWindow, "pdfform");
    window->Show();
    window->SetWaitCursor(true);
    return window;
}

}  // namespace

std::vector<FieldProblem> FillShowingProgress(const std::function<std::vector<FieldProblem>()>& fill,
                                              const std::string& formPath, bool hasDisplay) {
    if (!hasDisplay) return fill();
    std::future<std::vector<FieldProblem>> filled;
    try {
        filled = std::async(std::launch::async, fill);
    } catch (const std::system_error&) {
        return fill();  // no thread to be had: the fill runs here, without the window
    }
    const auto showAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFillProgressDelayMs);
    std::unique_ptr<gtkui::ProgressWindow> window;
    // A 1.2 s fill shows the window at the first poll after 500 ms, and the window stays until the
    // fill is ready.
    while (filled.wait_for(kPollInterval) != std::future_status::ready) {
        if (!window && std::chrono::steady_clock::now() >= showAt) window = ShowWindow(formPath);
        gtkui::PumpPendingEvents();
    }
    // Closed before get, so the window is gone even when get rethrows the fill's exception.
    window.reset();
    return filled.get();
}

}  // namespace pdfform
