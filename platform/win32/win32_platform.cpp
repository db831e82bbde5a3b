/*
 * Implements os::Platform with direct Win32 calls and keeps only the state those calls need
 * between them: the instance whose resources are loaded, the message box caption, a ScreenText for
 * text that is shown, the PAINTSTRUCT of each open paint, and the nesting count of the wait
 * cursor. The dialog procedure hands painting and the drag icon to the os::DialogEvents stored in
 * the window at WM_INITDIALOG. Paths, registry keys and command lines holding a zero byte are
 * refused before they reach the A functions.
 */
#include "platform/win32/win32_platform.h"

#include "framework/os/osfile.h"

#include <commctrl.h>
#include <mbstring.h>
#include <shellapi.h>
#include <stdlib.h>

namespace win32 {
namespace {

HWND ToWindow(os::WindowHandle window) {
    return static_cast<HWND>(window);
}
HICON ToIcon(os::IconHandle icon) {
    return static_cast<HICON>(icon);
}
HDC ToDc(os::PaintContext dc) {
    return static_cast<HDC>(dc);
}
HKEY ToKey(os::RegKey key) {
    return static_cast<HKEY>(key);
}

// Null until WM_INITDIALOG has stored the events pointer in DWLP_USER.
os::DialogEvents* EventsOf(HWND dialog) {
    return reinterpret_cast<os::DialogEvents*>(::GetWindowLongPtrW(dialog, DWLP_USER));
}

// The dialog procedure of the progress dialog: initialization, painting and
// the drag icon go to the program; everything else is the dialog's default.
INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    // lParam is the events object passed to CreateDialogParamW. It is stored before OnInitDialog
    // runs, so messages sent during initialization already find it.
    if (message == WM_INITDIALOG) {
        auto* events = reinterpret_cast<os::DialogEvents*>(lParam);
        ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        return events->OnInitDialog(dialog);
    }
    os::DialogEvents* events = EventsOf(dialog);
    // Messages that arrive before WM_INITDIALOG have no events yet and get the default handling.
    if (!events) return FALSE;
    switch (message) {
        case WM_PAINT: events->OnPaint(); return TRUE;
        // The icon handle travels back as the dialog procedure's result.
        case WM_QUERYDRAGICON: return reinterpret_cast<INT_PTR>(events->OnQueryDragIcon());
        default: return FALSE;
    }
}

// The system's wait cursor (IDC_WAIT, whose header form is a byte string).
HCURSOR WaitCursor() {
    return ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32514));
}

// A registry value that does not end in a zero byte gets one when the
// buffer has room for it; otherwise it does not fit.
long Terminate(char* buffer, unsigned long capacity, DWORD& size) {
    // Example with a capacity of 10: 4 bytes ending in a zero stay as they are, and 4 bytes
    // without one become 5 with a zero added. 10 bytes without a zero give ERROR_MORE_DATA, since
    // no byte is left for it.
    if (size > 0 && buffer[size - 1] == '\0') return ERROR_SUCCESS;
    if (size >= capacity) return ERROR_MORE_DATA;
    buffer[size++] = '\0';
    return ERROR_SUCCESS;
}

}  // namespace

// GetModuleFileNameW fills the whole buffer when it cuts the path, so a length equal to the size
// means retry with twice the size (260, then 520 and so on) until the path fits.
std::wstring ProgramName() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    // With no separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // string. Only the last dot is cut, so a.b.exe gives a.b.
    std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    std::size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

Win32Platform::Win32Platform(HINSTANCE instance) : m_instance(instance), m_caption(ProgramName()) {}

void Win32Platform::InitCommonControls() {
    ::InitCommonControls();
}

std::vector<CString> Win32Platform::GetArguments() {
    // The run-time library's split of the command line, in the ANSI code
    // page: what the framework's own command-line parser is given.
    std::vector<CString> arguments;
    // Starts at 1 to leave out the program's own name in __argv[0].
    for (int i = 1; i < __argc; ++i) arguments.emplace_back(__argv[i]);
    return arguments;
}

