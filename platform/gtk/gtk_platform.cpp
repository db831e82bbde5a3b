/*
 * Implements os::Platform for a program written against dialog-style calls. One ProgressWindow
 * stands in for dialog IDD_PDFFORM_DIALOG, and a window handle is just that window's address. Find
 * matches handles against it, so any other or stale handle is ignored. The constructor decides
 * once whether a display opened. That flag chooses between GTK dialogs and lines on standard
 * error, and between the display's launch context and a plain GIO one. The painting calls do
 * nothing because GTK draws the window itself.
 */
#include "platform/gtk/gtk_platform.h"

#include "platform/gtk/gio_launch.h"
#include "platform/gtk/gio_registry.h"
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

// Registers the compiled-in resource bundle that holds the icon pictures; LoadIconPictures calls
// it before enumerating the folder.
extern "C" void pdfform_icons_register_resource(void);

namespace gtkui {

namespace {

constexpr char kIconResourceFolder[] = "/org/pdfform/icons";

// The program's file name without its folder and extension.
CString ProgramName(const char* argv0) {
    // A null argv0 falls back to the default name. For example, "/usr/bin/pdfform.sh" becomes
    // "pdfform", and "/x/.cfg" stays ".cfg" because a leading dot is kept.
    std::string name = argv0 ? argv0 : "pdfform";
    const auto slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    // A name that ends in "/" leaves nothing after the erase and falls back to "pdfform".
    return name.empty() ? CString("pdfform") : CString(name);
}

// GTK opens the display with no arguments of the program.
bool OpenDisplay(const char* argv0) {
    gtk_disable_setlocale();  // nothing the program writes may depend on the locale
    // Only the program name is passed, so gtk_init_check cannot consume or reorder the program's
    // own arguments, which the constructor copies from the real argv.
    char* args[] = {const_cast<char*>(argv0 ? argv0 : "pdfform"), nullptr};
    int argc = 1;
    char** argv = args;
    return gtk_init_check(&argc, &argv) != FALSE;
}

// The pictures of the application icon, largest first; empty when the
// program was built without them.
GList* LoadIconPictures() {
    pdfform_icons_register_resource();
    GList* pictures = nullptr;
    // A missing folder gives null names and so an empty list. Pictures that fail to load are
    // skipped, and g_list_prepend reverses the enumeration order.
    char** names = g_resources_enumerate_children(kIconResourceFolder, G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
    for (char** name = names; name && *name; ++name) {
        const std::string path = std::string(kIconResourceFolder) + "/" + *name;
        if (GdkPixbuf* picture = gdk_pixbuf_new_from_resource(path.c_str(), nullptr))
            pictures = g_list_prepend(pictures, picture);
    }
    g_strfreev(names);
    return pictures;
}

class GtkPlatform : public os::Platform {
public:
    GtkPlatform(int argc, char** argv) : m_program(ProgramName(argc > 0 ? argv[0] : nullptr)) {
        // Copies every argument after argv[0], before GTK is initialised.
        for (int i = 1; i < argc; ++i) m_arguments.emplace_back(argv[i]);
        m_onScreen = OpenDisplay(argc > 0 ? argv[0] : nullptr);
    }
    ~GtkPlatform() override {
        // The window is destroyed first, so it no longer refers to the pictures in m_icons when
        // they are unreferenced.
        m_window.reset();
        g_list_free_full(m_icons, g_object_unref);
    }

    void InitCommonControls() override {}
    std::vector<CString> GetArguments() override { return m_arguments; }
    bool SlashStartsOption() const override { return false; }
    CString LoadString(unsigned id) override { return LoadStringResource(id); }

    os::IconHandle LoadIcon(unsigned id) override {
        // Only the main frame's icon exists, and only on screen. The list is loaded on the first
        // call and cached, and the GList itself serves as the handle.
        if (id != IDR_MAINFRAME || !m_onScreen) return nullptr;
        if (!m_icons) m_icons = LoadIconPictures();
        return m_icons;
    }

    os::WindowHandle CreateDialogFromTemplate(unsigned templateId, os::DialogEvents& events) override {
        // At most one window exists: another template, or a second call while one is alive, gets
        // nullptr. OnInitDialog runs before Show, so the first painted frame already holds its
        // texts and icons.
        if (templateId != IDD_PDFFORM_DIALOG || m_window) return nullptr;
        m_window = std::make_unique<ProgressWindow>(m_onScreen);
        events.OnInitDialog(m_window.get());
        m_window->Show();  // the template's window is visible once created
        return m_window.get();
    }

    void ShowWindow(os::WindowHandle window, int) override {
        if (ProgressWindow* progress = Find(window)) progress->Show();
    }

    void DestroyWindow(os::WindowHandle window) override {
        // Resetting m_window makes the old handle unknown to Find, so later calls with it do
        // nothing.
        if (Find(window)) m_window.reset();
    }

    void SetIcon(os::WindowHandle window, os::IconHandle icon, BOOL) override {
        if (ProgressWindow* progress = Find(window)) progress->SetIcons(static_cast<GList*>(icon));
    }

    void SetDlgItemText(os::WindowHandle window, int controlId, const CString& text) override {
        if (ProgressWindow* progress = Find(window)) progress->SetControlText(controlId, text);
    }

    // GTK paints the window itself, the minimized one too (the window
    // manager shows its icon), so the dialog's painting is never asked for.
    bool IsIconic(os::WindowHandle window) override {
        ProgressWindow* progress = Find(window);
        return progress && progress->IsIconic();
    }
    os::PaintContext BeginPaint(os::WindowHandle) override { return nullptr; }
    void EndPaint(os::WindowHandle, os::PaintContext) override {}
    void SendIconEraseBackground(os::WindowHandle, os::PaintContext) override {}
    void GetIconSize(int& width, int& height) override { width = height = 32; }
    os::ClientRect GetClientRect(os::WindowHandle) override { return {}; }
    void DrawIcon(os::PaintContext, int, int, os::IconHandle) override {}
    void DefaultPaint(os::WindowHandle) override {}

    void MessageBox(os::WindowHandle owner, const CString& text, os::MessageIcon icon) override {
        if (!m_onScreen) {
            PrintMessage(stderr, m_program, text);
            return;
        }
        ProgressWindow* progress = Find(owner);
        // The owner counts only when it is the live window; otherwise the dialog has no parent and
        // is centred on the screen.
        ShowMessageDialog(progress ? progress->Window() : nullptr, m_program, text, icon);
    }

    void BeginWaitCursor() override {
        // Counts nested calls, so only the outermost pair switches the cursor. For example, Begin,
        // Begin, End leaves depth 1 and the wait cursor stays; the second End clears it.
        if (m_waitDepth++ == 0) SetWaitCursor(true);
    }
    void RestoreWaitCursor() override {
        // Re-applies the wait cursor only while some BeginWaitCursor is still open.
        if (m_waitDepth > 0) SetWaitCursor(true);
    }
    void EndWaitCursor() override {
        if (m_waitDepth > 0 && --m_waitDepth == 0) SetWaitCursor(false);
    }

    long ShellOpen(const CString& file, int) override {
        // On screen, the launch context comes from the default display; otherwise it is a plain
        // GIO context.
        GObjectPtr<GAppLaunchContext> context(
            m_onScreen ? G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(gdk_display_get_default()))
                       : g_app_launch_context_new());
        return OpenXfdfWithDefaultApplication(file, context.get());
    }

    long RegOpenKey(const CString& subKey, os::RegKey& key) override { return OpenRegistryKey(subKey, key); }
    long RegQueryDefaultValue(os::RegKey key, char* buffer, unsigned long& size) override {
        return QueryRegistryDefaultValue(key, buffer, size);
    }
    void RegCloseKey(os::RegKey key) override { CloseRegistryKey(key); }

    bool StartCommand(const os::CommandLaunch& launch, int) override {
        return StartOpenCommand(launch.templ, launch.file);
    }

private:
    ProgressWindow* Find(os::WindowHandle window) const {
        // A null handle, or any handle other than the live window's address, maps to nullptr.
        return window && window == m_window.get() ? m_window.get() : nullptr;
    }
    void SetWaitCursor(bool wait) {
        if (m_window) m_window->SetWaitCursor(wait);
    }

    CString m_program;
    std::vector<CString> m_arguments;
    bool m_onScreen = false;
    std::unique_ptr<ProgressWindow> m_window;
    GList* m_icons = nullptr;
    // The number of open BeginWaitCursor calls; it never goes below zero because EndWaitCursor
    // only decrements when it is positive.
    int m_waitDepth = 0;
};

}  // namespace

std::unique_ptr<os::Platform> CreateGtkPlatform(int argc, char** argv) {
    return std::make_unique<GtkPlatform>(argc, argv);
}

}  // namespace gtkui
