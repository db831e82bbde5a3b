/*
 * Plays Windows for the back end: each override appends one line of text to calls through Record,
 * then answers from the public settings of the fake. Two registries are kept apart: registry
 * serves the handle-based RegOpenKey, RegQueryDefaultValue and RegCloseKey, whose handles are
 * 1-based positions in m_keyNames, with openKeys counting the ones still open; keys serves
 * RegReadText and the write and delete calls by lower-case full path. Windows, icons, paint
 * contexts and cursors are the addresses of int members, so a call can tell by comparing addresses
 * whether it got the fake's own handle back.
 */
#include "tests/win32_desktop/fake_system_calls.h"

#include "res/string_table.h"

#include <cstring>
#include <filesystem>

// LoadString answers with the program's own texts unless a test replaces entries of strings.
FakeSystemCalls::FakeSystemCalls() {
    for (const ProgramText& entry : kProgramTexts) strings[entry.id] = entry.text;
}

std::vector<std::string> FakeSystemCalls::CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : calls)
        if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
}

void FakeSystemCalls::InitCommonControls() { Record("InitCommonControls"); }

CString FakeSystemCalls::LoadString(unsigned id) {
    Record("LoadString " + std::to_string(id));
    const auto it = strings.find(id);
    // An id missing from strings gives an empty CString.
    return it == strings.end() ? CString() : it->second;
}

win32::Icon FakeSystemCalls::LoadIcon(unsigned id) {
    Record("LoadIcon " + std::to_string(id));
    return &icon;
}

// OnInitDialog runs inside the call, so whatever the handler does while it starts is recorded
// between "CreateDialog" and "CreateDialog done". onCreateDialog runs even when dialogFails is
// set.
win32::Window FakeSystemCalls::CreateDialog(unsigned templateId, win32::DialogMessages& handler) {
    Record("CreateDialog " + std::to_string(templateId));
    if (!dialogFails) {
        dialog = &handler;
        handler.OnInitDialog(&window);
        Record("CreateDialog done");
    }
    if (onCreateDialog) onCreateDialog();
    return dialogFails ? nullptr : &window;
}

void FakeSystemCalls::ShowWindow(win32::Window, int showCommand) {
    Record("ShowWindow " + std::to_string(showCommand));
}

void FakeSystemCalls::UpdateWindow(win32::Window) { Record("UpdateWindow"); }

void FakeSystemCalls::DestroyWindow(win32::Window) {
    Record("DestroyWindow");
    // After this, dialog no longer points at the handler, so tests can see that the dialog is
    // gone.
    dialog = nullptr;
}

void FakeSystemCalls::SetIcon(win32::Window, win32::Icon iconHandle, bool big) {
    Record(std::string("SetIcon ") + (big ? "big" : "small") + (iconHandle == &icon ? " app" : " other"));
}

void FakeSystemCalls::SetDlgItemText(win32::Window, int controlId, const CString& text) {
    Record("SetDlgItemText " + std::to_string(controlId) + " " + text.Str());
    controls[controlId] = text.Str();
}

bool FakeSystemCalls::IsIconic(win32::Window) { return iconic; }

win32::PaintDc FakeSystemCalls::BeginPaint(win32::Window) {
    Record("BeginPaint");
    return &paintDc;
}

void FakeSystemCalls::EndPaint(win32::Window, win32::PaintDc dc) {
    Record(std::string("EndPaint") + (dc == &paintDc ? " dc" : " other"));
}

void FakeSystemCalls::SendIconEraseBackground(win32::Window, win32::PaintDc dc) {
    Record(std::string("IconEraseBackground") + (dc == &paintDc ? " dc" : " other"));
}

void FakeSystemCalls::GetIconSize(int& width, int& height) {
    width = 32;
    height = 32;
}

win32::ClientRect FakeSystemCalls::GetClientRect(win32::Window) { return clientRect; }

