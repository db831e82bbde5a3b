/*
 * Implements viewer::Viewer for pdfform-view on GTK and GIO. The constructor receives whether GTK
 * opened a display. That flag decides whether messages also appear as dialogs, whether long work
 * shows a progress window, and which launch context starts the PDF viewer. Help and version go to
 * standard output, with write failures reported; usage errors and messages go to standard error.
 * RunShowingProgress runs the work on a second thread while this thread keeps handling desktop
 * events.
 */
#include "platform/gtk/gtk_viewer.h"

#include "platform/file_types.h"
#include "platform/gtk/glib_ptr.h"
#include "platform/gtk/message_box.h"
#include "platform/gtk/progress_window.h"
#include "platform/gtk/xfdf_registration.h"

#include <gtk/gtk.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <system_error>

namespace gtkui {

namespace {

using viewer::MessageKind;
using viewer::OpenResult;

constexpr const char* kUsage =
    "Usage: pdfform-view FILE.xfdf\n"
    "Fills the PDF form that FILE.xfdf names with its values and opens the\n"
    "filled copy (kept in the user's cache folder, removed by the first run\n"
    "after a day) in the desktop's PDF viewer.\n"
    "\n"
    "  --register [--force] [--quiet]\n"
    "              make pdfform-view the user's application for XFDF files,\n"
    "              unless another one is the default already (exit status 3;\n"
    "              --force replaces it)\n"
    "  --unregister [--purge] [--quiet]\n"
    "              remove what --register wrote, and the filled copies on the\n"
    "              cache folder's list (--purge: every filled copy there)\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n";

constexpr const char* kRegistrationUsage =
    "Usage: pdfform-view --register [--force] [--quiet]\n"
    "       pdfform-view --unregister [--purge] [--quiet]\n";

// How long work runs before the progress window shows, and how often the
// desktop's events are handled meanwhile.
constexpr auto kProgressDelay = std::chrono::milliseconds(500);
// Work that ends within 500 ms never shows the window. For example, work taking 300 ms is polled
// about 15 times at 20 ms and then returns.
constexpr auto kPollInterval = std::chrono::milliseconds(20);

// Writes text on standard output; a failure to write it says so.
bool PrintOut(const std::string& text) {
    // Both the write and the flush must succeed. A closed or full standard output is reported on
    // standard error and yields false.
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return true;
    std::fprintf(stderr, "pdfform-view: cannot write to standard output: %s\n", std::strerror(errno));
    return false;
}

std::unique_ptr<ProgressWindow> ShowProgress(const std::string& text) {
    // Always an on-screen window, because ShowProgress is only reached with a display. The cursor
    // is set after Show, since it needs the realized window.
    auto window = std::make_unique<ProgressWindow>(true);
    window->SetWaitTextCutInTheMiddle(CString(text));
    if (GtkWindow* gtkWindow = window->Window()) gtk_window_set_icon_name(gtkWindow, "pdfform");
    window->Show();
    window->SetWaitCursor(true);
    return window;
}

class GtkViewer : public viewer::Viewer {
public:
    GtkViewer(bool hasDisplay, std::vector<std::string> arguments)
        : hasDisplay_(hasDisplay), arguments_(std::move(arguments)) {}

    std::vector<std::string> Arguments() override { return arguments_; }
    viewer::CommandLineRules Rules() const override { return {false, false, true, '/'}; }

    bool ShowUsage(viewer::Usage why, bool) override {
        // Only requested help goes to standard output and reports a failed write. Wrong usage goes
        // to standard error and returns true whatever the write did; the second flag is unused.
        if (why == viewer::Usage::asked) return PrintOut(kUsage);
        std::fputs(why == viewer::Usage::wrongRegistration ? kRegistrationUsage : kUsage, stderr);
        return true;
    }

    bool ShowVersion(const std::string& text) override { return PrintOut(text + "\n"); }

    void ShowMessage(MessageKind kind, const std::string& czech, const std::string& english) override {
        // The english text always goes to standard error, even with a display; the czech text
        // appears in a dialog only when there is one.
        std::fprintf(stderr, "pdfform-view: %s\n", english.c_str());
        if (!hasDisplay_) return;
        ShowMessageDialog(nullptr, "pdfform-view", CString(czech),
                          kind == MessageKind::error ? desktop::MessageIcon::error : desktop::MessageIcon::warning);
    }

