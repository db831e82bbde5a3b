/*
 * Plays the operating system for the shell. It answers from public settings and appends one text
 * line per call to calls. Handles are the addresses of its own int members window, icon and
 * paintContext, so calls can be recorded as using its own handle or another one.
 * CreateDialogFromTemplate runs OnInitDialog before returning and keeps the events pointer until
 * DestroyWindow. Registry keys are handed out as 1-based indices into m_keyNames, which
 * RegQueryDefaultValue and RegCloseKey map back to names, while openKeys counts keys opened and
 * not yet closed.
 */
#include "tests/shell/fake_platform.h"

#include "res/resource.h"
#include "res/texts.h"

#include <cstring>
#include <filesystem>

FakePlatform::FakePlatform() {
    // Maps the nine message ids to their program texts; a test can erase an id to make LoadString
    // give an empty string.
    strings = {{IDS_WAIT_TEXT, PDFFORM_TEXT_145},
               {IDS_DATA_FILE_NOT_FOUND, PDFFORM_TEXT_146},
               {IDS_PDF_FORM_NOT_FOUND, PDFFORM_TEXT_147},
               {IDS_ACROBAT_NOT_FOUND, PDFFORM_TEXT_148},
               {IDS_DATA_FILE_EMPTY, PDFFORM_TEXT_149},
               {IDS_PATH_TOO_LONG, PDFFORM_TEXT_150},
               {IDS_ACROBAT_COMMAND_NOT_FOUND, PDFFORM_TEXT_151},
               {IDS_ACROBAT_COMMAND_TOO_LONG, PDFFORM_TEXT_152},
               {IDS_ACROBAT_NOT_STARTED, PDFFORM_TEXT_153}};
}

std::vector<std::string> FakePlatform::CallsStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : calls)
        if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
}

void FakePlatform::InitCommonControls() { Record("InitCommonControls"); }

CString FakePlatform::LoadString(unsigned id) {
    const auto it = strings.find(id);
    return it == strings.end() ? CString() : it->second;
}

os::IconHandle FakePlatform::LoadIcon(unsigned id) {
    Record("LoadIcon " + std::to_string(id));
    // The address of the icon member is returned, so SetIcon and DrawIcon can record "app" when
    // they get this exact handle back.
    return &icon;
}

os::WindowHandle FakePlatform::CreateDialogFromTemplate(unsigned templateId,
                                                        os::DialogEvents& dialogEvents) {
    Record("CreateDialog " + std::to_string(templateId));
    // The pointer is kept so a test can drive the dialog's events after creation; DestroyWindow
    // clears it.
    events = &dialogEvents;
    dialogEvents.OnInitDialog(&window);
    Record("CreateDialog done");
    return &window;
}

void FakePlatform::ShowWindow(os::WindowHandle, int showCommand) {
    Record("ShowWindow " + std::to_string(showCommand));
}

void FakePlatform::DestroyWindow(os::WindowHandle) {
    Record("DestroyWindow");
    events = nullptr;
}

void FakePlatform::SetIcon(os::WindowHandle, os::IconHandle iconHandle, BOOL bigIcon) {
    Record(std::string("SetIcon ") + (bigIcon ? "big" : "small") +
           (iconHandle == &icon ? " app" : " other"));
}

void FakePlatform::SetDlgItemText(os::WindowHandle, int controlId, const CString& text) {
    Record("SetDlgItemText " + std::to_string(controlId) + " " + text.Str());
    // Only the last text set on each control is kept, so repeated updates overwrite earlier ones.
    controls[controlId] = text.Str();
}

bool FakePlatform::IsIconic(os::WindowHandle) { return iconic; }

os::PaintContext FakePlatform::BeginPaint(os::WindowHandle) {
    Record("BeginPaint");
    return &paintContext;
}

void FakePlatform::EndPaint(os::WindowHandle, os::PaintContext) { Record("EndPaint"); }

void FakePlatform::SendIconEraseBackground(os::WindowHandle, os::PaintContext dc) {
    Record(std::string("IconEraseBackground") + (dc == &paintContext ? " dc" : " other"));
}

void FakePlatform::GetIconSize(int& width, int& height) {
    // A fixed 32 by 32 icon size, which together with clientRect sets the coordinates DrawIcon
    // records.
    width = 32;
    height = 32;
}