void FakeSystemCalls::DrawIcon(win32::PaintDc, int x, int y, win32::Icon iconHandle) {
    Record("DrawIcon " + std::to_string(x) + " " + std::to_string(y) + (iconHandle == &icon ? " app" : " other"));
}

void FakeSystemCalls::MessageBox(win32::Window owner, const CString& text, win32::BoxIcon boxIcon) {
    Record("MessageBox " + text.Str());
    // ownedByDialog is true only when the owner is the window handed out by CreateDialog.
    messages.push_back({text.Str(), boxIcon, owner == &window});
}

win32::Cursor FakeSystemCalls::LoadWaitCursor() { return &m_waitCursor; }

std::string FakeSystemCalls::CursorName(win32::Cursor cursor) const {
    return cursor == &m_waitCursor ? "wait" : cursor == &m_arrowCursor ? "arrow" : "other";
}

// Returns the cursor shown before, the arrow at first, so the caller can restore it.
// WaitCursorShown reads m_cursor.
win32::Cursor FakeSystemCalls::SetCursor(win32::Cursor cursor) {
    Record("SetCursor " + CursorName(cursor));
    const win32::Cursor previous = m_cursor;
    m_cursor = cursor;
    return previous;
}

long FakeSystemCalls::ShellExecuteOpen(const CString& file, int showCommand) {
    std::error_code error;
    // The file's existence is only written into the record. The error_code form stops exists from
    // throwing, and the result is always shellExecuteResult.
    const bool exists = std::filesystem::exists(file.Str(), error);
    Record("ShellExecute open " + file.Str() + " " + std::to_string(showCommand) +
           (exists ? " (file there)" : " (no file)"));
    return shellExecuteResult;
}

// A name not in registry gets no handle. Each successful open, even of the same name twice, pushes
// a new entry, so handles start at 1 and 0 is never a handle.
long FakeSystemCalls::RegOpenKey(const char* name, win32::RegKey& key) {
    Record(std::string("RegOpenKey ") + name);
    if (registry.find(name) == registry.end()) return win32::kRegNotFound;
    m_keyNames.push_back(name);
    m_openHandles.insert(m_keyNames.size());
    ++openKeys;
    key = reinterpret_cast<win32::RegKey>(m_keyNames.size());
    return win32::kRegSuccess;
}

long FakeSystemCalls::RegQueryDefaultValue(win32::RegKey key, char* buffer, unsigned long& size) {
    // at() throws for a handle that was never handed out.
    const std::string& name = m_keyNames.at(reinterpret_cast<std::size_t>(key) - 1);
    Record("RegQueryValueEx " + name);
    const std::optional<std::string>& value = registry.at(name);
    if (!value) return win32::kRegNotFound;
    // The size counts the zero byte: "abc" needs 4. With a 260-byte buffer, a 259-character value
    // fits and a 260-character one returns more data, leaves size unchanged and fills the buffer
    // with 'X'.
    if (value->size() + 1 > size) {
        std::memset(buffer, 'X', size);  // undefined content, as the registry leaves it
        return win32::kRegMoreData;
    }
    std::memcpy(buffer, value->c_str(), value->size() + 1);
    size = static_cast<unsigned long>(value->size() + 1);
    return win32::kRegSuccess;
}

void FakeSystemCalls::RegCloseKey(win32::RegKey key) {
    const auto handle = reinterpret_cast<std::size_t>(key);
    Record("RegCloseKey " + m_keyNames.at(handle - 1));
    // erase removes a handle only once, so closing the same key twice lowers openKeys just once,
    // though both closes are recorded.
    if (m_openHandles.erase(handle) == 1) --openKeys;
}

// Matches byte for byte with strstr, and the record shows only sub.
bool FakeSystemCalls::Mbsstr(const char* text, const char* sub) {
    Record(std::string("_mbsstr ") + sub);
    return std::strstr(text, sub) != nullptr;
}

