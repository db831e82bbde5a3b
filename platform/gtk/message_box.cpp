/*
 * Builds the modal GTK message dialog and the standard-error line that replaces it without a
 * display; both pass the text through PlainLineBreaks. ShowMessageDialog blocks in gtk_dialog_run
 * and returns only after the dialog is destroyed, pending events are handled and the display is
 * synced.
 */
#include "platform/gtk/message_box.h"

#include "framework/box_text.h"

#include "platform/gtk/glib_ptr.h"
#include "platform/gtk/progress_window.h"

namespace gtkui {

CString PlainLineBreaks(const CString& text) {
    CString plain = text;
    // CR LF is replaced first; otherwise each pair would become two breaks. For example,
    // "a\r\nb\rc" becomes "a\nb\nc".
    plain.Replace("\r\n", "\n");
    plain.Replace("\r", "\n");
    return plain;
}

namespace {

// The text beside its icon, as the dialog's content.
GtkWidget* MessageContent(const char* text, desktop::MessageIcon icon) {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    gtk_container_set_border_width(GTK_CONTAINER(box), 12);
    // Any icon other than warning shows the error picture.
    GtkWidget* image = gtk_image_new_from_icon_name(
        icon == desktop::MessageIcon::warning ? "dialog-warning" : "dialog-error", GTK_ICON_SIZE_DIALOG);
    gtk_widget_set_valign(image, GTK_ALIGN_START);
    GtkWidget* label = gtk_label_new(text);
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    // Wrapping at words and then at characters lets long unbroken paths wrap within the
    // 60-character width.
    gtk_label_set_line_wrap_mode(GTK_LABEL(label), PANGO_WRAP_WORD_CHAR);
    gtk_label_set_max_width_chars(GTK_LABEL(label), 60);
    gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
    gtk_box_pack_start(GTK_BOX(box), image, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
    gtk_widget_show_all(box);
    return box;
}

}  // namespace

void ShowMessageDialog(GtkWindow* owner, const CString& title, const CString& text,
                       desktop::MessageIcon icon) {
    const CString plain = PlainLineBreaks(CString(FitForMessageBox(text.View())));
    // Invalid UTF-8 sequences are replaced, so the label always receives valid text.
    const GCharPtr shown(g_utf8_make_valid(plain.GetString(), plain.GetLength()));
    GtkWidget* dialog = gtk_dialog_new_with_buttons(
        title.GetString(), owner,
        static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), "_OK",
        GTK_RESPONSE_OK, nullptr);
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(dialog))),
                      MessageContent(shown.get(), icon));
    // The dialog is centred on the owner only when the owner is mapped; otherwise it is centred on
    // the screen.
    const bool ownerShown = owner && gtk_widget_get_mapped(GTK_WIDGET(owner));
    gtk_window_set_position(GTK_WINDOW(dialog),
                            ownerShown ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    gtk_dialog_run(GTK_DIALOG(dialog));
    // The display is taken before the dialog is destroyed. Handling pending events and syncing
    // then make the dialog leave the screen before the call returns.
    GdkDisplay* display = gtk_widget_get_display(dialog);
    gtk_widget_destroy(dialog);
    PumpPendingEvents();
    gdk_display_sync(display);
}

void PrintMessage(std::FILE* out, const CString& program, const CString& text) {
    const CString line = program + ": " + PlainLineBreaks(text) + "\n";
    // The text is written by length, not through a format, so "%" is printed as is. Flushing makes
    // the line appear at once.
    std::fwrite(line.GetString(), 1, static_cast<std::size_t>(line.GetLength()), out);
    std::fflush(out);
}

}  // namespace gtkui
