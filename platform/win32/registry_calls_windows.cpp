// The registration's calls of WindowsSystemCalls: the wide registry calls
// with UTF-8 texts, and the shell's notice of changed file types.
#include "platform/win32/system_calls_windows.h"

#include "framework/os/win32/handles.h"
#include "framework/os/win32/wide_text.h"

#include <shlobj.h>

#include <vector>

namespace win32 {

namespace {

using os::win32::UniqueKey;
using os::win32::Utf8FromWide;
using os::win32::WideFromUtf8;

// Maps each RegRoot to its predefined key. The return after the switch handles a value outside the
// three enumerators and gives HKEY_CURRENT_USER.
HKEY RootOf(RegRoot root) {
    switch (root) {
        case RegRoot::classesRoot: return HKEY_CLASSES_ROOT;
        case RegRoot::currentUser: return HKEY_CURRENT_USER;
        case RegRoot::localMachine: return HKEY_LOCAL_MACHINE;
    }
    return HKEY_CURRENT_USER;
}

// The value's name as RegGetValueW and its kind take it: null for the
// default value.
const wchar_t* NameOrDefault(const std::wstring& name) {
    return name.empty() ? nullptr : name.c_str();
}

// True only when RegQueryInfoKeyW succeeds and reports no subkeys and no values. A failed query
// gives false.
bool IsEmptyKey(HKEY key) {
    DWORD subKeys = 0;
    DWORD values = 0;
    return ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values,
                              nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
           subKeys == 0 && values == 0;
}

}  // namespace

std::optional<std::string> WindowsSystemCalls::RegReadText(RegRoot root, const std::string& key,
                                                           const std::string& name) {
    const std::wstring wideKey = WideFromUtf8(key);
    const std::wstring wideName = WideFromUtf8(name);
    constexpr DWORD kTypes = RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND;
    DWORD size = 0;
    // This first call passes no buffer, so it only reports the value's size in bytes. It fails for
    // a missing key, a missing value, or a value that is not text.
    if (::RegGetValueW(RootOf(root), wideKey.c_str(), NameOrDefault(wideName), kTypes, nullptr,
                       nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    // Converts the size in bytes to wide characters and adds one zeroed slot. For example, a
    // 10-byte value gives 6 characters, and the last one stays a terminator.
    std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    // If the value grew between the two calls, this call fails and nothing is returned.
    if (::RegGetValueW(RootOf(root), wideKey.c_str(), NameOrDefault(wideName), kTypes, nullptr,
                       text.data(), &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The wstring ends at the first zero, so anything after an embedded zero is dropped.
    return Utf8FromWide(std::wstring(text.data()));
}

long WindowsSystemCalls::RegWriteDefault(RegRoot root, const std::string& key,
                                         const std::string& text) {
    UniqueKey opened;
    const LONG status = ::RegCreateKeyExW(RootOf(root), WideFromUtf8(key).c_str(), 0, nullptr, 0,
                                          KEY_SET_VALUE, nullptr, opened.Put(), nullptr);
    if (status != ERROR_SUCCESS) return status;
    const std::wstring wide = WideFromUtf8(text);
    // The byte count includes the terminating zero. For example, "ab" is 3 wide characters, so 6
    // bytes.
    const auto bytes = static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t));
    // A null value name writes the key's default value.
    return ::RegSetValueExW(opened.Get(), nullptr, 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(wide.c_str()), bytes);
}

long WindowsSystemCalls::RegDeleteDefault(RegRoot root, const std::string& key, bool& empty) {
    // Cleared first so that empty is false on every early return.
    empty = false;
    UniqueKey opened;
    const LONG status = ::RegOpenKeyExW(RootOf(root), WideFromUtf8(key).c_str(), 0,
                                        KEY_SET_VALUE | KEY_QUERY_VALUE, opened.Put());
    if (status != ERROR_SUCCESS) return status;
    const LONG deleted = ::RegDeleteValueW(opened.Get(), nullptr);
    // Emptiness is checked even when the delete failed. The delete's result is what gets returned,
    // not the query's.
    empty = IsEmptyKey(opened.Get());
    return deleted;
}

long WindowsSystemCalls::RegDeleteKey(RegRoot root, const std::string& key) {
    return ::RegDeleteKeyW(RootOf(root), WideFromUtf8(key).c_str());
}

long WindowsSystemCalls::RegDeleteTree(RegRoot root, const std::string& key) {
    return ::RegDeleteTreeW(RootOf(root), WideFromUtf8(key).c_str());
}

// SHCNE_ASSOCCHANGED names no item, so both item pointers are null.
void WindowsSystemCalls::NotifyAssociationsChanged() {
    ::SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

}  // namespace win32
