#include "view/desktop_front.h"

#include "view/viewer_error.h"

#include "platform/gtk/glib_ptr.h"
#include "platform/gtk/message_box.h"

#include <gio/gdesktopappinfo.h>
#include <gtk/gtk.h>

#include <cstdio>

namespace pdfform {

namespace {

using gtkui::GCharPtr;
using gtkui::GErrorPtr;
using gtkui::GKeyFilePtr;
using gtkui::GObjectPtr;

GObjectPtr<GAppLaunchContext> LaunchContext(bool hasDisplay) {
    if (hasDisplay) {
        if (GdkDisplay* display = gdk_display_get_default())
            return GObjectPtr<GAppLaunchContext>(
                G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(display)));
    }
    return GObjectPtr<GAppLaunchContext>(g_app_launch_context_new());
}

// The user's own choice of application for type in mimeapps.list, or empty.
std::string UsersDefault(const char* type) {
    const std::string files[] = {
        std::string(g_get_user_config_dir()) + "/mimeapps.list",
        std::string(g_get_user_data_dir()) + "/applications/mimeapps.list"};
    for (const std::string& file : files) {
        GKeyFilePtr keys(g_key_file_new());
        if (!g_key_file_load_from_file(keys.get(), file.c_str(), G_KEY_FILE_NONE, nullptr))
            continue;
        GCharPtr value(g_key_file_get_string(keys.get(), "Default Applications", type, nullptr));
        if (value && *value.get()) return value.get();
    }
    return {};
}

// Whether a desktop entry of that name lies in an applications folder of
// the desktop (the user's or the system's), usable or not.
bool EntryIsInstalled(const char* id) {
    GKeyFilePtr keys(g_key_file_new());
    const std::string name = std::string("applications/") + id;
    return g_key_file_load_from_data_dirs(keys.get(), name.c_str(), nullptr, G_KEY_FILE_NONE, nullptr) != FALSE;
}

}  // namespace

void DesktopFront::ShowError(const std::string& czech, const std::string& english) const {
    std::fprintf(stderr, "pdfform-view: %s\n", english.c_str());
    ShowDialog(false, czech);
}

void DesktopFront::ShowWarning(const std::string& czech, const std::string& english) const {
    std::fprintf(stderr, "pdfform-view: %s\n", english.c_str());
    ShowDialog(true, czech);
}

void DesktopFront::ShowDialog(bool warning, const std::string& czech) const {
    if (!hasDisplay_) return;
    gtkui::ShowMessageDialog(nullptr, "pdfform-view", CString(czech),
                             warning ? desktop::MessageIcon::warning : desktop::MessageIcon::error);
}

void DesktopFront::OpenPdf(const std::string& path) const {
    GObjectPtr<GAppInfo> viewer(g_app_info_get_default_for_type(kPdfType, FALSE));
    if (!viewer) throw ViewerError(ViewerError::Kind::missing, path);
    GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
    GList files{file.get(), nullptr, nullptr};
    GObjectPtr<GAppLaunchContext> context = LaunchContext(hasDisplay_);
    GError* error = nullptr;
    const bool started = g_app_info_launch(viewer.get(), &files, context.get(), &error);
    GErrorPtr owned(error);
    if (!started)
        throw ViewerError(ViewerError::Kind::failed, path,
                        owned ? owned->message : "unknown error");
}

int RegisterXfdfHandler() {
    const std::string chosen = UsersDefault(kXfdfType);
    if (!chosen.empty()) {
        std::printf("pdfform-view: %s stays the application for %s files\n", chosen.c_str(),
                    kXfdfType);
        return 0;
    }
    GObjectPtr<GDesktopAppInfo> handler(g_desktop_app_info_new(kDesktopEntry));
    if (!handler && EntryIsInstalled(kDesktopEntry)) {
        // The desktop takes an entry whose program it cannot find for none.
        std::fprintf(stderr, "pdfform-view: the desktop entry %s is installed, but pdfform-view is not on PATH\n",
                     kDesktopEntry);
        return 1;
    }
    if (!handler) {
        std::fprintf(stderr, "pdfform-view: the desktop entry %s is not installed\n",
                     kDesktopEntry);
        return 1;
    }
    GError* error = nullptr;
    const bool done =
        g_app_info_set_as_default_for_type(G_APP_INFO(handler.get()), kXfdfType, &error);
    GErrorPtr owned(error);
    if (!done) {
        std::fprintf(stderr, "pdfform-view: cannot register for %s: %s\n", kXfdfType,
                     owned ? owned->message : "unknown error");
        return 1;
    }
    std::printf("pdfform-view: now the application for %s files\n", kXfdfType);
    return 0;
}

}  // namespace pdfform
