/*
 * Builds the GTK window that stands in for dialog IDD_PDFFORM_DIALOG, placing controls at the
 * template's coordinates in dialog units, which are scaled by the bold font's measured size.
 * m_controls maps control ids to widgets, so SetControlText and SetWaitTextCutInTheMiddle reach
 * them by id. Only the wait text is ever shown. Without onScreen nothing is built, and every
 * method returns without effect. Show and the destructor run the main loop themselves, so the
 * window is painted, or gone, before they return.
 */
#include "platform/gtk/progress_window.h"

#include "platform/gtk/glib_ptr.h"
#include "platform/gtk/string_table.h"
#include "res/resource.h"

namespace gtkui {

namespace {

// How long showing the window may wait for it to be painted.
constexpr guint kPaintTimeoutMs = 5000;
// A bound for the handling of pending events, so that a source that keeps
// itself pending cannot hold the program.
constexpr int kMaxPendingRounds = 1000;

struct DialogItem {
    // Place scales x and width by m_baseX/4, and y and height by m_baseY/8.
    int id, x, y, width, height;  // dialog units
};
// The controls of dialog IDD_PDFFORM_DIALOG, in template order.
constexpr DialogItem kEdits[] = {
    {IDC_DATA_FILE, 6, 24, 53, 12},
    {IDC_XFDF_FILE, 72, 24, 54, 12},
    {IDC_PDF_FILE, 138, 24, 60, 12},
};
constexpr DialogItem kWaitText = {IDC_WAIT_TEXT, 6, 12, 198, 8};
constexpr int kDialogWidth = 212;
// With m_baseX 8 and m_baseY 16, the window asks for 212*8/4 = 424 by 36*16/8 = 72 pixels.
constexpr int kDialogHeight = 36;

std::string Displayable(const CString& text) {
    // Invalid UTF-8 is replaced, so the label and the entries accept the text.
    GCharPtr valid(g_utf8_make_valid(text.GetString(), text.GetLength()));
    return valid.get();
}

PangoAttrListPtr BoldAttributes() {
    PangoAttrListPtr attributes(pango_attr_list_new());
    // The whole text is bold; the measuring layout in Build uses the same attributes.
    pango_attr_list_insert(attributes.get(), pango_attr_weight_new(PANGO_WEIGHT_BOLD));
    return attributes;
}

}  // namespace

void PumpPendingEvents() {
    // Each round handles events without blocking. At most 1000 rounds run per call, even if
    // sources stay pending.
    for (int round = 0; round < kMaxPendingRounds && g_main_context_pending(nullptr); ++round)
        g_main_context_iteration(nullptr, FALSE);
}

namespace {

// Runs the main context until done() holds or timeoutMs have passed, then
// handles what is still pending.
template <class Done>
void PumpEventsUntil(Done done, guint timeoutMs) {
    bool timedOut = false;
    // The flag is a local variable, so the timer is removed on return unless it has fired. A fired
    // timer has already removed itself by returning G_SOURCE_REMOVE, so it is not removed a second
    // time.
    const guint timer = g_timeout_add(
        timeoutMs,
        [](gpointer flag) -> gboolean {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        },
        &timedOut);
    while (!done() && !timedOut) g_main_context_iteration(nullptr, TRUE);
    if (!timedOut) g_source_remove(timer);
    PumpPendingEvents();
}

}  // namespace

ProgressWindow::ProgressWindow(bool onScreen) {
    if (onScreen) Build();
}

ProgressWindow::~ProgressWindow() {
    if (!m_window) return;
    // The display is taken before the window is destroyed. Handling pending events and syncing
    // then take the window off the screen before the destructor ends.
    GdkDisplay* display = gtk_widget_get_display(m_window);
    gtk_widget_destroy(m_window);
    PumpPendingEvents();
    gdk_display_sync(display);
}

void ProgressWindow::Build() {
    m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(m_window);
    gtk_window_set_title(window, DialogCaption().GetString());
    gtk_window_set_resizable(window, FALSE);
    gtk_window_set_deletable(window, FALSE);
    gtk_window_set_type_hint(window, GDK_WINDOW_TYPE_HINT_DIALOG);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER);
    g_signal_connect(m_window, "realize", G_CALLBACK(OnRealize), this);
    g_signal_connect_after(m_window, "draw", G_CALLBACK(OnDraw), this);
    // Closing is not offered; should the window manager ask anyway, the
    // window stays until the program is done with it.
    g_signal_connect(m_window, "delete-event", G_CALLBACK(gtk_true), nullptr);

    GtkWidget* label = gtk_label_new("");
    const PangoAttrListPtr bold = BoldAttributes();
    gtk_label_set_attributes(GTK_LABEL(label), bold.get());
    gtk_label_set_justify(GTK_LABEL(label), GTK_JUSTIFY_CENTER);
    gtk_label_set_xalign(GTK_LABEL(label), 0.5f);

