#include "view/desktop_front.h"

#include "view/view_error.h"

#include <gio/gdesktopappinfo.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <memory>

namespace pdfform {

namespace {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
struct GFreeDeleter {
    void operator()(gpointer memory) const { g_free(memory); }
};
struct KeyFileFree {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};

template <typename T>
using GPtr = std::unique_ptr<T, GObjectUnref>;
using ErrorPtr = std::unique_ptr<GError, GErrorFree>;
using TextPtr = std::unique_ptr<char, GFreeDeleter>;

// GTK shows CR LF as two line breaks; the texts use it as one.
std::string WithoutCarriageReturns(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != '\r') out += c;
    }
    return out;
}

// The text beside the error or warning icon.
GtkWidget* MessageContent(const char* text, bool warning) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_container_set_border_width(GTK_CONTAINER(box), 12);
    GtkWidget* image =
        gtk_image_new_from_icon_name(warning ? "dialog-warning" : "dialog-error", GTK_ICON_SIZE_DIALOG);
    gtk_widget_set_valign(image, GTK_ALIGN_START);
    GtkWidget* label = gtk_label_new(text);
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(label), 70);
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_box_pack_start(GTK_BOX(box), image, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
    gtk_widget_show_all(box);
    return box;
}

GPtr<GAppLaunchContext> LaunchContext(bool hasDisplay) {
    if (hasDisplay) {
        if (GdkDisplay* display = gdk_display_get_default())
            return GPtr<GAppLaunchContext>(G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(display)));
    }
    return GPtr<GAppLaunchContext>(g_app_launch_context_new());
}

// The user's own choice of application for type in mimeapps.list, or empty.
std::string UsersDefault(const char* type) {
    const std::string files[] = {std::string(g_get_user_config_dir()) + "/mimeapps.list",
                                 std::string(g_get_user_data_dir()) + "/applications/mimeapps.list"};
    for (const std::string& file : files) {
        std::unique_ptr<GKeyFile, KeyFileFree> keys(g_key_file_new());
        if (!g_key_file_load_from_file(keys.get(), file.c_str(), G_KEY_FILE_NONE, nullptr)) continue;
        TextPtr value(g_key_file_get_string(keys.get(), "Default Applications", type, nullptr));
        if (value && *value.get()) return value.get();
    }
    return {};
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
    const std::string plain = WithoutCarriageReturns(czech);
    const TextPtr shown(g_utf8_make_valid(plain.c_str(), static_cast<gssize>(plain.size())));
    GtkWidget* dialog = gtk_dialog_new_with_buttons("pdfform-view", nullptr, GTK_DIALOG_MODAL, "_OK",
                                                    GTK_RESPONSE_OK, nullptr);
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
    gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(dialog))),
                      MessageContent(shown.get(), warning));
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
    while (gtk_events_pending()) gtk_main_iteration();
}

void DesktopFront::OpenPdf(const std::string& path) const {
    GPtr<GAppInfo> viewer(g_app_info_get_default_for_type(kPdfType, FALSE));
    if (!viewer) throw ViewError(ViewErrorKind::viewerMissing, path);
    GPtr<GFile> file(g_file_new_for_path(path.c_str()));
    GList files{file.get(), nullptr, nullptr};
    GPtr<GAppLaunchContext> context = LaunchContext(hasDisplay_);
    GError* error = nullptr;
    const bool started = g_app_info_launch(viewer.get(), &files, context.get(), &error);
    ErrorPtr owned(error);
    if (!started)
        throw ViewError(ViewErrorKind::viewerFailed, path, owned ? owned->message : "unknown error");
}

int RegisterXfdfHandler() {
    const std::string chosen = UsersDefault(kXfdfType);
    if (!chosen.empty()) {
        std::printf("pdfform-view: %s stays the application for %s files\n", chosen.c_str(), kXfdfType);
        return 0;
    }
    GPtr<GDesktopAppInfo> handler(g_desktop_app_info_new(kDesktopEntry));
    if (!handler) {
        std::fprintf(stderr, "pdfform-view: the desktop entry %s is not installed\n", kDesktopEntry);
        return 1;
    }
    GError* error = nullptr;
    const bool done = g_app_info_set_as_default_for_type(G_APP_INFO(handler.get()), kXfdfType, &error);
    ErrorPtr owned(error);
    if (!done) {
        std::fprintf(stderr, "pdfform-view: cannot register for %s: %s\n", kXfdfType,
                     owned ? owned->message : "unknown error");
        return 1;
    }
    std::printf("pdfform-view: now the application for %s files\n", kXfdfType);
    return 0;
}

}  // namespace pdfform