    void RunShowingProgress(const std::function<void()>& work, const std::string& text) override;
    OpenResult OpenPdf(const std::string& path) override;

    viewer::CacheHome FindCacheHome() override { return {g_get_user_cache_dir(), "$XDG_CACHE_HOME", {}}; }

    // The path of a file argument, which may also be a URI.
    viewer::XfdfArgument XfdfPathOf(const std::string& argument) override {
        // Relative paths resolve against the current folder and URIs are parsed. A URI with no
        // local path leaves the argument unchanged.
        const GObjectPtr<GFile> file(g_file_new_for_commandline_arg(argument.c_str()));
        const GCharPtr path(g_file_get_path(file.get()));
        return {path ? path.get() : argument, false};
    }

    std::optional<std::string> Utf8OfAnsi(std::string_view) override { return std::nullopt; }

    viewer::RegistrationOutcome Register(const viewer::RegistrationCommand& command) override {
        return RunRegistration(command);
    }

    // The user's mimeapps.list names the desktop entry, which the package
    // installs and removes with the program, never a program's path: when
    // the entry is gone, the desktop passes over the name.
    void RemoveStaleRegistration() override {}

private:
    GObjectPtr<GAppLaunchContext> LaunchContext() const {
        // Falls back to a plain context when no default display exists, even though GTK had opened
        // one.
        if (hasDisplay_) {
            if (GdkDisplay* display = gdk_display_get_default())
                return GObjectPtr<GAppLaunchContext>(G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(display)));
        }
        return GObjectPtr<GAppLaunchContext>(g_app_launch_context_new());
    }

    bool hasDisplay_;
    std::vector<std::string> arguments_;
};

void GtkViewer::RunShowingProgress(const std::function<void()>& work, const std::string& text) {
    // Without a display the work runs on this thread, and its exceptions pass straight out.
    if (!hasDisplay_) return work();
    std::future<void> done;
    try {
        // std::async throws std::system_error when it cannot start a thread.
        done = std::async(std::launch::async, work);
    } catch (const std::system_error&) {
        return work();  // no thread to be had: the work runs here, without the window
    }
    const auto showAt = std::chrono::steady_clock::now() + kProgressDelay;
    std::unique_ptr<ProgressWindow> window;
    // Polls every 20 ms and keeps desktop events handled meanwhile. The window appears once, after
    // 500 ms, only if the work is still running.
    while (done.wait_for(kPollInterval) != std::future_status::ready) {
        if (!window && std::chrono::steady_clock::now() >= showAt) window = ShowProgress(text);
        PumpPendingEvents();
    }
    // The window is removed before get(), so it is gone from the screen even when get() rethrows
    // the work's exception.
    window.reset();
    done.get();
}

OpenResult GtkViewer::OpenPdf(const std::string& path) {
    // FALSE accepts a default handler for PDF files even if it cannot take URIs; having none gives
    // noViewer.
    GObjectPtr<GAppInfo> viewer(g_app_info_get_default_for_type(desktop::kPdfType, FALSE));
    if (!viewer) return {OpenResult::Outcome::noViewer, {}};
    GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
    // A one-element list on the stack; g_app_info_launch reads it only during the call.
    GList files{file.get(), nullptr, nullptr};
    GObjectPtr<GAppLaunchContext> context = LaunchContext();
    GError* error = nullptr;
    const bool started = g_app_info_launch(viewer.get(), &files, context.get(), &error);
    // owned takes the error in every case. When the launch fails without setting one, the result
    // gets "unknown error".
    GErrorPtr owned(error);
    if (started) return {OpenResult::Outcome::started, {}};
    return {OpenResult::Outcome::failed, owned ? owned->message : "unknown error"};
}

}  // namespace

std::unique_ptr<viewer::Viewer> CreateGtkViewer(int argc, char** argv) {
    // gtk_init_check removes GTK's own options from argv and updates argc, so the vector holds
    // only what remains after argv[0].
    const bool hasDisplay = gtk_init_check(&argc, &argv);
    return std::make_unique<GtkViewer>(hasDisplay, std::vector<std::string>(argv + 1, argv + argc));
}

}  // namespace gtkui