CString Win32Platform::LoadString(unsigned id) {
    const wchar_t* text = nullptr;
    // With a size of 0, LoadStringW points at the resource's own text.
    int length = ::LoadStringW(m_instance, id, reinterpret_cast<LPWSTR>(&text), 0);
    if (length <= 0 || !text) return CString();
    // A resource string is not ended by a zero, so the returned length is what bounds the view.
    return CString(m_texts.Remember(std::wstring_view(text, static_cast<std::size_t>(length))));
}

os::IconHandle Win32Platform::LoadIcon(unsigned id) {
    return ::LoadIconW(m_instance, MAKEINTRESOURCEW(id));
}

os::WindowHandle Win32Platform::CreateDialogFromTemplate(unsigned templateId,
                                                         os::DialogEvents& events) {
    return ::CreateDialogParamW(m_instance, MAKEINTRESOURCEW(templateId), nullptr, DialogProc,
                                reinterpret_cast<LPARAM>(&events));
}

void Win32Platform::ShowWindow(os::WindowHandle window, int showCommand) {
    ::ShowWindow(ToWindow(window), showCommand);
    // There is no message loop: paint now, so that the window is on the
    // screen while the program works.
    ::UpdateWindow(ToWindow(window));
}

void Win32Platform::DestroyWindow(os::WindowHandle window) {
    ::DestroyWindow(ToWindow(window));
}

void Win32Platform::SetIcon(os::WindowHandle window, os::IconHandle icon, BOOL bigIcon) {
    ::SendMessageW(ToWindow(window), WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL,
                   reinterpret_cast<LPARAM>(icon));
}

void Win32Platform::SetDlgItemText(os::WindowHandle window, int controlId, const CString& text) {
    ::SetDlgItemTextW(ToWindow(window), controlId, m_texts.ToWide(text.View()).c_str());
}

bool Win32Platform::IsIconic(os::WindowHandle window) {
    return ::IsIconic(ToWindow(window)) != 0;
}

os::PaintContext Win32Platform::BeginPaint(os::WindowHandle window) {
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(ToWindow(window), &paint);
    // Kept by DC so that EndPaint can give the same PAINTSTRUCT back. A failed BeginPaint stores
    // nothing.
    if (dc) m_paints[dc] = paint;
    return dc;
}

void Win32Platform::EndPaint(os::WindowHandle window, os::PaintContext dc) {
    auto found = m_paints.find(ToDc(dc));
    // A DC that did not come from BeginPaint, or that was already ended, is ignored.
    if (found == m_paints.end()) return;
    ::EndPaint(ToWindow(window), &found->second);
    m_paints.erase(found);
}

