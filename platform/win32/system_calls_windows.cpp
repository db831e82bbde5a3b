/*
 * Implements SystemCalls with Win32 calls. With UTF-8 texts, strings go to the wide calls, and
 * ANSI bytes read from the system are converted to UTF-8. With ANSI texts, strings go to the A
 * calls and screen text is widened through m_texts. In that case LoadString must have remembered a
 * resource text before ToWide can give it back whole. The progress dialog's messages reach the
 * DialogMessages stored in its DWLP_USER slot at WM_INITDIALOG. BeginPaint and EndPaint share
 * m_paints, which holds each PAINTSTRUCT under its device context until EndPaint.
 */
#include "platform/win32/system_calls_windows.h"

#include "framework/box_text.h"
#include "framework/os/win32/handles.h"
#include "framework/os/win32/system_text.h"

#include <algorithm>
#include <commctrl.h>
#include <cstring>
#include <mbstring.h>
#include <shellapi.h>
#include <stdlib.h>

namespace win32 {

namespace {

HWND ToWindow(Window window) {
    return static_cast<HWND>(window);
}
HDC ToDc(PaintDc dc) {
    return static_cast<HDC>(dc);
}

// Messages that arrive before WM_INITDIALOG find null here, and DialogProc then leaves them to the
// default.
DialogMessages* MessagesOf(HWND dialog) {
    return reinterpret_cast<DialogMessages*>(::GetWindowLongPtrW(dialog, DWLP_USER));
}

// The dialog procedure of the progress dialog: initialization, painting and
// the drag icon go to the back end; everything else is the dialog's default.
INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // lParam is the DialogMessages that CreateDialog passed to CreateDialogParamW. It is
        // stored before OnInitDialog so that messages sent from inside it already find it. The
        // object must outlive the dialog.
        auto* messages = reinterpret_cast<DialogMessages*>(lParam);
        ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        return messages->OnInitDialog(dialog) ? TRUE : FALSE;
    }
    DialogMessages* messages = MessagesOf(dialog);
    if (!messages) return FALSE;
    switch (message) {
        // Returning TRUE tells the dialog manager the paint was handled, so no default painting
        // follows.
        case WM_PAINT: messages->OnPaint(); return TRUE;
        // For WM_QUERYDRAGICON the dialog procedure returns the icon handle itself as its result.
        case WM_QUERYDRAGICON: return reinterpret_cast<INT_PTR>(messages->OnQueryDragIcon());
        default: return FALSE;
    }
}

UINT IconStyle(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::error: return MB_ICONERROR;
        case BoxIcon::exclamation: return MB_ICONEXCLAMATION;
        case BoxIcon::information: return MB_ICONINFORMATION;
    }
    // Reached only for a value outside the three enumerators.
    return MB_ICONERROR;
}

}  // namespace

