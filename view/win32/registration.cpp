#include "view/win32/registration.h"

#include "view/win32/win32_texts.h"
#include "view/win32/wide_text.h"

#include "platform/win32/windows_api.h"
// after windows.h
#include <shlobj.h>

#include <optional>
#include <vector>

namespace pdfform::win32 {

namespace {

const std::wstring kClasses = L"Software\\Classes\\";
const std::wstring kExtensionKey = kClasses + L".xfdf";
const std::wstring kProgIdKey = kClasses + kXfdfProgId;
const wchar_t* const kUserChoiceKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.xfdf\\UserChoice";

// A string value of a key under HKEY_CURRENT_USER; nothing when the key or
// the value is missing or not text. name nullptr: the default value.
std::optional<std::wstring> ReadText(const std::wstring& key, const wchar_t* name) {
    DWORD size = 0;
    constexpr DWORD kTypes = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, kTypes, nullptr, nullptr, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), name, kTypes, nullptr, text.data(), &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(text.data());
}

// Sets the default value of key (made when missing) to text.
bool WriteDefault(const std::wstring& key, const std::wstring& text) {
    HKEY handle = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &handle, nullptr) != ERROR_SUCCESS)
        return false;
    const auto bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    const LONG status = RegSetValueExW(handle, nullptr, 0, REG_SZ,
                                       reinterpret_cast<const BYTE*>(text.c_str()), bytes);
    RegCloseKey(handle);
    return status == ERROR_SUCCESS;
}

// Removes the default value of key, and key itself when it then holds
// nothing. A missing key or value counts as removed.
bool RemoveDefault(const std::wstring& key) {
    HKEY handle = nullptr;
    LONG status = RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_SET_VALUE | KEY_QUERY_VALUE,
                                &handle);
    if (status == ERROR_FILE_NOT_FOUND) return true;
    if (status != ERROR_SUCCESS) return false;
    status = RegDeleteValueW(handle, nullptr);
    DWORD subKeys = 0;
    DWORD values = 0;
    const bool empty = RegQueryInfoKeyW(handle, nullptr, nullptr, nullptr, &subKeys, nullptr,
                                        nullptr, &values, nullptr, nullptr, nullptr,
                                        nullptr) == ERROR_SUCCESS &&
                       subKeys == 0 && values == 0;
    RegCloseKey(handle);
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return false;
    if (!empty) return true;
    status = RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool RemoveTree(const std::wstring& key) {
    const LONG status = RegDeleteTreeW(HKEY_CURRENT_USER, key.c_str());
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) return false;
    const LONG last = RegDeleteKeyW(HKEY_CURRENT_USER, key.c_str());
    return last == ERROR_SUCCESS || last == ERROR_FILE_NOT_FOUND;
}

// The ProgID of another program that the user has chosen for .xfdf files,
// or nothing.
std::optional<std::wstring> OtherChoice() {
    for (const auto& choice : {ReadText(kUserChoiceKey, L"ProgId"), ReadText(kExtensionKey, nullptr)}) {
        if (choice && !choice->empty() && _wcsicmp(choice->c_str(), kXfdfProgId) != 0) return choice;
    }
    return std::nullopt;
}

void TellShell() { SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr); }

}  // namespace

Registration RegisterXfdfHandler(const std::wstring& program) {
    if (const auto other = OtherChoice()) return {Registration::Outcome::keptOther, *other};
    const std::wstring quoted = L"\"" + program + L"\"";
    // The ProgID first: .xfdf never names one that is not complete.
    const std::pair<std::wstring, std::wstring> entries[] = {
        {kProgIdKey, Wide(WIN32_VIEW_TEXT_XFDF_TYPE)},
        {kProgIdKey + L"\\DefaultIcon", quoted + L",0"},
        {kProgIdKey + L"\\shell\\open\\command", quoted + L" \"%1\""},
        {kExtensionKey, kXfdfProgId},
    };
    for (const auto& [key, text] : entries) {
        if (!WriteDefault(key, text)) {
            UnregisterXfdfHandler();
            return {Registration::Outcome::failed, L"HKEY_CURRENT_USER\\" + key};
        }
    }
    TellShell();
    return {Registration::Outcome::done, {}};
}

Registration UnregisterXfdfHandler() {
    const auto current = ReadText(kExtensionKey, nullptr);
    if (current && _wcsicmp(current->c_str(), kXfdfProgId) == 0 && !RemoveDefault(kExtensionKey))
        return {Registration::Outcome::failed, L"HKEY_CURRENT_USER\\" + kExtensionKey};
    if (!RemoveTree(kProgIdKey))
        return {Registration::Outcome::failed, L"HKEY_CURRENT_USER\\" + kProgIdKey};
    TellShell();
    return {Registration::Outcome::done, {}};
}

}  // namespace pdfform::win32
