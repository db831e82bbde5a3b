/*
 * Launches programs on Linux with results shaped like the shell's. Opening an XFDF file with the
 * default application for its type answers with ShellExecute-style codes, waiting on a private
 * main loop that OnLaunched quits once the asynchronous launch has finished. An open command
 * template is expanded into arguments for the file as it stands and spawned directly, without a
 * shell.
 */
#include "platform/gtk/gio_launch.h"

#include "platform/desktop/exec_line.h"
#include "platform/gtk/glib_ptr.h"

#include <optional>
#include <string>
#include <vector>

namespace gtkui {

namespace {

// ShellExecute's results, which the shell tests.
constexpr long kOpenSucceeded = 42;
constexpr long kFileNotFound = 2;
constexpr long kAccessDenied = 5;
constexpr long kNoAssociation = 31;

// Passed as the callback's user data. It lives on the caller's stack until the loop has been quit,
// and the loop is freed by hand afterwards.
struct LaunchWait {
    GMainLoop* loop;
    bool succeeded = false;
};

void OnLaunched(GObject* app, GAsyncResult* result, gpointer data) {
    auto* wait = static_cast<LaunchWait*>(data);
    GError* error = nullptr;
    // Only success is kept; the error is freed right away.
    wait->succeeded = g_app_info_launch_uris_finish(G_APP_INFO(app), result, &error) != FALSE;
    if (error) g_error_free(error);
    g_main_loop_quit(wait->loop);
}

}  // namespace

long OpenXfdfWithDefaultApplication(const CString& file, GAppLaunchContext* context) {
    const GObjectPtr<GFile> target(g_file_new_for_path(file.GetString()));
    if (!g_file_query_exists(target.get(), nullptr)) return kFileNotFound;
    const GObjectPtr<GAppInfo> app(g_app_info_get_default_for_type(desktop::kXfdfType, FALSE));
    if (!app) return kNoAssociation;
    const GCharPtr uri(g_file_get_uri(target.get()));
    // A one-element list on the stack. uri stays alive because the loop runs until the launch has
    // completed.
    GList uris = {uri.get(), nullptr, nullptr};
    LaunchWait wait{g_main_loop_new(nullptr, FALSE)};
    g_app_info_launch_uris_async(app.get(), &uris, context, nullptr, OnLaunched, &wait);
    g_main_loop_run(wait.loop);
    g_main_loop_unref(wait.loop);
    // Every launch failure reports as access denied, whatever GIO's error was.
    return wait.succeeded ? kOpenSucceeded : kAccessDenied;
}

bool StartOpenCommand(const CString& templ, const CString& file) {
    std::optional<std::vector<std::string>> args = desktop::OpenCommandArguments(templ.View(), file.View());
    if (!args || args->empty()) return false;
    std::vector<char*> argv;
    for (std::string& arg : *args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    GError* error = nullptr;
    const bool started =
        g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &error);
    // The spawn error is dropped after it is freed; only the bool reaches the caller.
    if (error) g_error_free(error);
    return started;
}

}  // namespace gtkui
