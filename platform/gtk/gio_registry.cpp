/*
 * Answers registry reads for PDF file types from GIO. FindKey computes the default value a key
 * name would have, OpenRegistryKey hands it out on the heap as an opaque os::RegKey,
 * QueryRegistryDefaultValue copies the value out as often as it is asked, and CloseRegistryKey
 * frees it once. Every value is fixed when the key is opened, so queries only read what was
 * captured then.
 */
#include "platform/gtk/gio_registry.h"

#include "platform/desktop/exec_line.h"
#include "platform/file_types.h"
#include "platform/gtk/glib_ptr.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace gtkui {

namespace {

// Backslashes as in registry paths; a key ending in this suffix asks for the open command of the
// ID before it.
constexpr std::string_view kCommandSuffix = "\\shell\\open\\command";

// An open key: its default value, if it has one.
struct RegistryKey {
    std::optional<std::string> value;
};

std::string OrEmpty(const char* text) { return text ? text : ""; }

std::optional<std::string> DefaultPdfApplicationId() {
    const GObjectPtr<GAppInfo> app(g_app_info_get_default_for_type(desktop::kPdfType, FALSE));
    if (!app) return std::nullopt;
    // An application with no ID still gives the key, with an empty value.
    return OrEmpty(g_app_info_get_id(app.get()));
}

GObjectPtr<GDesktopAppInfo> Application(std::string_view id) {
    // g_desktop_app_info_new returns null when no entry of that desktop file ID is installed, and
    // FindKey reads that as a key that does not exist.
    return GObjectPtr<GDesktopAppInfo>(g_desktop_app_info_new(std::string(id).c_str()));
}

std::optional<std::string> OpenCommandTemplate(GDesktopAppInfo* app) {
    desktop::EntryFacts facts;
    facts.icon = OrEmpty(GCharPtr(g_desktop_app_info_get_string(app, "Icon")).get());
    facts.name = OrEmpty(GCharPtr(g_desktop_app_info_get_locale_string(app, "Name")).get());
    facts.location = OrEmpty(g_desktop_app_info_get_filename(app));
    std::string templ;
    const char* exec = g_app_info_get_commandline(G_APP_INFO(app));
    if (!exec || !desktop::ExecToOpenTemplate(exec, facts, templ)) return std::nullopt;
    return templ;
}

// The key named subKey, or nullopt when it does not exist.
std::optional<RegistryKey> FindKey(std::string_view subKey) {
    if (subKey == ".pdf") {
        const std::optional<std::string> id = DefaultPdfApplicationId();
        if (!id) return std::nullopt;
        return RegistryKey{id};
    }
    // The name must be longer than the suffix, so the bare suffix is not a command key of an empty
    // ID. For example, viewer.desktop\shell\open\command gives isCommand true and the id
    // viewer.desktop.
    const bool isCommand = subKey.size() > kCommandSuffix.size() &&
                           subKey.substr(subKey.size() - kCommandSuffix.size()) == kCommandSuffix;
    const std::string_view id = isCommand ? subKey.substr(0, subKey.size() - kCommandSuffix.size()) : subKey;
    const GObjectPtr<GDesktopAppInfo> app = Application(id);
    if (!app) return std::nullopt;
    // An invalid Exec line still gives a key that exists, but OpenCommandTemplate's nullopt leaves
    // it without a value.
    if (isCommand) return RegistryKey{OpenCommandTemplate(app.get())};
    return RegistryKey{OrEmpty(g_app_info_get_display_name(G_APP_INFO(app.get())))};
}

}  // namespace

long OpenRegistryKey(const CString& subKey, os::RegKey& key) {
    std::optional<RegistryKey> found = FindKey(subKey.View());
    if (!found) return os::kRegNotFound;
    // The caller now owns the key, and CloseRegistryKey deletes it.
    key = new RegistryKey(std::move(*found));
    return os::kRegSuccess;
}

long QueryRegistryDefaultValue(os::RegKey key, char* buffer, unsigned long& size) {
    const std::optional<std::string>& value = static_cast<RegistryKey*>(key)->value;
    if (!value) return os::kRegNotFound;
    // size is the buffer's byte count and must hold the text and its terminating null. A 9-byte
    // value needs 10 bytes; with size 9, kRegMoreData is returned and neither buffer nor size
    // changes.
    if (value->size() + 1 > size) return os::kRegMoreData;
    std::memcpy(buffer, value->c_str(), value->size() + 1);
    // On success, size holds the number of bytes written, the null included.
    size = static_cast<unsigned long>(value->size() + 1);
    return os::kRegSuccess;
}

void CloseRegistryKey(os::RegKey key) { delete static_cast<RegistryKey*>(key); }

}  // namespace gtkui