os::ClientRect FakePlatform::GetClientRect(os::WindowHandle) { return clientRect; }

void FakePlatform::DrawIcon(os::PaintContext, int x, int y, os::IconHandle iconHandle) {
    Record("DrawIcon " + std::to_string(x) + " " + std::to_string(y) +
           (iconHandle == &icon ? " app" : " other"));
}

void FakePlatform::DefaultPaint(os::WindowHandle) { Record("DefaultPaint"); }

void FakePlatform::MessageBox(os::WindowHandle owner, const CString& text, os::MessageIcon iconKind) {
    Record("MessageBox " + text.Str());
    // ownedByDialog is true only when the owner is the handle CreateDialogFromTemplate returned.
    messages.push_back({text.Str(), iconKind, owner == &window});
}

void FakePlatform::BeginWaitCursor() {
    Record("BeginWaitCursor");
    ++waitCursorDepth;
}

void FakePlatform::RestoreWaitCursor() { Record("RestoreWaitCursor"); }

void FakePlatform::EndWaitCursor() {
    Record("EndWaitCursor");
    --waitCursorDepth;
}

long FakePlatform::ShellOpen(const CString& file, int showCommand) {
    std::error_code error;
    // The existence check only decorates the record; the result is always shellOpenResult,
    // whatever the file.
    const bool exists = std::filesystem::exists(file.Str(), error);
    Record("ShellOpen " + file.Str() + " " + std::to_string(showCommand) +
           (exists ? " (file there)" : " (no file)"));
    return shellOpenResult;
}

long FakePlatform::RegOpenKey(const CString& subKey, os::RegKey& key) {
    Record("RegOpenKey " + subKey.Str());
    // An unknown name returns kRegNotFound without touching key or counting anything.
    if (registry.find(subKey.Str()) == registry.end()) return os::kRegNotFound;
    // Every successful open appends a name, even for a key already open, so handles stay distinct:
    // the first open gets 1, a second open of the same key gets 2, and 0 is never handed out.
    m_keyNames.push_back(subKey.Str());
    m_openHandles.insert(m_keyNames.size());
    ++openKeys;
    key = reinterpret_cast<os::RegKey>(m_keyNames.size());
    return os::kRegSuccess;
}

long FakePlatform::RegQueryDefaultValue(os::RegKey key, char* buffer, unsigned long& size) {
    // The handle must come from RegOpenKey; at() throws for any other value.
    const std::string& name = m_keyNames.at(reinterpret_cast<std::size_t>(key) - 1);
    Record("RegQueryDefaultValue " + name);
    const std::optional<std::string>& value = registry.at(name);
    // A key registered with nullopt has no default value, which is reported as not found.
    if (!value) return os::kRegNotFound;
    // The needed size counts the terminating zero. For example, "abc" needs 4, so a size of 3 gets
    // kRegMoreData, the 3 bytes set to 'X' and size left unchanged.
    if (value->size() + 1 > size) {
        std::memset(buffer, 'X', size);  // undefined content, as the registry leaves it
        return os::kRegMoreData;
    }
    std::memcpy(buffer, value->c_str(), value->size() + 1);
    // On success, size becomes the number of bytes copied, including the zero.
    size = static_cast<unsigned long>(value->size() + 1);
    return os::kRegSuccess;
}

void FakePlatform::RegCloseKey(os::RegKey key) {
    const auto handle = reinterpret_cast<std::size_t>(key);
    Record("RegCloseKey " + m_keyNames.at(handle - 1));
    // erase gives 1 only for an open handle, so closing the same handle twice records both calls
    // but lowers openKeys once.
    if (m_openHandles.erase(handle) == 1) --openKeys;
}

bool FakePlatform::ContainsText(const char* text, const char* sub) {
    Record(std::string("ContainsText ") + sub);
    // The call is recorded, then the base class does the actual test.
    return os::Platform::ContainsText(text, sub);
}

bool FakePlatform::StartCommand(const os::CommandLaunch& launch, int showCommand) {
    Record("StartCommand " + launch.commandLine.Str() + " " + std::to_string(showCommand));
    launches.push_back(launch);
    // Every launch is kept for inspection, whatever commandStarts answers.
    return commandStarts;
}
