// The Win32 calls that the Windows back end makes, one function each, with
// handles of their own: the seam between the back end's logic (which
// compiles everywhere, and whose order of calls the tests follow with a
// recording fake) and the system (system_calls_windows.h, Windows only).
//
// Each function is the Win32 call of the same name, or the one named in its
// comment. Paths, commands and registry values are byte strings: UTF-8 in
// pdfform.exe, which the system side hands to the wide (W) calls, or bytes
// of the ANSI code page for the A calls (see system_calls_windows.h); text
// shown to a person is converted to Unicode inside the system side.
#pragma once

#include "framework/cstring.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win32 {

// Handles: the system's own (HWND, HICON, HCURSOR, HDC, HKEY) in the real
// calls, any distinct pointers in a fake.
using Window = void*;
using Icon = void*;
using Cursor = void*;
using PaintDc = void*;
using RegKey = void*;

// Show commands, as Win32 numbers them.
constexpr int kShowNormal = 1;     // SW_SHOWNORMAL
constexpr int kShowMaximized = 3;  // SW_SHOWMAXIMIZED
constexpr int kShowDefault = 10;   // SW_SHOWDEFAULT

// Registry results.
constexpr long kRegSuccess = 0;     // ERROR_SUCCESS
constexpr long kRegNotFound = 2;    // ERROR_FILE_NOT_FOUND
constexpr long kRegMoreData = 234;  // ERROR_MORE_DATA: the value does not fit
constexpr long kRegAccessDenied = 5;  // ERROR_ACCESS_DENIED

// ERROR_NO_ASSOCIATION: no program is registered for a file's type.
constexpr unsigned long kNoAssociation = 1155;

// The registry's roots, for the registration of a file type.
enum class RegRoot {
    classesRoot,   // HKEY_CLASSES_ROOT: the user's and the machine's classes together
    currentUser,   // HKEY_CURRENT_USER
    localMachine,  // HKEY_LOCAL_MACHINE
};

// The icons of a message box.
// MB_ICONERROR, MB_ICONEXCLAMATION (the same as MB_ICONWARNING), MB_ICONINFORMATION
enum class BoxIcon { error, exclamation, information };

struct ClientRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The messages of the progress dialog that its dialog procedure hands on.
class DialogMessages {
public:
    virtual ~DialogMessages() = default;
    // WM_INITDIALOG, inside CreateDialog, before the window is first shown.
    virtual bool OnInitDialog(Window dialog) = 0;
    // WM_PAINT.
    virtual void OnPaint() = 0;
    // WM_QUERYDRAGICON: the icon shown while the minimized window is dragged.
    virtual Icon OnQueryDragIcon() = 0;
};

class SystemCalls {
public:
    virtual ~SystemCalls() = default;

    // The run-time library's split of the command line (__argv), program
    // name excluded: what the framework's own parser is given.
    virtual std::vector<CString> Arguments() = 0;

    virtual void InitCommonControls() = 0;
    // LoadStringW of the program's own module, in the ANSI code page; empty
    // when there is no such string.
    virtual CString LoadString(unsigned id) = 0;
    // LoadIconW of the program's own module.
    virtual Icon LoadIcon(unsigned id) = 0;

    // CreateDialogParamW with the program's template templateId, no parent,
    // and a dialog procedure that hands messages on. Null on failure.
    virtual Window CreateDialog(unsigned templateId, DialogMessages& messages) = 0;
    virtual void ShowWindow(Window window, int showCommand) = 0;
    virtual void UpdateWindow(Window window) = 0;
    virtual void DestroyWindow(Window window) = 0;
    // PeekMessageW with PM_REMOVE, TranslateMessage and DispatchMessageW
    // until no message is waiting, a few hundred at most: the program's
    // windows paint and move while it waits for work of another thread.
    virtual void PumpMessages() = 0;
    // SendMessageW with WM_SETICON, ICON_BIG or ICON_SMALL.
    virtual void SetIcon(Window window, Icon icon, bool big) = 0;
    // SetDlgItemTextW.
    virtual void SetDlgItemText(Window window, int controlId, const CString& text) = 0;

    // Painting.
    virtual bool IsIconic(Window window) = 0;
    virtual PaintDc BeginPaint(Window window) = 0;
    virtual void EndPaint(Window window, PaintDc dc) = 0;
    // SendMessageW with WM_ICONERASEBKGND, the device context and 0.
    virtual void SendIconEraseBackground(Window window, PaintDc dc) = 0;
    // GetSystemMetrics with SM_CXICON and SM_CYICON.
    virtual void GetIconSize(int& width, int& height) = 0;
    virtual ClientRect GetClientRect(Window window) = 0;
    virtual void DrawIcon(PaintDc dc, int x, int y, Icon icon) = 0;

