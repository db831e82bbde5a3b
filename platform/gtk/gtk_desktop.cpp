/*
 * Implements desktop::Desktop with GTK, working with or without a screen. It keeps the program's
 * name and arguments and tries to open the display once, at construction. The progress window
 * exists only during ShowProgressWindow, held by WindowScope. Messages appear in a dialog when
 * there is a screen and go to stderr otherwise. The wait cursor hooks count nesting, so that only
 * the outermost begin and end switch the cursor, and only while the window exists. File-type
 * questions and launches are handed to the GIO handlers.
 */
#include "platform/gtk/gtk_desktop.h"

#include "framework/user_feedback.h"
#include "platform/gtk/gio_handlers.h"
#include "platform/gtk/glib_ptr.h"
#include "platform/gtk/message_box.h"
#include "platform/gtk/progress_window.h"
#include "platform/gtk/string_table.h"
#include "res/resource.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

extern "C" void pdfform_icons_register_resource(void);

namespace gtkui {

namespace {

constexpr char kIconResourceFolder[] = "/org/pdfform/icons";

// The program's file name without its folder and extension.
CString ProgramName(const char* argv0) {
    // For example, /usr/bin/pdfform.bin gives pdfform. A leading dot, as in .hidden, is kept
    // because dot must be above 0, and a name left empty, as from a/, falls back to pdfform.
    std::string name = argv0 ? argv0 : "pdfform";
    const auto slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name.empty() ? CString("pdfform") : CString(name);
}

// GTK opens the display with no arguments of the program.
bool OpenDisplay(const char* argv0) {
    gtk_disable_setlocale();  // nothing the program writes may depend on the locale
    // GTK sees only the program name, so it reads and removes none of the options, which stay in
    // m_arguments.
    char* args[] = {const_cast<char*>(argv0 ? argv0 : "pdfform"), nullptr};
    int argc = 1;
    char** argv = args;
    // False when no display can be opened; the program then runs without a screen.
    return gtk_init_check(&argc, &argv) != FALSE;
}

// The pictures of the application icon (IDR_MAINFRAME), largest first;
// empty when the program was built without them.
GObjectListPtr LoadIconPictures() {
    // The resource bundle must be registered before its folder can be enumerated.
    pdfform_icons_register_resource();
    GObjectListPtr pictures;
    const GStrvPtr names(
        g_resources_enumerate_children(kIconResourceFolder, G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr));
    // names is null when the folder is missing, which leaves the list empty.
    for (char** name = names.get(); name && *name; ++name) {
        const std::string path = std::string(kIconResourceFolder) + "/" + *name;
        // A picture that fails to load is skipped. Each picture is prepended, so the list runs in
        // reverse of the enumeration order and owns one reference per picture.
        if (GdkPixbuf* picture = gdk_pixbuf_new_from_resource(path.c_str(), nullptr))
            pictures.reset(g_list_prepend(pictures.release(), picture));
    }
    return pictures;
}

class GtkDesktop : public desktop::Desktop {
public:
    // Only argv[1] onwards become Arguments(), and argv[0] gives the program name.
    GtkDesktop(int argc, char** argv) : m_program(ProgramName(argc > 0 ? argv[0] : nullptr)) {
        for (int i = 1; i < argc; ++i) m_arguments.emplace_back(argv[i]);
        m_onScreen = OpenDisplay(argc > 0 ? argv[0] : nullptr);
        // The hooks capture this, so the destructor clears them before the object goes away.
        SetWaitCursorHooks({[this] { BeginWait(); }, [this] { RestoreWait(); }, [this] { EndWait(); }});
    }
    ~GtkDesktop() override { SetWaitCursorHooks({}); }
    GtkDesktop(const GtkDesktop&) = delete;
    GtkDesktop& operator=(const GtkDesktop&) = delete;

    std::vector<CString> Arguments() override { return m_arguments; }
    bool SlashStartsOption() const override { return false; }
    CString LoadText(unsigned id) override { return LoadStringResource(id); }

