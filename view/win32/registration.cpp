#include "view/win32/registration.h"

#include "view/win32/win32_texts.h"

#include "framework/os/win32/handles.h"
#include "framework/os/win32/wide_text.h"
#include "platform/win32/windows_api.h"
// after windows.h
#include <shlobj.h>

#include <optional>
#include <utility>
#include <vector>

namespace pdfform::win32 {

namespace {

const std::wstring kClasses = L"Software\\Classes\\";
const std::wstring kExtensionKey = kClasses + L".xfdf";
const std::wstring kProgIdKey = kClasses + kXfdfProgId;
const wchar_t* const kUserChoiceKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.xfdf\\UserChoice";

HKEY RootOf(Scope scope) { return scope == Scope::user ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

// The key's full name, as the registry editor shows it.
std::wstring FullName(Scope scope, const std::wstring& key) {
    return (scope == Scope::user ? L"HKEY_CURRENT_USER\\" : L"HKEY_LOCAL_MACHINE\\") + key;
}

// A string value of a key; nothing when the key or the value is missing or
// not text. name nullptr: the default value.
std::optional<std::wstring> ReadText(HKEY root, const std::wstring& key, const wchar_t* name) {
    DWORD size = 0;
    constexpr DWORD kTypes = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    if (RegGetValueW(root, key.c_str(), name, kTypes, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegGetValueW(root, key.c_str(), name, kTypes, nullptr, text.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(text.data());
}

// Sets the default value of key (made when missing) to text; the system's
// error code.
LONG WriteDefault(HKEY root, const std::wstring& key, const std::wstring& text) {
    os::win32::UniqueKey handle;
    const LONG status = RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                        handle.Put(), nullptr);
    if (status != ERROR_SUCCESS) return status;
    const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(handle.Get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          bytes);
}

bool IsEmptyKey(HKEY handle) {
    DWORD subKeys = 0;
    DWORD values = 0;
    return RegQueryInfoKeyW(handle, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values,
                            nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
           subKeys == 0 && values == 0;
}

// Removes the default value of key, and key itself when it then holds
// nothing; the system's error code. A missing key or value counts as removed.
LONG RemoveDefault(HKEY root, const std::wstring& key) {
    os::win32::UniqueKey handle;
    LONG status = RegOpenKeyExW(root, key.c_str(), 0, KEY_SET_VALUE | KEY_QUERY_VALUE, handle.Put());
    if (status == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (status != ERROR_SUCCESS) return status;
    status = RegDeleteValueW(handle.Get(), nullptr);
    const bool empty = IsEmptyKey(handle.Get());
    handle.Reset();
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return status;
    if (!empty) return ERROR_SUCCESS;
    status = RegDeleteKeyW(root, key.c_str());
    return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

LONG RemoveTree(HKEY root, const std::wstring& key) {
    const LONG status = RegDeleteTreeW(root, key.c_str());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return status;
    const LONG last = RegDeleteKeyW(root, key.c_str());
    return last == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : last;
}

// The outcome of a failed write or removal of key.
Registration Failure(LONG status, Scope scope, const std::wstring& key) {
    const auto outcome =
        status == ERROR_ACCESS_DENIED ? Registration::Outcome::denied : Registration::Outcome::failed;
    return {outcome, FullName(scope, key)};
}

bool IsOurs(const std::wstring& progId) { return _wcsicmp(progId.c_str(), kXfdfProgId) == 0; }

// The other program's ProgID as people know it: "its type's name (ProgID)",
// or the ProgID alone when the classes give no name.
std::wstring Described(const std::wstring& progId) {
    const auto name = ReadText(HKEY_CLASSES_ROOT, progId, nullptr);
    if (!name || name->empty() || *name == progId) return progId;
    return *name + L" (" + progId + L")";
}

// The ProgID of another program that holds .xfdf files for scope, or nothing.
std::optional<std::wstring> OtherChoice(Scope scope) {
    std::vector<std::optional<std::wstring>> choices;
    if (scope == Scope::user) {
        choices.push_back(ReadText(HKEY_CURRENT_USER, kUserChoiceKey, L"ProgId"));
        choices.push_back(ReadText(HKEY_CURRENT_USER, kExtensionKey, nullptr));
    }
    choices.push_back(ReadText(HKEY_LOCAL_MACHINE, kExtensionKey, nullptr));
    for (const auto& choice : choices) {
        if (choice && !choice->empty() && !IsOurs(*choice)) return choice;
    }
    return std::nullopt;
}

void TellShell() { SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr); }

}  // namespace

Registration RegisterXfdfHandler(const std::wstring& program, Scope scope) {
    if (const auto other = OtherChoice(scope))
        return {Registration::Outcome::keptOther, Described(*other)};
    const std::wstring quoted = L"\"" + program + L"\"";
    // The ProgID first: .xfdf never names one that is not complete.
    const std::pair<std::wstring, std::wstring> entries[] = {
        {kProgIdKey, os::win32::WideFromUtf8(WIN32_VIEW_TEXT_XFDF_TYPE)},
        {kProgIdKey + L"\\DefaultIcon", quoted + L",0"},
        {kProgIdKey + L"\\shell\\open\\command", quoted + L" \"%1\""},
        {kExtensionKey, kXfdfProgId},
    };
    for (const auto& [key, text] : entries) {
        const LONG status = WriteDefault(RootOf(scope), key, text);
        if (status == ERROR_SUCCESS) continue;
        UnregisterXfdfHandler(scope);
        return Failure(status, scope, key);
    }
    TellShell();
    return {Registration::Outcome::done, {}};
}

Registration UnregisterXfdfHandler(Scope scope) {
    const HKEY root = RootOf(scope);
    const auto current = ReadText(root, kExtensionKey, nullptr);
    if (current && IsOurs(*current)) {
        if (const LONG status = RemoveDefault(root, kExtensionKey); status != ERROR_SUCCESS)
            return Failure(status, scope, kExtensionKey);
    }
    if (const LONG status = RemoveTree(root, kProgIdKey); status != ERROR_SUCCESS)
        return Failure(status, scope, kProgIdKey);
    TellShell();
    return {Registration::Outcome::done, {}};
}

}  // namespace pdfform::win32