unsigned FakeSystemCalls::WinExec(const char* commandLine, int showCommand) {
    Record(std::string("WinExec ") + commandLine + " " + std::to_string(showCommand));
    commandLines.push_back(commandLine);
    return winExecResult;
}

namespace {

// Only ASCII letters change, and bytes from 0x80 up stay as they are.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

const char* RootName(win32::RegRoot root) {
    switch (root) {
        case win32::RegRoot::classesRoot: return "HKCR";
        case win32::RegRoot::currentUser: return "HKCU";
        case win32::RegRoot::localMachine: return "HKLM";
    }
    return "?";
}

// For example, (currentUser, "Software\\Classes\\.xfdf") gives "hkcu\\software\\classes\\.xfdf".
std::string FullKey(win32::RegRoot root, const std::string& key) {
    return Lower(std::string(RootName(root)) + "\\" + key);
}

}  // namespace

// Lower-cases its argument, so mixed-case paths work. The value named "" is the default.
std::optional<std::string> FakeSystemCalls::DefaultOf(const std::string& fullKey) const {
    const auto key = keys.find(Lower(fullKey));
    if (key == keys.end()) return std::nullopt;
    const auto value = key->second.find("");
    if (value == key->second.end()) return std::nullopt;
    return value->second;
}

// keys is sorted, so the first entry not below prefix is the smallest one starting with it, if any
// does. The trailing backslash keeps "hkcu\\ab" from counting as below "hkcu\\a". fullKey must
// already be in lower case.
bool FakeSystemCalls::HasKeysBelow(const std::string& fullKey) const {
    const std::string prefix = fullKey + "\\";
    const auto next = keys.lower_bound(prefix);
    return next != keys.end() && next->first.rfind(prefix, 0) == 0;
}

std::optional<std::string> FakeSystemCalls::RegReadText(win32::RegRoot root, const std::string& key,
                                                        const std::string& name) {
    Record(std::string("RegGetValue ") + RootName(root) + "\\" + key + " [" + name + "]");
    std::vector<std::string> places{FullKey(root, key)};
    // Classes are read from the user first, then the machine. A user key without the value falls
    // through to the machine's key.
    if (root == win32::RegRoot::classesRoot)
        places = {Lower("HKCU\\Software\\Classes\\" + key), Lower("HKLM\\Software\\Classes\\" + key)};
    for (const std::string& place : places) {
        const auto found = keys.find(place);
        if (found == keys.end()) continue;
        const auto value = found->second.find(Lower(name));
        if (value != found->second.end()) return value->second;
    }
    return std::nullopt;
}

long FakeSystemCalls::RegWriteDefault(win32::RegRoot root, const std::string& key, const std::string& text) {
    Record(std::string("RegSetValue ") + RootName(root) + "\\" + key + " = " + text);
    // A denied root is checked before failingKey. failingKey matches the relative key in any case
    // and under any root.
    if (deniedRoots.count(RootName(root)) != 0) return win32::kRegAccessDenied;
    if (!failingKey.empty() && Lower(key) == Lower(failingKey)) return 1021;  // ERROR_CANTWRITE
    std::string path = FullKey(root, key);
    keys[path][""] = text;
    // The keys on the way are made too, as RegCreateKeyEx makes them.
    for (std::size_t at = path.rfind('\\'); at != std::string::npos && at > 4; at = path.rfind('\\', at - 1))
        keys.try_emplace(path.substr(0, at));
    return win32::kRegSuccess;
}

long FakeSystemCalls::RegDeleteDefault(win32::RegRoot root, const std::string& key, bool& empty) {
    Record(std::string("RegDeleteValue ") + RootName(root) + "\\" + key);
    // empty stays false on every early return. Otherwise it says whether the key is left with no
    // values and no subkeys, even when it had no default value.
    empty = false;
    const auto found = keys.find(FullKey(root, key));
    if (found == keys.end()) return win32::kRegNotFound;
    if (deniedRoots.count(RootName(root)) != 0) return win32::kRegAccessDenied;
    const bool had = found->second.erase("") == 1;
    empty = found->second.empty() && !HasKeysBelow(found->first);
    return had ? win32::kRegSuccess : win32::kRegNotFound;
}

