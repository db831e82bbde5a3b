// The progress window "PDF tiskopisy" that dialog IDD_PDFFORM_DIALOG
// describes: a caption, one centred bold line (IDC_WAIT_TEXT) and three
// hidden fields (IDC_DATA_FILE, IDC_XFDF_FILE, IDC_PDF_FILE), about
// 212 x 36 dialog units, centred on the screen, with no close, minimize or
// maximize button.
#pragma once

#include "framework/cstring.h"
#include "platform/desktop.h"

#include <gtk/gtk.h>

#include <map>

namespace gtkui {

// Handles every pending event.
void PumpPendingEvents();

class ProgressWindow : public desktop::ProgressWindow {
public:
    // The window, built but not shown; with onScreen false (there is no
    // display) there is no window, and every operation does nothing.
    explicit ProgressWindow(bool onScreen);
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;
    // Destroys the window; it is gone from the screen when this returns.
    ~ProgressWindow() override;

    void ShowPaths(const CString& dataFile, const CString& xfdfFile, const CString& pdfFile) override;
    // The text of a control of the dialog (IDC_...).
    void SetControlText(int controlId, const CString& text);
    // The wait text (IDC_WAIT_TEXT) as text, cut in the middle with "…"
    // where it is wider than its line.
    void SetWaitTextCutInTheMiddle(const CString& text);
    // The window icon in several sizes (a GList of GdkPixbuf, not taken
    // over: the window keeps references of its own).
    void SetIcons(GList* pixbufs);
    // Shows the window and returns once it has been painted on the screen.
    void Show();
    // Shows the wait cursor over the window, or the normal one again.
    void SetWaitCursor(bool wait);
    // The GTK window, or null when there is none.
    GtkWindow* Window() const { return m_window ? GTK_WINDOW(m_window) : nullptr; }

private:
    void Build();
    void Place(GtkWidget* child, int x, int y, int width, int height);
    static gboolean OnDraw(GtkWidget* widget, cairo_t* cr, gpointer self);
    static void OnRealize(GtkWidget* widget, gpointer self);

    GtkWidget* m_window = nullptr;
    GtkWidget* m_fixed = nullptr;
    std::map<int, GtkWidget*> m_controls;
    int m_baseX = 6;   // dialog base units of the window's font, in pixels
    int m_baseY = 13;
    bool m_drawn = false;
};

}  // namespace gtkui