    // Dialog units follow the dialog's font: a quarter of its average
    // character width, an eighth of its height.
    const GObjectPtr<PangoLayout> layout(
        gtk_widget_create_pango_layout(label, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    pango_layout_set_attributes(layout.get(), bold.get());
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout.get(), &width, &height);
    // A zero-sized measurement keeps the values m_baseX and m_baseY already had.
    if (width > 0 && height > 0) {
        m_baseX = (width / 26 + 1) / 2;
        m_baseY = height;
    }

    m_fixed = gtk_fixed_new();
    gtk_widget_set_size_request(m_fixed, kDialogWidth * m_baseX / 4, kDialogHeight * m_baseY / 8);
    gtk_container_add(GTK_CONTAINER(m_window), m_fixed);
    for (const DialogItem& item : kEdits) {
        GtkWidget* edit = gtk_entry_new();
        gtk_editable_set_editable(GTK_EDITABLE(edit), FALSE);
        gtk_widget_set_no_show_all(edit, TRUE);  // never shown
        // The entries exist only so that SetControlText can hold their texts; gtk_widget_show_all
        // skips them.
        m_controls[item.id] = edit;
        Place(edit, item.x, item.y, item.width, item.height);
    }
    m_controls[kWaitText.id] = label;
    Place(label, kWaitText.x, kWaitText.y, kWaitText.width, kWaitText.height);
}

void ProgressWindow::Place(GtkWidget* child, int x, int y, int width, int height) {
    gtk_widget_set_size_request(child, width * m_baseX / 4, height * m_baseY / 8);
    gtk_fixed_put(GTK_FIXED(m_fixed), child, x * m_baseX / 4, y * m_baseY / 8);
}

void ProgressWindow::ShowPaths(const CString& dataFile, const CString& xfdfFile,
                               const CString& pdfFile) {
    SetControlText(IDC_DATA_FILE, dataFile);
    SetControlText(IDC_XFDF_FILE, xfdfFile);
    SetControlText(IDC_PDF_FILE, pdfFile);
}

void ProgressWindow::SetControlText(int controlId, const CString& text) {
    const auto control = m_controls.find(controlId);
    if (control == m_controls.end()) return;
    const std::string shown = Displayable(text);
    // The wait text is a label and the three file controls are entries; each takes its text
    // through its own call.
    if (GTK_IS_LABEL(control->second))
        gtk_label_set_text(GTK_LABEL(control->second), shown.c_str());
    else
        gtk_entry_set_text(GTK_ENTRY(control->second), shown.c_str());
}

void ProgressWindow::SetWaitTextCutInTheMiddle(const CString& text) {
    const auto control = m_controls.find(IDC_WAIT_TEXT);
    if (control == m_controls.end()) return;
    GtkLabel* label = GTK_LABEL(control->second);
    // The middle ellipsis stays set on the label, so a long path keeps its start and its end.
    gtk_label_set_ellipsize(label, PANGO_ELLIPSIZE_MIDDLE);
    const std::string shown = Displayable(text);
    gtk_label_set_text(label, shown.c_str());
}

void ProgressWindow::SetIcons(GList* pixbufs) {
    if (m_window && pixbufs) gtk_window_set_icon_list(GTK_WINDOW(m_window), pixbufs);
}

void ProgressWindow::Show() {
    if (!m_window) return;
    gtk_widget_show_all(m_window);
    gtk_window_present(GTK_WINDOW(m_window));
    // Waits for the first draw, flagged by OnDraw, for at most 5 seconds, so the window is on
    // screen before work starts.
    PumpEventsUntil([this] { return m_drawn; }, kPaintTimeoutMs);
    gdk_display_sync(gtk_widget_get_display(m_window));
}

void ProgressWindow::SetWaitCursor(bool wait) {
    GdkWindow* window = m_window ? gtk_widget_get_window(m_window) : nullptr;
    if (!window) return;
    GdkDisplay* display = gdk_window_get_display(window);
    // A null cursor restores the default one. Before the window is realized there is no GdkWindow,
    // so nothing happens.
    const GObjectPtr<GdkCursor> cursor(wait ? gdk_cursor_new_from_name(display, "wait") : nullptr);
    gdk_window_set_cursor(window, cursor.get());
    gdk_display_flush(display);
}

gboolean ProgressWindow::OnDraw(GtkWidget*, cairo_t*, gpointer self) {
    static_cast<ProgressWindow*>(self)->m_drawn = true;
    // Returning FALSE lets later handlers of the draw signal still run.
    return FALSE;
}

void ProgressWindow::OnRealize(GtkWidget* widget, gpointer) {
    GdkWindow* window = gtk_widget_get_window(widget);
    // Only moving is offered, with a title and border but no window buttons.
    gdk_window_set_functions(window, GDK_FUNC_MOVE);
    gdk_window_set_decorations(window, static_cast<GdkWMDecoration>(GDK_DECOR_BORDER | GDK_DECOR_TITLE));
}

}  // namespace gtkui
