// What pdfform-view asks of the desktop it runs on: whole tasks in texts and
// paths. The flow (view/show_xfdf.h) decides what is done and in which
// order, the exit statuses, the cache folder's rules, the fill and the
// messages about it; a back end does each task with its own system's calls.
//
// The back ends:
//   platform/win32/win32_viewer.h  Windows, over the seam of the Win32 calls
//                                  (system_calls.h), so that its rules run in
//                                  tests against the recording fake
//   platform/gtk/gtk_viewer.h      Linux: GTK 3 for the windows, GIO for the
//                                  PDF viewer and the registration
//   tests/view/fake_viewer.h       a recording fake, on which the flow's
//                                  tests run
//
// How to add a desktop to pdfform-view:
//   1. a class implementing viewer::Viewer below, in the folder of that
//      desktop's back end (platform/<name>/), built into a library that
//      links its system's libraries privately;
//   2. an entry point view/main_<name>.cpp that answers the fill worker's
//      option first (fill/fill_worker.h), then makes the back end and
//      returns RunPdfformView(backEnd) (view/show_xfdf.h), and its
//      executable in view/CMakeLists.txt.
// Nothing else in view/ changes; the flow's scenarios (tests/view/) say what
// each task must answer.
//
// Texts and paths are UTF-8 byte strings; a back end converts them only
// where it hands them to its system. Paths are in the system's own form
// (with "\" on Windows).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace viewer {

// What the command line of this desktop takes besides the XFDF file.
struct CommandLineRules {
    bool slashOptions = false;  // "/?", "/quiet", "/all-users" too (Windows)
    bool allUsers = false;      // --all-users: registration for the machine
    bool force = false;         // --force: --register replaces another handler
    char separator = '/';       // between the folders of a path
};

enum class MessageKind { error, warning, information };

// Why the usage is shown.
enum class Usage {
    asked,              // --help
    wrongArguments,     // a command line the program does not take
    wrongRegistration,  // --register or --unregister with options it does not take
};

// The result of opening a PDF file with the desktop's viewer.
struct OpenResult {
    enum class Outcome {
        started,   // the viewer was started (it is not waited for)
        noViewer,  // the desktop has no application for PDF files
        failed,    // the application could not be started
    };
    Outcome outcome = Outcome::started;
    std::string detail;  // the system's words, may be empty
};

// The user's folder for data that may be thrown away, where the filled
// copies go (in a folder "pdfform" of their own).
struct CacheHome {
    std::string path;        // empty when the system does not know it
    std::string name;        // how the user knows the folder ("%LOCALAPPDATA%")
    std::string whyUnknown;  // when path is empty: what failed
};

// The XFDF file named on the command line.
struct XfdfArgument {
    std::string path;      // absolute
    bool tooLong = false;  // longer than the system's programs take
};

struct RegistrationCommand {
    bool unregister = false;  // --unregister, else --register
    bool force = false;
    bool allUsers = false;
    bool quiet = false;  // no message of success (a back end that shows boxes shows none at all)
    bool purge = false;  // --unregister --purge: the flow removes every copy of the program's naming
};

enum class RegistrationOutcome {
    done,       // registered, or removed
    keptOther,  // another program keeps XFDF files: nothing changed
    failed,     // could not be written or removed (the back end said why)
};

class Viewer {
public:
    virtual ~Viewer() = default;

    // The process's arguments, program name excluded.
    virtual std::vector<std::string> Arguments() = 0;
    virtual CommandLineRules Rules() const = 0;

    // The program's usage, worded by the back end (the options differ by
    // system). Asked for, it goes where the user reads it (standard output;
    // a box on Windows); after wrong arguments, where errors go, and on
    // Windows nowhere when quiet. False when the usage that was asked for
    // could not be written (the back end has said why).
    virtual bool ShowUsage(Usage why, bool quiet) = 0;
    // The version line ("pdfform-view 1.0.0"), as ShowUsage shows the usage
    // asked for.
    virtual bool ShowVersion(const std::string& text) = 0;

    // A message to the person at the desktop: english on standard error
    // ("pdfform-view: " before it), czech in a modal box with the kind's
    // icon where there is a display. Returns when the box is dismissed.
    virtual void ShowMessage(MessageKind kind, const std::string& czech, const std::string& english) = 0;

    // Runs work and returns when it has ended, or throws what it threw.
    // Where there is a display, work runs on a thread of its own while the
    // desktop's events are handled, and once it takes longer than a moment,
    // the progress window shows text; the window is gone before this
    // returns.
    virtual void RunShowingProgress(const std::function<void()>& work, const std::string& text) = 0;

    // Opens the PDF file at path with the desktop's application for PDF
    // files; returns once it has been started.
    virtual OpenResult OpenPdf(const std::string& path) = 0;

    // Where the filled copies go.
    virtual CacheHome FindCacheHome() = 0;

    // The XFDF file that argument names (a path, or where the desktop
    // hands them so, a URI).
    virtual XfdfArgument XfdfPathOf(const std::string& argument) = 0;

    // Bytes in the system's ANSI code page as UTF-8; nothing where the system
    // has no such code page. (The desktop program on Windows writes the
    // form's path into the XFDF file in it.)
    virtual std::optional<std::string> Utf8OfAnsi(std::string_view bytes) = 0;

    // Makes pdfform-view the program for XFDF files, or no longer, and says
    // so (unless quiet) in the desktop's way.
    virtual RegistrationOutcome Register(const RegistrationCommand& command) = 0;

    // Removes the user's registration of this program when it points at a
    // program that no longer exists (left by an uninstalled or moved copy),
    // without a word: the flow asks it at every start. Nothing where a
    // registration cannot point at a missing program.
    virtual void RemoveStaleRegistration() = 0;
};

}  // namespace viewer
