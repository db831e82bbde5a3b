/*
 * Answers the desktop's questions about file-type handlers through GIO. It opens an XFDF file with
 * the default application for its type, waiting on a private main loop until the asynchronous
 * launch reports back, and it reads the default PDF application's name and Exec line. The Exec
 * line becomes an open command template through desktop_entry::ExecToOpenTemplate, given the
 * entry's icon, name and file name. StartOpenCommand later splits that template into arguments,
 * puts an inert alias in place of the file where a shell may read an argument, and spawns the
 * program directly.
 */
#include "platform/gtk/gio_handlers.h"

#include "platform/desktop_entry/exec_line.h"
#include "platform/file_types.h"
#include "platform/gtk/glib_ptr.h"
#include "platform/gtk/inert_alias.h"

#include <gio/gdesktopappinfo.h>

#include <vector>

namespace gtkui {

namespace {

// Shared between OpenXfdfWithDefaultApplication and OnLaunched through the callback's user data.
// It lives on the caller's stack, and the caller does not return before the callback has quit the
// loop, so the pointer stays valid for the callback.
struct LaunchWait {
    GMainLoopPtr loop;
    bool succeeded = false;
};

// Keeps only whether the launch succeeded, and ErrorOut frees any error. Quitting the loop is what
// lets g_main_loop_run in the caller return.
void OnLaunched(GObject* app, GAsyncResult* result, gpointer data) {
    auto* wait = static_cast<LaunchWait*>(data);
    ErrorOut error;
    wait->succeeded = g_app_info_launch_uris_finish(G_APP_INFO(app), result, error.Out()) != FALSE;
    g_main_loop_quit(wait->loop.get());
}

// GLib getters give null for a missing key, which std::string cannot be built from, so null
// becomes the empty string.
std::string OrEmpty(const char* text) { return text ? text : ""; }

// FALSE means the application need not support URIs; GObjectPtr drops the reference.
GObjectPtr<GAppInfo> DefaultPdfApplication() {
    return GObjectPtr<GAppInfo>(g_app_info_get_default_for_type(desktop::kPdfType, FALSE));
}

// The strings from get_string and get_locale_string belong to the caller, and GCharPtr frees them
// at the end of each statement after they are copied; get_filename's string stays owned by app.
// Returns nullopt when there is no Exec value or the value is invalid.
std::optional<std::string> OpenCommandTemplate(GDesktopAppInfo* app) {
    desktop_entry::EntryFacts facts;
    facts.icon = OrEmpty(GCharPtr(g_desktop_app_info_get_string(app, "Icon")).get());
    facts.name = OrEmpty(GCharPtr(g_desktop_app_info_get_locale_string(app, "Name")).get());
    facts.location = OrEmpty(g_desktop_app_info_get_filename(app));
    std::string templ;
    const char* exec = g_app_info_get_commandline(G_APP_INFO(app));
    if (!exec || !desktop_entry::ExecToOpenTemplate(exec, facts, templ)) return std::nullopt;
    return templ;
}

}  // namespace

bool OpenXfdfWithDefaultApplication(const CString& file, GAppLaunchContext* context) {
    const GObjectPtr<GFile> target(g_file_new_for_path(file.GetString()));
    if (!g_file_query_exists(target.get(), nullptr)) return false;
    const GObjectPtr<GAppInfo> app(g_app_info_get_default_for_type(desktop::kXfdfType, FALSE));
    if (!app) return false;
    const GCharPtr uri(g_file_get_uri(target.get()));
    // A one-element GList on the stack: its data is the URI, and next and prev are null. uri
    // outlives the launch because the loop below runs until the launch has completed.
    GList uris = {uri.get(), nullptr, nullptr};
    LaunchWait wait{GMainLoopPtr(g_main_loop_new(nullptr, FALSE))};
    g_app_info_launch_uris_async(app.get(), &uris, context, nullptr, OnLaunched, &wait);
    // Blocks until OnLaunched quits the loop, dispatching events of the default context, where the
    // callback arrives, in the meantime.
    g_main_loop_run(wait.loop.get());
    return wait.succeeded;
}

std::optional<std::string> DefaultPdfApplicationName() {
    const GObjectPtr<GAppInfo> app = DefaultPdfApplication();
    if (!app) return std::nullopt;
    return OrEmpty(g_app_info_get_display_name(app.get()));
}

desktop::OpenCommandLookup DefaultPdfOpenCommand() {
    using Result = desktop::OpenCommandLookup::Result;
    const GObjectPtr<GAppInfo> app = DefaultPdfApplication();
    // Only a desktop entry has an Exec line, so any other kind of GAppInfo counts as missing.
    if (!app || !G_IS_DESKTOP_APP_INFO(app.get())) return {Result::missing, CString()};
    const std::optional<std::string> templ = OpenCommandTemplate(G_DESKTOP_APP_INFO(app.get()));
    if (!templ) return {Result::missing, CString()};
    // The limit applies to the template with its codes unexpanded: a template one byte longer than
    // kLongestOpenCommand gives tooLong.
    if (templ->size() > static_cast<std::size_t>(desktop::kLongestOpenCommand)) return {Result::tooLong, CString()};
    return {Result::found, CString(*templ)};
}

bool StartOpenCommand(const CString& templ, const CString& file) {
    std::optional<std::string> path = std::string(file.View());
    // For example, the template sh -c "viewer %1" splits into sh, -c and viewer %1, and the last
    // argument is longer than the code. With the path /tmp/a b.pdf, which is not inert, the alias
    // is used, and a nullopt from InertAliasOf means nothing is started.
    if (desktop_entry::NeedsInertAlias(templ.View(), *path)) path = InertAliasOf(*path);
    if (!path) return false;
    std::optional<std::vector<std::string>> args = desktop_entry::OpenCommandArguments(templ.View(), *path);
    if (!args || args->empty()) return false;
    std::vector<char*> argv;
    // argv points into the strings of args, which outlive the spawn. The null at the end is how
    // g_spawn_async finds the length.
    for (std::string& arg : *args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ErrorOut error;
    // argv[0] is looked up on PATH and run without a shell; the working directory and environment
    // are inherited, and the child is not waited for.
    return g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr,
                         error.Out()) != FALSE;
}

}  // namespace gtkui
