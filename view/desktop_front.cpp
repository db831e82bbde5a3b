/*
 * Reports pdfform-view's errors and warnings, and starts the PDF viewer. ShowError and ShowWarning
 * always write the English text to standard error and pass the Czech text to ShowDialog, which
 * shows a dialog only when the front was built with a display. OpenPdf asks GIO for the default
 * application for the PDF type and launches it on one file. Where there is a display it uses GDK's
 * launch context, and otherwise a plain GIO one.
 */
#include "view/desktop_front.h"

#include "view/viewer_error.h"

#include "platform/gtk/glib_ptr.h"
#include "platform/gtk/message_box.h"

#include <gtk/gtk.h>

#include <cstdio>

namespace pdfform {

namespace {

using gtkui::GCharPtr;
using gtkui::GErrorPtr;
using gtkui::GObjectPtr;

// Even with hasDisplay set, a missing default display falls through to the plain GIO context, so a
// launch is still attempted.
GObjectPtr<GAppLaunchContext> LaunchContext(bool hasDisplay) {
    if (hasDisplay) {
        if (GdkDisplay* display = gdk_display_get_default())
            return GObjectPtr<GAppLaunchContext>(
                G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(display)));
    }
    return GObjectPtr<GAppLaunchContext>(g_app_launch_context_new());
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
    // FALSE means the application need not support URIs, so a viewer that only takes local paths
    // can still be chosen.
    GObjectPtr<GAppInfo> viewer(g_app_info_get_default_for_type(kPdfType, FALSE));
    if (!viewer) throw ViewerError(ViewerError::Kind::missing, path);
    GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
    // A one-element GList built on the stack rather than with g_list_append, so there is no list
    // to free; its data is owned by file.
    GList files{file.get(), nullptr, nullptr};
    GObjectPtr<GAppLaunchContext> context = LaunchContext(hasDisplay_);
    GError* error = nullptr;
    const bool started = g_app_info_launch(viewer.get(), &files, context.get(), &error);
    // The error is taken into an owner at once, so it is freed on both paths, including when the
    // throw below leaves the function.
    GErrorPtr owned(error);
    if (!started)
        throw ViewerError(ViewerError::Kind::failed, path,
                        owned ? owned->message : "unknown error");
}

}  // namespace pdfform