void Win32Platform::SendIconEraseBackground(os::WindowHandle window, os::PaintContext dc) {
    ::SendMessageW(ToWindow(window), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
}

void Win32Platform::GetIconSize(int& width, int& height) {
    width = ::GetSystemMetrics(SM_CXICON);
    height = ::GetSystemMetrics(SM_CYICON);
}

os::ClientRect Win32Platform::GetClientRect(os::WindowHandle window) {
    RECT rect{};
    ::GetClientRect(ToWindow(window), &rect);
    return {rect.left, rect.top, rect.right, rect.bottom};
}

void Win32Platform::DrawIcon(os::PaintContext dc, int x, int y, os::IconHandle icon) {
    ::DrawIcon(ToDc(dc), x, y, ToIcon(icon));
}

void Win32Platform::DefaultPaint(os::WindowHandle window) {
    // What the default window procedure does for a dialog: the background is
    // erased inside BeginPaint, the controls paint themselves.
    PAINTSTRUCT paint{};
    if (::BeginPaint(ToWindow(window), &paint)) ::EndPaint(ToWindow(window), &paint);
}

void Win32Platform::MessageBox(os::WindowHandle owner, const CString& text, os::MessageIcon icon) {
    // Any icon other than error gets the exclamation icon.
    const UINT type = MB_OK | (icon == os::MessageIcon::error ? MB_ICONERROR : MB_ICONEXCLAMATION);
    ::MessageBoxW(ToWindow(owner), m_texts.ToWide(text.View()).c_str(), m_caption.c_str(), type);
}

void Win32Platform::BeginWaitCursor() {
    HCURSOR previous = ::SetCursor(WaitCursor());
    // Only the outermost Begin saves the replaced cursor. A nested Begin would otherwise save the
    // wait cursor itself and leave it showing after the last End.
    if (m_waitCount++ == 0) m_cursorBeforeWait = previous;
}

void Win32Platform::RestoreWaitCursor() {
    if (m_waitCount > 0) ::SetCursor(WaitCursor());
}

void Win32Platform::EndWaitCursor() {
    if (m_waitCount == 0) return;
    // An End without a Begin is ignored, so the count never goes below zero.
    if (--m_waitCount == 0) ::SetCursor(m_cursorBeforeWait);
}

long Win32Platform::ShellOpen(const CString& file, int showCommand) {
    // A zero byte would cut the path where the system reads it. Such a path is refused with the
    // file-not-found code, one of the values ShellExecute itself reports on failure.
    if (os::HoldsZeroByte(file.View())) return SE_ERR_FNF;
    HINSTANCE result =
        ::ShellExecuteA(nullptr, "open", file.GetString(), nullptr, nullptr, showCommand);
    // The HINSTANCE result is only a number, and values above 32 mean success.
    return static_cast<long>(reinterpret_cast<INT_PTR>(result));
}

long Win32Platform::RegOpenKey(const CString& subKey, os::RegKey& key) {
    // key is cleared first so that it is null on every failing path.
    key = nullptr;
    if (os::HoldsZeroByte(subKey.View())) return ERROR_FILE_NOT_FOUND;
    HKEY opened = nullptr;
    LONG result = ::RegOpenKeyA(HKEY_CLASSES_ROOT, subKey.GetString(), &opened);
    if (result == ERROR_SUCCESS) key = opened;
    return result;
}

long Win32Platform::RegQueryDefaultValue(os::RegKey key, char* buffer, unsigned long& size) {
    // The capacity is kept because RegQueryValueExA overwrites stored with the byte count it read
    // or needs.
    const unsigned long capacity = size;
    DWORD stored = static_cast<DWORD>(capacity);
    LONG result = ::RegQueryValueExA(ToKey(key), "", nullptr, nullptr,
                                     reinterpret_cast<BYTE*>(buffer), &stored);
    // Only a successful read is checked for its terminating zero. size receives stored whatever
    // the result, including the zero that Terminate added.
    if (result == ERROR_SUCCESS) result = Terminate(buffer, capacity, stored);
    size = stored;
    return result;
}

void Win32Platform::RegCloseKey(os::RegKey key) {
    ::RegCloseKey(ToKey(key));
}

bool Win32Platform::ContainsText(const char* text, const char* sub) {
    // _mbsstr compares by characters of the multibyte code page rather than by single bytes.
    return ::_mbsstr(reinterpret_cast<const unsigned char*>(text),
                     reinterpret_cast<const unsigned char*>(sub)) != nullptr;
}

bool Win32Platform::StartCommand(const os::CommandLaunch& launch, int showCommand) {
    // A command line holding a zero byte is refused as well, since WinExec would read it only up
    // to that byte.
    if (launch.file.Contains("\"") || os::HoldsZeroByte(launch.commandLine.View())) return false;
    // WinExec's results up to 31 are failures.
    return ::WinExec(launch.commandLine.GetString(), static_cast<UINT>(showCommand)) > 31;
}

}  // namespace win32
