// The desktop program's one door to the operating system: the progress
// window, message boxes, the wait cursor, the shell's open, the registry's
// file-type entries and the start of a command. Back ends: platform/win32/
// (Win32), platform/gtk/ (GTK 3 and GIO) and the recording fake of the tests.
//
// Texts and paths are byte strings: the data file's bytes on Windows (ANSI
// code page), UTF-8 on Linux. A back end converts only where it shows text
// to a person.
#pragma once

#include "framework/cstring.h"
#include "framework/types.h"

#include <cstring>
#include <vector>

namespace os {

using WindowHandle = void*;
using IconHandle = void*;
using PaintContext = void*;
using RegKey = void*;

// Show commands, as the Win32 API numbers them.
constexpr int kShowNormal = 1;     // SW_SHOWNORMAL
constexpr int kShowMaximized = 3;  // SW_SHOWMAXIMIZED
constexpr int kShowDefault = 10;   // SW_SHOWDEFAULT

// Registry results.
constexpr long kRegSuccess = 0;     // ERROR_SUCCESS
constexpr long kRegNotFound = 2;    // ERROR_FILE_NOT_FOUND
constexpr long kRegMoreData = 234;  // ERROR_MORE_DATA: the value does not fit

enum class MessageIcon {
    error,    // the program's own messages
    warning,  // the framework's failure messages (exclamation icon)
};

struct ClientRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// What the dialog hands the back end for the messages it handles.
class DialogEvents {
public:
    virtual ~DialogEvents() = default;
    // Runs inside CreateDialogFromTemplate, before the window is first shown.
    virtual BOOL OnInitDialog(WindowHandle self) = 0;
    // The window needs painting.
    virtual void OnPaint() = 0;
    // The icon to show while the minimized window is dragged.
    virtual IconHandle OnQueryDragIcon() = 0;
};

// A command to start in place of the PDF viewer: the registered template,
// the file to open (the absolute path that was saved), and the command line
// with every "%1" of the template already replaced by the file. A back end
// that runs a command line as one string (Win32) uses commandLine; one that
// starts a program with an argument vector (Linux) splits the template and
// puts the file into each argument, so that the file is always inside one
// argument.
struct CommandLaunch {
    CString templ;
    CString file;
    CString commandLine;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Start-up.
    virtual void InitCommonControls() = 0;
    // The process's arguments, program name excluded.
    virtual std::vector<CString> GetArguments() = 0;
    // Whether an argument beginning with "/" is an option (Windows) rather
    // than a path (Linux).
    virtual bool SlashStartsOption() const = 0;

    // Resources: a string table entry (empty when there is none), an icon.
    virtual CString LoadString(unsigned id) = 0;
    virtual IconHandle LoadIcon(unsigned id) = 0;

    // The modeless progress dialog from template templateId. The events'
    // OnInitDialog runs inside this call. Returns null on failure.
    virtual WindowHandle CreateDialogFromTemplate(unsigned templateId, DialogEvents& events) = 0;
    // Shows the window and brings it on the screen before returning.
    virtual void ShowWindow(WindowHandle window, int showCommand) = 0;
    // The window is gone from the screen when this returns.
    virtual void DestroyWindow(WindowHandle window) = 0;
    virtual void SetIcon(WindowHandle window, IconHandle icon, BOOL bigIcon) = 0;
    virtual void SetDlgItemText(WindowHandle window, int controlId, const CString& text) = 0;

    // Painting of the minimized window.
    virtual bool IsIconic(WindowHandle window) = 0;
    virtual PaintContext BeginPaint(WindowHandle window) = 0;
    virtual void EndPaint(WindowHandle window, PaintContext dc) = 0;
    virtual void SendIconEraseBackground(WindowHandle window, PaintContext dc) = 0;
    virtual void GetIconSize(int& width, int& height) = 0;
    virtual ClientRect GetClientRect(WindowHandle window) = 0;
    virtual void DrawIcon(PaintContext dc, int x, int y, IconHandle icon) = 0;
    // The dialog's own painting, when the window is not minimized.
    virtual void DefaultPaint(WindowHandle window) = 0;

    // A modal message box with one OK button, owned by owner (may be null),
    // captioned with the program's file name without its extension.
    virtual void MessageBox(WindowHandle owner, const CString& text, MessageIcon icon) = 0;

    // The wait cursor.
    virtual void BeginWaitCursor() = 0;
    virtual void RestoreWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;

    // The shell's "open" of file with its registered handler. Returns a
    // value greater than 32 on success, as ShellExecute does.
    virtual long ShellOpen(const CString& file, int showCommand) = 0;

    // The registry under HKEY_CLASSES_ROOT, read only.
    virtual long RegOpenKey(const CString& subKey, RegKey& key) = 0;
    // Reads the key's default value into buffer, with its terminating zero
    // byte. size is the buffer's size on entry and the count of bytes
    // stored (zero byte included) on return. A value that does not fit
    // fails with kRegMoreData and leaves the buffer's content undefined.
    virtual long RegQueryDefaultValue(RegKey key, char* buffer, unsigned long& size) = 0;
    virtual void RegCloseKey(RegKey key) = 0;

    // Whether text (zero-terminated) contains sub, searched as the system's
    // multibyte substring search does: on Windows (_mbsstr) a double-byte
    // character of the ANSI code page is one unit, so that no match begins
    // inside one. The default compares bytes, which is the same for every
    // single-byte code page and for UTF-8.
    virtual bool ContainsText(const char* text, const char* sub) {
        return std::strstr(text, sub) != nullptr;
    }

    // Starts the command without waiting for it (WinExec). Returns whether
    // a program was started.
    virtual bool StartCommand(const CommandLaunch& launch, int showCommand) = 0;
};

}  // namespace os