long FakeSystemCalls::RegDeleteKey(win32::RegRoot root, const std::string& key) {
    Record(std::string("RegDeleteKey ") + RootName(root) + "\\" + key);
    const std::string path = FullKey(root, key);
    if (keys.count(path) == 0) return win32::kRegNotFound;
    if (deniedRoots.count(RootName(root)) != 0) return win32::kRegAccessDenied;
    // A key with subkeys is refused with the same code as a denied root.
    if (HasKeysBelow(path)) return win32::kRegAccessDenied;  // as Windows refuses it
    keys.erase(path);
    return win32::kRegSuccess;
}

long FakeSystemCalls::RegDeleteTree(win32::RegRoot root, const std::string& key) {
    Record(std::string("RegDeleteTree ") + RootName(root) + "\\" + key);
    const std::string path = FullKey(root, key);
    if (keys.count(path) == 0) return win32::kRegNotFound;
    if (deniedRoots.count(RootName(root)) != 0) return win32::kRegAccessDenied;
    const std::string prefix = path + "\\";
    // Deletes every key below path. The key itself stays, with its values cleared.
    for (auto it = keys.lower_bound(prefix); it != keys.end() && it->first.rfind(prefix, 0) == 0;)
        it = keys.erase(it);
    keys[path].clear();
    return win32::kRegSuccess;
}

void FakeSystemCalls::NotifyAssociationsChanged() { Record("SHChangeNotify"); }

std::optional<std::string> FakeSystemCalls::EnvironmentVariable(const std::string& name) {
    Record("GetEnvironmentVariable " + name);
    const auto found = environment.find(name);
    // A variable set to empty text counts as unset.
    if (found == environment.end() || found->second.empty()) return std::nullopt;
    return found->second;
}

std::optional<std::string> FakeSystemCalls::LocalAppDataFolder() {
    Record("SHGetKnownFolderPath LocalAppData");
    return localAppData;
}

// A path from a drive's root or a share is full already; a relative one
// counts from currentFolder.
std::string FakeSystemCalls::FullPathName(const std::string& path) {
    // Full means a drive letter, a colon and a slash, or a leading "\\\\". "C:x" is relative.
    // Relative paths are joined without being normalized, so "data.txt" becomes
    // "C:\\Users\\jana\\data.txt".
    const bool full = (path.size() > 2 && path[1] == ':' && (path[2] == '\\' || path[2] == '/')) ||
                      path.rfind("\\\\", 0) == 0;
    return full ? path : currentFolder + "\\" + path;
}

// The ANSI code page of the fake is Latin-1.
std::string FakeSystemCalls::Utf8OfAnsi(std::string_view bytes) {
    std::string utf8;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Each Latin-1 byte is its own code point, so bytes from 0x80 up take two UTF-8 bytes:
        // 0xE9 gives 0xC3 0xA9.
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

bool FakeSystemCalls::ShellExecuteExOpen(const std::string& file, int showCommand, unsigned long& error) {
    Record("ShellExecuteEx open " + file + " " + std::to_string(showCommand));
    // error is written only when the open fails.
    if (!shellExecuteExStarts) error = shellExecuteExError;
    return shellExecuteExStarts;
}

std::string FakeSystemCalls::ErrorText(unsigned long error) {
    // Only kNoAssociation has a text, and every other error gives empty text.
    if (error == win32::kNoAssociation) return "No application is associated with the specified file.";
    return {};
}

void FakeSystemCalls::MessageBoxToFront(const std::string& text, win32::BoxIcon boxIcon) {
    Record("MessageBox to front " + text);
    // A front message box has no owner, so ownedByDialog is always false here.
    messages.push_back({text, boxIcon, false});
}