std::wstring ProgramName() {
    const std::wstring path = os::win32::ModulePath();
    // When there is no separator, find_last_of gives npos, and npos + 1 wraps to 0, so the whole
    // path is kept. For example, "C:\\x\\pdfform.exe" gives "pdfform.exe", and then "pdfform".
    std::wstring name = path.substr(path.find_last_of(L"\\/") + 1);
    std::size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

WindowsSystemCalls::WindowsSystemCalls(HINSTANCE instance, TextForm texts)
    : m_instance(instance), m_utf8(texts == TextForm::utf8), m_caption(ProgramName()) {}

std::wstring WindowsSystemCalls::ToWide(const CString& text) const {
    // In ANSI form, ScreenText restores the Unicode form of any remembered resource text at the
    // start.
    return m_utf8 ? WideFromUtf8(text.View()) : m_texts.ToWide(text.View());
}

// bytes need not end in zero, because count bounds them.
CString WindowsSystemCalls::FromAnsi(const char* bytes, std::size_t count) const {
    const std::string_view ansi(bytes, count);
    return CString(m_utf8 ? Utf8FromWide(WideFromAnsi(ansi)) : std::string(ansi));
}

std::vector<CString> WindowsSystemCalls::Arguments() {
    std::vector<CString> arguments;
    if (!m_utf8) {
        // __argv[0] is the program, so the loop starts at 1.
        for (int i = 1; i < __argc; ++i) arguments.emplace_back(__argv[i]);
        return arguments;
    }
    int count = 0;
    // The wide command line is split again here so that arguments outside the ANSI code page stay
    // whole. On failure list is null, and no argument is added.
    const os::win32::LocalMemory<wchar_t*> list(::CommandLineToArgvW(::GetCommandLineW(), &count));
    for (int i = 1; list && i < count; ++i) arguments.emplace_back(Utf8FromWide(list.Get()[i]));
    return arguments;
}

void WindowsSystemCalls::InitCommonControls() {
    ::InitCommonControls();
}

CString WindowsSystemCalls::LoadString(unsigned id) {
    const wchar_t* text = nullptr;
    // With a size of 0, LoadStringW points at the resource's own text.
    int length = ::LoadStringW(m_instance, id, reinterpret_cast<LPWSTR>(&text), 0);
    // A missing string gives a length of 0. The resource text is not zero-terminated, so the view
    // takes its length.
    if (length <= 0 || !text) return CString();
    const std::wstring_view wide(text, static_cast<std::size_t>(length));
    // In ANSI form, Remember stores the pair, so later ToWide calls can give the text back in
    // Unicode.
    return CString(m_utf8 ? Utf8FromWide(wide) : m_texts.Remember(wide));
}

Icon WindowsSystemCalls::LoadIcon(unsigned id) {
    return ::LoadIconW(m_instance, MAKEINTRESOURCEW(id));
}

Window WindowsSystemCalls::CreateDialog(unsigned templateId, DialogMessages& messages) {
    return ::CreateDialogParamW(m_instance, MAKEINTRESOURCEW(templateId), nullptr, DialogProc,
                                reinterpret_cast<LPARAM>(&messages));
}

void WindowsSystemCalls::ShowWindow(Window window, int showCommand) {
    ::ShowWindow(ToWindow(window), showCommand);
}

void WindowsSystemCalls::UpdateWindow(Window window) {
    ::UpdateWindow(ToWindow(window));
}

void WindowsSystemCalls::DestroyWindow(Window window) {
    ::DestroyWindow(ToWindow(window));
}

void WindowsSystemCalls::PumpMessages() {
    // A bounded number per call: a message that keeps coming back (a paint
    // left unvalidated) must not keep the caller from its own work.
    constexpr int kMostPerCall = 256;
    MSG message;
    // Stops at whichever comes first: an empty queue or kMostPerCall messages.
    for (int n = 0; n < kMostPerCall && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++n) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

void WindowsSystemCalls::SetIcon(Window window, Icon icon, bool big) {
    ::SendMessageW(ToWindow(window), WM_SETICON, big ? ICON_BIG : ICON_SMALL,
                   reinterpret_cast<LPARAM>(icon));
}

void WindowsSystemCalls::SetDlgItemText(Window window, int controlId, const CString& text) {
    ::SetDlgItemTextW(ToWindow(window), controlId, ToWide(text).c_str());
}

bool WindowsSystemCalls::IsIconic(Window window) {
    return ::IsIconic(ToWindow(window)) != 0;
}

PaintDc WindowsSystemCalls::BeginPaint(Window window) {
    PAINTSTRUCT paint{};
    HDC dc = ::BeginPaint(ToWindow(window), &paint);
    // EndPaint needs the same PAINTSTRUCT, so it is kept under its device context. A failed
    // BeginPaint stores nothing.
    if (dc) m_paints[dc] = paint;
    return dc;
}

void WindowsSystemCalls::EndPaint(Window window, PaintDc dc) {
    auto found = m_paints.find(ToDc(dc));
    // An unknown device context, for example after a second EndPaint, is ignored.
    if (found == m_paints.end()) return;
    ::EndPaint(ToWindow(window), &found->second);
    m_paints.erase(found);
}

void WindowsSystemCalls::SendIconEraseBackground(Window window, PaintDc dc) {
    ::SendMessageW(ToWindow(window), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
}

void WindowsSystemCalls::GetIconSize(int& width, int& height) {
    width = ::GetSystemMetrics(SM_CXICON);
    height = ::GetSystemMetrics(SM_CYICON);
}

ClientRect WindowsSystemCalls::GetClientRect(Window window) {
    RECT rect{};
    ::GetClientRect(ToWindow(window), &rect);
    return {rect.left, rect.top, rect.right, rect.bottom};
}

void WindowsSystemCalls::DrawIcon(PaintDc dc, int x, int y, Icon icon) {
    ::DrawIcon(ToDc(dc), x, y, static_cast<HICON>(icon));
}

namespace {

// A box's text with its long paths broken or shortened, so that the box
// fits the screen.
std::wstring FittedForBox(std::wstring_view text) {
    return WideFromUtf8(FitForMessageBox(Utf8FromWide(text)));
}

}  // namespace

void WindowsSystemCalls::MessageBox(Window owner, const CString& text, BoxIcon icon) {
    const UINT type = MB_OK | IconStyle(icon);
    ::MessageBoxW(ToWindow(owner), FittedForBox(ToWide(text)).c_str(), m_caption.c_str(), type);
}

void WindowsSystemCalls::MessageBoxToFront(const std::string& text, BoxIcon icon) {
    const UINT type = MB_OK | MB_SETFOREGROUND | IconStyle(icon);
    ::MessageBoxW(nullptr, FittedForBox(WideFromUtf8(text)).c_str(), m_caption.c_str(), type);
}

Cursor WindowsSystemCalls::LoadWaitCursor() {
    // IDC_WAIT, whose header form is a byte string.
    return ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32514));
}

Cursor WindowsSystemCalls::SetCursor(Cursor cursor) {
    return ::SetCursor(static_cast<HCURSOR>(cursor));
}

long WindowsSystemCalls::ShellExecuteOpen(const CString& file, int showCommand) {
    HINSTANCE result =
        m_utf8 ? ::ShellExecuteW(nullptr, L"open", WideFromUtf8(file.View()).c_str(), nullptr, nullptr, showCommand)
               : ::ShellExecuteA(nullptr, "open", file.GetString(), nullptr, nullptr, showCommand);
    // ShellExecute's HINSTANCE result is really a number; values above 32 mean success.
    return static_cast<long>(reinterpret_cast<INT_PTR>(result));
}

long WindowsSystemCalls::RegOpenKey(const char* name, RegKey& key) {
    HKEY opened = nullptr;
    const LONG result = m_utf8 ? ::RegOpenKeyW(HKEY_CLASSES_ROOT, WideFromUtf8(name).c_str(), &opened)
                               : ::RegOpenKeyA(HKEY_CLASSES_ROOT, name, &opened);
    // On failure key is null, so the caller is never left holding an old handle.
    key = result == ERROR_SUCCESS ? opened : nullptr;
    return result;
}

// With UTF-8 texts the value is read as before, its limit in bytes of the
// ANSI code page, and then given in UTF-8, which must fit the buffer too.
long WindowsSystemCalls::RegQueryDefaultValue(RegKey key, char* buffer, unsigned long& size) {
    // In ANSI form no copy is made, and the value is read straight into the caller's buffer. In
    // UTF-8 form it is read into a copy of the same size. For example, a 200-byte value with 100
    // bytes of "é" becomes 300 or more UTF-8 bytes, and against a size of 260 it fails with
    // kRegMoreData.
    std::string ansi(m_utf8 ? size : 0, '\0');
    char* target = m_utf8 ? ansi.data() : buffer;
    DWORD stored = static_cast<DWORD>(size);
    const LONG result = ::RegQueryValueExA(static_cast<HKEY>(key), "", nullptr, nullptr,
                                           reinterpret_cast<BYTE*>(target), &stored);
    if (!m_utf8 || result != ERROR_SUCCESS) {
        // After a failure, size reports the system's ANSI byte count, and the caller's buffer is
        // not written in UTF-8 form.
        size = stored;
        return result;
    }
    // The min keeps the conversion inside the copy even if stored is reported larger than it.
    const CString text = FromAnsi(ansi.data(), std::min<std::size_t>(stored, ansi.size()));
    // The caller's buffer and size stay as they were.
    if (static_cast<unsigned long>(text.GetLength()) > size) return kRegMoreData;
    // Only the converted text's length is copied and no zero byte is added after it; size tells
    // the length.
    std::memcpy(buffer, text.GetString(), static_cast<std::size_t>(text.GetLength()));
    size = static_cast<unsigned long>(text.GetLength());
    return result;
}

void WindowsSystemCalls::RegCloseKey(RegKey key) {
    ::RegCloseKey(static_cast<HKEY>(key));
}

bool WindowsSystemCalls::Mbsstr(const char* text, const char* sub) {
    // A UTF-8 sequence never begins inside another: bytes compare exactly.
    if (m_utf8) return std::strstr(text, sub) != nullptr;
    return ::_mbsstr(reinterpret_cast<const unsigned char*>(text),
                     reinterpret_cast<const unsigned char*>(sub)) != nullptr;
}

// With UTF-8 texts: what WinExec does (the program found as the command
// line's first word, shown as asked, not waited for), through
// CreateProcessW, with WinExec's results.
unsigned WindowsSystemCalls::WinExec(const char* commandLine, int showCommand) {
    // In ANSI form the system's own WinExec runs.
    if (!m_utf8) return ::WinExec(commandLine, static_cast<UINT>(showCommand));
    // CreateProcessW may write into its command line, so it gets a writable copy.
    std::wstring line = WideFromUtf8(commandLine);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(showCommand);
    PROCESS_INFORMATION process{};
    if (line.empty() ||
        !::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        const DWORD code = ::GetLastError();
        // WinExec reports failure as a value below 32. A system code in that range passes through
        // unchanged, and any larger code becomes 0, which still reads as failure.
        return code < 32 ? static_cast<unsigned>(code) : 0;
    }
    // Both handles are given to UniqueHandle owners; nothing waits for the process.
    const os::win32::UniqueHandle thread(process.hThread), started(process.hProcess);
    // 33 is above 31, so callers read it as started.
    return 33;
}

}  // namespace win32