    void ShowProgressWindow(desktop::ProgressEvents& events) override {
        // Creates the window now and destroys it on any way out of this method, so m_window is set
        // only while the window is up. The icons are loaded once, on the first show, and only when
        // there is a screen.
        const WindowScope scope(m_window, m_onScreen);
        if (m_onScreen) {
            if (!m_icons) m_icons = LoadIconPictures();
            m_window->SetIcons(m_icons.get());
        }
        m_window->SetControlText(IDC_WAIT_TEXT, LoadText(IDS_WAIT_TEXT));
        // The events see the window before it is shown and hear of it again once it has been
        // shown.
        events.OnCreated(*m_window);
        m_window->Show();
        events.OnShown();
    }

    void ShowMessage(const CString& text, desktop::MessageIcon icon) override {
        if (!m_onScreen) {
            PrintMessage(stderr, m_program, text);
            return;
        }
        // The dialog sits over the progress window while that window is up, and has no parent
        // otherwise.
        ShowMessageDialog(m_window ? m_window->Window() : nullptr, m_program, text, icon);
    }

    bool OpenWithHandler(const CString& file) override {
        // With a screen, the display's launch context is used, and without one a plain context.
        // GObjectPtr drops it after the call, which has already waited for the launch.
        GObjectPtr<GAppLaunchContext> context(
            m_onScreen ? G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(gdk_display_get_default()))
                       : g_app_launch_context_new());
        return OpenXfdfWithDefaultApplication(file, context.get());
    }

    bool PdfHandlerNameContains(const char* name) override {
        const std::optional<std::string> displayName = DefaultPdfApplicationName();
        // A case-sensitive substring test on the display name; false when there is no default PDF
        // application.
        return displayName && displayName->find(name) != std::string::npos;
    }

    desktop::OpenCommandLookup FindPdfOpenCommand() override { return DefaultPdfOpenCommand(); }

    desktop::LaunchResult RunOpenCommand(const desktop::OpenCommand& command) override {
        // The full command line is checked before any wait cursor is set.
        if (command.line.GetLength() > desktop::kLongestCommandLine) return desktop::LaunchResult::tooLong;
        CWaitCursor wait;
        const bool started = StartOpenCommand(command.templ, command.file);
        wait.Restore();
        return started ? desktop::LaunchResult::started : desktop::LaunchResult::failed;
    }

private:
    // The progress window while it is up, destroyed on every path out.
    class WindowScope {
    public:
        WindowScope(std::unique_ptr<ProgressWindow>& window, bool onScreen) : m_window(window) {
            m_window = std::make_unique<ProgressWindow>(onScreen);
        }
        ~WindowScope() { m_window.reset(); }
        WindowScope(const WindowScope&) = delete;
        WindowScope& operator=(const WindowScope&) = delete;

    private:
        std::unique_ptr<ProgressWindow>& m_window;
    };

    void BeginWait() {
        // Only the first begin of a nesting turns the cursor on. Begin, Begin, End leaves the
        // depth at 1 and the cursor on.
        if (m_waitDepth++ == 0) SetWaitCursor(true);
    }
    void RestoreWait() {
        if (m_waitDepth > 0) SetWaitCursor(true);
    }
    void EndWait() {
        // An end at depth 0 does nothing, so an unmatched end cannot drive the depth below zero.
        if (m_waitDepth > 0 && --m_waitDepth == 0) SetWaitCursor(false);
    }
    void SetWaitCursor(bool wait) {
        // Without a window, the depth still counts but the cursor is left alone.
        if (m_window) m_window->SetWaitCursor(wait);
    }

    CString m_program;
    std::vector<CString> m_arguments;
    bool m_onScreen = false;
    std::unique_ptr<ProgressWindow> m_window;  // while the progress window is up
    // Kept across shows, so the pictures are loaded only once.
    GObjectListPtr m_icons;
    int m_waitDepth = 0;
};

}  // namespace

std::unique_ptr<desktop::Desktop> CreateGtkDesktop(int argc, char** argv) {
    return std::make_unique<GtkDesktop>(argc, argv);
}

}  // namespace gtkui