    // MessageBoxW with MB_OK and icon, captioned with the program's file
    // name without its extension; owner may be null. Long paths in text are
    // broken into lines or cut in the middle (FitForMessageBox), so that the
    // box fits the screen.
    virtual void MessageBox(Window owner, const CString& text, BoxIcon icon) = 0;

    // LoadCursorW of the system's IDC_WAIT, and SetCursor, which returns the
    // cursor it replaced.
    virtual Cursor LoadWaitCursor() = 0;
    virtual Cursor SetCursor(Cursor cursor) = 0;

    // ShellExecuteA with no owner, the verb "open", file, no parameters and
    // no folder; its result (greater than 32 on success).
    virtual long ShellExecuteOpen(const CString& file, int showCommand) = 0;

    // RegOpenKeyA under HKEY_CLASSES_ROOT. name ends at its zero byte.
    virtual long RegOpenKey(const char* name, RegKey& key) = 0;
    // RegQueryValueExA of the key's default value (the empty value name),
    // type not asked for. size is the buffer's size on entry and the count
    // of bytes stored on return. A value that does not fit fails with
    // kRegMoreData and leaves the buffer's content undefined.
    virtual long RegQueryDefaultValue(RegKey key, char* buffer, unsigned long& size) = 0;
    virtual void RegCloseKey(RegKey key) = 0;

    // _mbsstr: whether text contains sub, a double-byte character of the
    // ANSI code page counting as one unit.
    virtual bool Mbsstr(const char* text, const char* sub) = 0;

    // WinExec; its result (greater than 31 when the program was started).
    virtual unsigned WinExec(const char* commandLine, int showCommand) = 0;

    // The registration of a file type, always in UTF-8 through the wide
    // calls: key is the path below root ("Software\Classes\.xfdf"), and
    // the results are the system's error codes (kRegSuccess, kRegNotFound,
    // kRegAccessDenied, ...).
    //
    // RegGetValueW of the text value name (empty: the default value), REG_SZ
    // or REG_EXPAND_SZ unexpanded; nothing when the key or the value is
    // missing or is no text.
    virtual std::optional<std::string> RegReadText(RegRoot root, const std::string& key,
                                                   const std::string& name) = 0;
    // RegCreateKeyExW (the key is made when missing) and RegSetValueExW of
    // the default value as REG_SZ.
    virtual long RegWriteDefault(RegRoot root, const std::string& key, const std::string& text) = 0;
    // RegOpenKeyExW and RegDeleteValueW of the default value; once the key
    // is open, empty tells whether it then holds no value and no key
    // (RegQueryInfoKeyW), and stays false otherwise.
    virtual long RegDeleteDefault(RegRoot root, const std::string& key, bool& empty) = 0;
    // RegDeleteKeyW: the key, which must hold no key of its own.
    virtual long RegDeleteKey(RegRoot root, const std::string& key) = 0;
    // RegDeleteTreeW: every key and value inside key; key itself stays.
    virtual long RegDeleteTree(RegRoot root, const std::string& key) = 0;
    // SHChangeNotify with SHCNE_ASSOCCHANGED: the shell reads the file types
    // again.
    virtual void NotifyAssociationsChanged() = 0;

    // The calls of pdfform-view.exe, with UTF-8 texts and paths.
    //
    // GetEnvironmentVariableW; nothing when the variable is not set or empty.
    virtual std::optional<std::string> EnvironmentVariable(const std::string& name) = 0;
    // SHGetKnownFolderPath of FOLDERID_LocalAppData; nothing on a failure.
    virtual std::optional<std::string> LocalAppDataFolder() = 0;
    // GetFullPathNameW: path made absolute; path as it is when that fails.
    virtual std::string FullPathName(const std::string& path) = 0;
    // GetModuleFileNameW of the program's own module.
    virtual std::string ProgramPath() = 0;
    // GetFileAttributesW: true only when the system says that path, or a
    // folder on the way, does not exist (not when it cannot be reached).
    virtual bool FileIsMissing(const std::string& path) = 0;
    // MultiByteToWideChar of the ANSI code page (CP_ACP), given in UTF-8.
    virtual std::string Utf8OfAnsi(std::string_view bytes) = 0;
    // ShellExecuteExW with no owner, the verb "open", file, no parameters,
    // SEE_MASK_NOASYNC (the program may end right after) and
    // SEE_MASK_FLAG_NO_UI (no dialog of the shell's own). True when the
    // program was started; otherwise error is GetLastError(), or
    // kNoAssociation where the shell's result says that no program is
    // registered for the file's type.
    virtual bool ShellExecuteExOpen(const std::string& file, int showCommand, unsigned long& error) = 0;
    // FormatMessageW: the system's words for error; empty when it has none.
    virtual std::string ErrorText(unsigned long error) = 0;
    // MessageBoxW as MessageBox, without owner and with MB_SETFOREGROUND: a
    // program started by another one in the background comes to the front.
    virtual void MessageBoxToFront(const std::string& text, BoxIcon icon) = 0;
};

}  // namespace win32
