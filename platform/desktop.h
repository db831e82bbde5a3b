// What the desktop program pdfform asks of the desktop it runs on: whole
// tasks in the program's words. The shell (shell/) decides what is done and
// in which order, which messages are shown and when the fallback runs; a
// back end does each task with its own system's calls.
//
// The back ends:
//   platform/win32/  Windows: the Win32 calls, written over a seam of their
//                    own (system_calls.h) so that their order runs in tests
//   platform/gtk/    Linux: GTK 3 for the windows, GIO for the file types
//                    and the launch (with platform/desktop_entry/ for the
//                    command lines of desktop entries)
//   tests/shell/     a recording fake, on which the shell's tests run
//
// How to add a desktop:
//   1. a folder platform/<name>/ with a class implementing desktop::Desktop
//      below, and a CMakeLists.txt making it a library that links its
//      system's libraries privately;
//   2. in platform/CMakeLists.txt, the condition that picks that folder;
//   3. an entry point shell/main_<name>.cpp that makes the back end and
//      returns RunPdfForm(backEnd) (shell/pdfform_app.h), and its
//      executable in shell/CMakeLists.txt.
// Nothing else in shell/ changes. The shell's scenarios (tests/shell/) say
// what each task must answer; the texts come from res/texts.h by the names
// of res/resource.h; the file types are those of platform/file_types.h.
//
// Texts and paths are byte strings in UTF-8 (pdfform.exe keeps them so and
// names files through the wide calls). A back end converts text only where
// it hands it to its system.
//
// A back end also installs the framework's wait cursor
// (framework/user_feedback.h) for its lifetime, so that reading and writing
// a document show it.
#pragma once

#include "framework/cstring.h"

#include <vector>

namespace desktop {

enum class MessageIcon {
    error,    // the program's own messages
    warning,  // the framework's failure messages (an exclamation mark)
};

// The progress window while the program works in it.
class ProgressWindow {
public:
    virtual ~ProgressWindow() = default;
    // Puts the three paths into the window's hidden fields (IDC_DATA_FILE,
    // IDC_XFDF_FILE, IDC_PDF_FILE), in that order. Until then they hold
    // empty texts.
    virtual void ShowPaths(const CString& dataFile, const CString& xfdfFile,
                           const CString& pdfFile) = 0;
};

// What the program does while the progress window is up.
class ProgressEvents {
public:
    virtual ~ProgressEvents() = default;
    // The window exists, with its caption, its icon and the wait text
    // (IDS_WAIT_TEXT), but has not been shown yet (on Windows this runs
    // inside the dialog's initialization). A message shown now comes before
    // the window appears. window lives until OnShown has returned.
    virtual void OnCreated(ProgressWindow& window) = 0;
    // The window is on the screen; it goes once this returns.
    virtual void OnShown() = 0;
};

// The open command of the default PDF handler, as found.
struct OpenCommandLookup {
    enum class Result {
        found,    // command holds it (it may be empty)
        missing,  // the handler has no open command the program can use
        tooLong,  // longer than kLongestOpenCommand, or unreadable for its length
    };
    Result result = Result::missing;
    // A template in which "%1" stands for the file to open.
    CString command;
};

// The limits of an open command, in bytes: the command as found, and the
// command line once the file is put in. They are the Windows program's
// buffers (260 and 520 bytes with the terminating zero byte); every desktop
// keeps them, so that a handler's command fails alike on each.
inline constexpr int kLongestOpenCommand = 259;
inline constexpr int kLongestCommandLine = 519;

// An open command to run for one file.
struct OpenCommand {
    CString templ;  // as the lookup found it
    CString file;   // the absolute path of the file
    // templ with every "%1" replaced by file (the shell's substitution rule).
    // A back end that runs one command line (Windows) runs this; one that
    // starts a program with arguments (Linux) splits templ and puts file
    // into each argument itself, so that the file is always inside one
    // argument.
    CString line;
};

enum class LaunchResult {
    started,  // the program was started (it is not waited for)
    tooLong,  // the command line is longer than kLongestCommandLine
    failed,   // nothing could be started
};

class Desktop {
public:
    virtual ~Desktop() = default;

    // The process's arguments, program name excluded.
    virtual std::vector<CString> Arguments() = 0;
    // Whether an argument beginning with "/" is an option (Windows) rather
    // than a path (Linux).
    virtual bool SlashStartsOption() const = 0;

    // The program's text of string resource id (an IDS_ name of
    // res/resource.h); empty when there is none.
    virtual CString LoadText(unsigned id) = 0;

    // The progress window "PDF tiskopisy" (dialog IDD_PDFFORM_DIALOG, icon
    // IDR_MAINFRAME, wait text IDS_WAIT_TEXT), centred, without a close
    // button: made, with events.OnCreated run inside the making; shown in
    // its normal state and painted; events.OnShown; then destroyed. Returns
    // once it is gone from the screen.
    virtual void ShowProgressWindow(ProgressEvents& events) = 0;

    // A modal message box with text, icon and one OK button, captioned with
    // the program's file name without its extension, kept above the
    // progress window while that exists. Returns when it is dismissed.
    virtual void ShowMessage(const CString& text, MessageIcon icon) = 0;

    // Opens file (an XFDF file, kXfdfType) with the desktop's handler for
    // its type, shown maximized. True when the handler was started.
    virtual bool OpenWithHandler(const CString& file) = 0;

    // Whether the display name of the desktop's default handler for PDF
    // files (kPdfType) contains name: an exact, case-sensitive search
    // anywhere in it, by the characters of the desktop's code page. False
    // when there is no handler or its name cannot be read. The handler's
    // open command is not looked at.
    virtual bool PdfHandlerNameContains(const char* name) = 0;

    // The open command of the desktop's default handler for PDF files,
    // looked up afresh.
    virtual OpenCommandLookup FindPdfOpenCommand() = 0;

    // Runs command under the wait cursor, without waiting for it.
    virtual LaunchResult RunOpenCommand(const OpenCommand& command) = 0;
};

}  // namespace desktop
