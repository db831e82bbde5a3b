#include "tests/win32_desktop/fake_system_calls.h"

#include "res/string_table.h"

#include <cstring>
#include <filesystem>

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
    return it == strings.end() ? CString() : it->second;
}

win32::Icon FakeSystemCalls::LoadIcon(unsigned id) {
    Record("LoadIcon " + std::to_string(id));
    return &icon;
}

win32::Window FakeSystemCalls::CreateDialog(unsigned templateId, win32::DialogMessages& handler) {
    Record("CreateDialog " + std::to_string(templateId));
    dialog = &handler;
    handler.OnInitDialog(&window);
    Record("CreateDialog done");
    return &window;
}

void FakeSystemCalls::ShowWindow(win32::Window, int showCommand) {
    Record("ShowWindow " + std::to_string(showCommand));
}

void FakeSystemCalls::UpdateWindow(win32::Window) { Record("UpdateWindow"); }

void FakeSystemCalls::DestroyWindow(win32::Window) {
    Record("DestroyWindow");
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
    messages.push_back({text.Str(), boxIcon, owner == &window});
}

win32::Cursor FakeSystemCalls::LoadWaitCursor() { return &m_waitCursor; }

std::string FakeSystemCalls::CursorName(win32::Cursor cursor) const {
    return cursor == &m_waitCursor ? "wait" : cursor == &m_arrowCursor ? "arrow" : "other";
}

win32::Cursor FakeSystemCalls::SetCursor(win32::Cursor cursor) {
    Record("SetCursor " + CursorName(cursor));
    const win32::Cursor previous = m_cursor;
    m_cursor = cursor;
    return previous;
}

long FakeSystemCalls::ShellExecuteOpen(const CString& file, int showCommand) {
    std::error_code error;
    const bool exists = std::filesystem::exists(file.Str(), error);
    Record("ShellExecute open " + file.Str() + " " + std::to_string(showCommand) +
           (exists ? " (file there)" : " (no file)"));
    return shellExecuteResult;
}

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
    const std::string& name = m_keyNames.at(reinterpret_cast<std::size_t>(key) - 1);
    Record("RegQueryValueEx " + name);
    const std::optional<std::string>& value = registry.at(name);
    if (!value) return win32::kRegNotFound;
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
    if (m_openHandles.erase(handle) == 1) --openKeys;
}

bool FakeSystemCalls::Mbsstr(const char* text, const char* sub) {
    Record(std::string("_mbsstr ") + sub);
    return std::strstr(text, sub) != nullptr;
}

unsigned FakeSystemCalls::WinExec(const char* commandLine, int showCommand) {
    Record(std::string("WinExec ") + commandLine + " " + std::to_string(showCommand));
    commandLines.push_back(commandLine);
    return winExecResult;
}
