#include "platform/gtk/xfdf_registration.h"

#include "platform/file_types.h"
#include "platform/gtk/glib_ptr.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <glib/gstdio.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace gtkui {

namespace {

using desktop::kXfdfType;

// The groups of mimeapps.list that --register writes to.
constexpr const char* kListGroups[] = {"Default Applications", "Added Associations"};

using Command = viewer::RegistrationCommand;
using viewer::RegistrationOutcome;

void Say(const Command& command, const std::string& text) {
    if (command.quiet) return;
    std::printf("pdfform-view: %s\n", text.c_str());
    std::fflush(stdout);
}

RegistrationOutcome Fail(const std::string& text) {
    std::fprintf(stderr, "pdfform-view: %s\n", text.c_str());
    return RegistrationOutcome::failed;
}

// Whether a desktop entry of that name lies in an applications folder of
// the desktop (the user's or the system's), usable or not.
bool EntryIsInstalled(const char* id) {
    GKeyFilePtr keys(g_key_file_new());
    const std::string name = std::string("applications/") + id;
    return g_key_file_load_from_data_dirs(keys.get(), name.c_str(), nullptr, G_KEY_FILE_NONE, nullptr) != FALSE;
}

// The application GIO gives for XFDF files now, or null.
GObjectPtr<GAppInfo> CurrentDefault() { return GObjectPtr<GAppInfo>(g_app_info_get_default_for_type(kXfdfType, FALSE)); }

bool IsOurs(GAppInfo* app) {
    const char* id = app ? g_app_info_get_id(app) : nullptr;
    return id && std::strcmp(id, kDesktopEntry) == 0;
}

// "Its name (its desktop entry)".
std::string Described(GAppInfo* app) {
    const char* id = g_app_info_get_id(app);
    return std::string(g_app_info_get_name(app)) + " (" + (id ? id : "no desktop entry") + ")";
}

RegistrationOutcome KeptOther(const Command& command, GAppInfo* other) {
    Say(command, Described(other) + " stays the application for " + kXfdfType +
                     " files (pdfform-view --register --force replaces it)");
    return RegistrationOutcome::keptOther;
}

RegistrationOutcome Register(const Command& command) {
    GObjectPtr<GDesktopAppInfo> handler(g_desktop_app_info_new(kDesktopEntry));
    if (!handler && EntryIsInstalled(kDesktopEntry))  // the desktop takes it for none
        return Fail(std::string("the desktop entry ") + kDesktopEntry +
                    " is installed, but pdfform-view is not on PATH");
    if (!handler) return Fail(std::string("the desktop entry ") + kDesktopEntry + " is not installed");
    if (const auto current = CurrentDefault(); current && !IsOurs(current.get()) && !command.force)
        return KeptOther(command, current.get());
    ErrorOut error;
    if (!g_app_info_set_as_default_for_type(G_APP_INFO(handler.get()), kXfdfType, error.Out()))
        return Fail(std::string("cannot register for ") + kXfdfType + ": " +
                    (error.Get() ? error.Get()->message : "unknown error"));
    // A list of the current desktop's own outranks the one GIO writes.
    if (const auto now = CurrentDefault(); now && !IsOurs(now.get())) return KeptOther(command, now.get());
    Say(command, std::string("now the application for ") + kXfdfType + " files");
    return RegistrationOutcome::done;
}

// The list value without our entry; whether it held it.
bool WithoutOurs(const GStrvPtr& entries, std::string* rest) {
    bool found = false;
    for (gchar** entry = entries.get(); entry && *entry; ++entry) {
        if (std::strcmp(*entry, kDesktopEntry) == 0) {
            found = true;
        } else if (**entry) {
            *rest += std::string(*entry) + ";";
        }
    }
    return found;
}

// Removes our entry from the XFDF lists of keys; whether it changed them.
bool RemoveOurs(GKeyFile* keys) {
    bool changed = false;
    for (const char* group : kListGroups) {
        GStrvPtr entries(g_key_file_get_string_list(keys, group, kXfdfType, nullptr, nullptr));
        std::string rest;
        if (!WithoutOurs(entries, &rest)) continue;
        changed = true;
        if (rest.empty()) {
            g_key_file_remove_key(keys, group, kXfdfType, nullptr);
            GStrvPtr left(g_key_file_get_keys(keys, group, nullptr, nullptr));
            if (left && !*left.get()) g_key_file_remove_group(keys, group, nullptr);
        } else {
            g_key_file_set_value(keys, group, kXfdfType, rest.c_str());
        }
    }
    return changed;
}

bool IsBlank(const char* text) {
    for (; text && *text; ++text) {
        if (!g_ascii_isspace(*text)) return false;
    }
    return true;
}

// Removes the groups --register writes to that hold no key and no comment
// (GIO leaves "[Added Associations]" so when --register runs twice); whether
// it removed one.
bool RemoveEmptyGroups(GKeyFile* keys) {
    bool changed = false;
    for (const char* group : kListGroups) {
        if (!g_key_file_has_group(keys, group)) continue;
        GStrvPtr left(g_key_file_get_keys(keys, group, nullptr, nullptr));
        GCharPtr comment(g_key_file_get_comment(keys, group, nullptr, nullptr));
        if (!left || *left.get() || !IsBlank(comment.get())) continue;
        changed = g_key_file_remove_group(keys, group, nullptr) != FALSE || changed;
    }
    return changed;
}

RegistrationOutcome Unregister(const Command& command) {
    const std::string list = std::string(g_get_user_config_dir()) + "/mimeapps.list";
    GKeyFilePtr keys(g_key_file_new());
    ErrorOut error;
    const auto flags = static_cast<GKeyFileFlags>(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS);
    const bool loaded = g_key_file_load_from_file(keys.get(), list.c_str(), flags, error.Out());
    if (!loaded && !g_error_matches(error.Get(), G_FILE_ERROR, G_FILE_ERROR_NOENT))
        return Fail(list + ": cannot read: " + error.Get()->message);
    const bool changed = loaded && RemoveOurs(keys.get());
    if (loaded && (RemoveEmptyGroups(keys.get()) || changed)) {
        gsize length = 0;
        GCharPtr text(g_key_file_to_data(keys.get(), &length, nullptr));
        if (IsBlank(text.get())) {  // the list --register made, now empty
            if (g_remove(list.c_str()) != 0 && errno != ENOENT)
                return Fail(list + ": cannot remove: " + g_strerror(errno));
        } else if (!g_file_set_contents(list.c_str(), text.get(), static_cast<gssize>(length), error.Out())) {
            return Fail(list + ": cannot write: " + error.Get()->message);
        }
    }
    Say(command, std::string("no longer registered for ") + kXfdfType + " files in " + list);
    return RegistrationOutcome::done;
}

}  // namespace

RegistrationOutcome RunRegistration(const viewer::RegistrationCommand& command) {
    return command.unregister ? Unregister(command) : Register(command);
}

}  // namespace gtkui
