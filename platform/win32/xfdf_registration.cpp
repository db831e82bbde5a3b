#include "platform/win32/xfdf_registration.h"

#include <optional>
#include <utility>
#include <vector>

namespace win32 {

namespace {

const std::string kClasses = "Software\\Classes\\";
const std::string kExtensionKey = kClasses + ".xfdf";
const std::string kProgIdKey = kClasses + kXfdfProgId;
const char* const kUserChoiceKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.xfdf\\UserChoice";

RegRoot RootOf(Scope scope) {
    return scope == Scope::user ? RegRoot::currentUser : RegRoot::localMachine;
}

// The key's full name, as the registry editor shows it.
std::string FullName(Scope scope, const std::string& key) {
    return (scope == Scope::user ? "HKEY_CURRENT_USER\\" : "HKEY_LOCAL_MACHINE\\") + key;
}

// Removes the default value of key, and key itself when it then holds
// nothing; the system's error code. A missing key or value counts as removed.
long RemoveDefault(SystemCalls& calls, RegRoot root, const std::string& key) {
    bool empty = false;
    const long status = calls.RegDeleteDefault(root, key, empty);
    if (status != kRegSuccess && status != kRegNotFound) return status;
    if (!empty) return kRegSuccess;
    const long removed = calls.RegDeleteKey(root, key);
    return removed == kRegNotFound ? kRegSuccess : removed;
}

long RemoveTree(SystemCalls& calls, RegRoot root, const std::string& key) {
    const long status = calls.RegDeleteTree(root, key);
    if (status != kRegSuccess && status != kRegNotFound) return status;
    const long last = calls.RegDeleteKey(root, key);
    return last == kRegNotFound ? kRegSuccess : last;
}

// The outcome of a failed write or removal of key.
Registration Failure(long status, Scope scope, const std::string& key) {
    const auto outcome =
        status == kRegAccessDenied ? Registration::Outcome::denied : Registration::Outcome::failed;
    return {outcome, FullName(scope, key)};
}

// ProgIDs compare without regard to case (ours is ASCII).
bool IsOurs(const std::string& progId) {
    const std::string ours = kXfdfProgId;
    if (progId.size() != ours.size()) return false;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const char c = progId[i] >= 'A' && progId[i] <= 'Z'
                           ? static_cast<char>(progId[i] - 'A' + 'a')
                           : progId[i];
        if (c != ours[i]) return false;
    }
    return true;
}

// The other program's ProgID as people know it: "its type's name (ProgID)",
// or the ProgID alone when the classes give no name.
std::string Described(SystemCalls& calls, const std::string& progId) {
    const auto name = calls.RegReadText(RegRoot::classesRoot, progId, "");
    if (!name || name->empty() || *name == progId) return progId;
    return *name + " (" + progId + ")";
}

// The ProgID of another program that holds .xfdf files for scope, or nothing.
std::optional<std::string> OtherChoice(SystemCalls& calls, Scope scope) {
    std::vector<std::optional<std::string>> choices;
    if (scope == Scope::user) {
        choices.push_back(calls.RegReadText(RegRoot::currentUser, kUserChoiceKey, "ProgId"));
        choices.push_back(calls.RegReadText(RegRoot::currentUser, kExtensionKey, ""));
    }
    choices.push_back(calls.RegReadText(RegRoot::localMachine, kExtensionKey, ""));
    for (const auto& choice : choices) {
        if (choice && !choice->empty() && !IsOurs(*choice)) return choice;
    }
    return std::nullopt;
}

// The program that an open command starts: the first word, or what the
// quotes around it hold.
std::string ProgramOf(const std::string& command) {
    if (command.starts_with('"')) {
        const std::size_t end = command.find('"', 1);
        return end == std::string::npos ? std::string() : command.substr(1, end - 1);
    }
    return command.substr(0, command.find(' '));
}

}  // namespace

Registration RegisterXfdfHandler(SystemCalls& calls, const std::string& program,
                                 const std::string& typeName, Scope scope) {
    if (const auto other = OtherChoice(calls, scope))
        return {Registration::Outcome::keptOther, Described(calls, *other)};
    const std::string quoted = "\"" + program + "\"";
    // The ProgID first: .xfdf never names one that is not complete.
    const std::pair<std::string, std::string> entries[] = {
        {kProgIdKey, typeName},
        {kProgIdKey + "\\DefaultIcon", quoted + ",0"},
        {kProgIdKey + "\\shell\\open\\command", quoted + " \"%1\""},
        {kExtensionKey, kXfdfProgId},
    };
    for (const auto& [key, text] : entries) {
        const long status = calls.RegWriteDefault(RootOf(scope), key, text);
        if (status == kRegSuccess) continue;
        UnregisterXfdfHandler(calls, scope);
        return Failure(status, scope, key);
    }
    calls.NotifyAssociationsChanged();
    return {Registration::Outcome::done, {}};
}

Registration UnregisterXfdfHandler(SystemCalls& calls, Scope scope) {
    const RegRoot root = RootOf(scope);
    const auto current = calls.RegReadText(root, kExtensionKey, "");
    if (current && IsOurs(*current)) {
        if (const long status = RemoveDefault(calls, root, kExtensionKey); status != kRegSuccess)
            return Failure(status, scope, kExtensionKey);
    }
    if (const long status = RemoveTree(calls, root, kProgIdKey); status != kRegSuccess)
        return Failure(status, scope, kProgIdKey);
    calls.NotifyAssociationsChanged();
    return {Registration::Outcome::done, {}};
}

bool RemoveStaleUserRegistration(SystemCalls& calls) {
    const auto command = calls.RegReadText(RegRoot::currentUser, kProgIdKey + "\\shell\\open\\command", "");
    if (!command) return false;
    const std::string program = ProgramOf(*command);
    if (program.empty() || !calls.FileIsMissing(program)) return false;
    return UnregisterXfdfHandler(calls, Scope::user).outcome == Registration::Outcome::done;
}

}  // namespace win32
