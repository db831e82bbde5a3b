/*
 * Turns the command line of pdfform-view.exe into one registration or removal of the .xfdf
 * handler. Parse checks the arguments into a Command, and RunRegistration hands it to Register or
 * Unregister, which call the platform's handler functions with DesktopCalls() and the command's
 * scope. Each outcome is reported through Tell, which stays silent under --quiet, and is mapped to
 * one of the kRegistration exit statuses.
 */
#include "view/win32/registration_command.h"

#include "view/win32/win32_texts.h"
#include "view/win32/windows_front.h"

#include "framework/os/win32/system_text.h"
#include "framework/os/win32/wide_text.h"
#include "platform/win32/xfdf_registration.h"

#include <algorithm>
#include <optional>

namespace pdfform::win32 {

namespace {

using ::win32::Registration;
using ::win32::Scope;
using os::win32::Utf8FromWide;

// Defaults: register, with message boxes, for the current user only.
struct Command {
    bool unregister = false;
    bool quiet = false;
    Scope scope = Scope::user;
};

bool Has(const std::vector<std::wstring>& arguments, const wchar_t* option, const wchar_t* slashed) {
    return std::any_of(arguments.begin(), arguments.end(),
                       [&](const std::wstring& a) { return a == option || a == slashed; });
}

// The command, or nothing when an argument is unknown, repeated, or
// --register and --unregister are both given.
std::optional<Command> Parse(const std::vector<std::wstring>& arguments) {
    Command command;
    int actions = 0;
    bool seenQuiet = false;
    bool seenAll = false;
    // Any argument not matched below is refused, and so is a second --quiet or --all-users in
    // either spelling; --register and --unregister are only counted, so "--register --register"
    // gives actions 2 and is refused after the loop.
    for (const std::wstring& a : arguments) {
        if (a == L"--register" || a == L"--unregister") {
            command.unregister = a == L"--unregister";
            ++actions;
        } else if ((a == L"--quiet" || a == L"/quiet") && !seenQuiet) {
            // seenQuiet covers both spellings, so "--quiet /quiet" counts as a repeat.
            seenQuiet = command.quiet = true;
        } else if ((a == L"--all-users" || a == L"/all-users") && !seenAll) {
            seenAll = true;
            command.scope = Scope::machine;
        } else {
            return std::nullopt;
        }
    }
    // Zero actions (options only) or two (both actions, or one repeated) are a usage error.
    if (actions != 1) return std::nullopt;
    return command;
}

// The full path of pdfform-view.exe, in UTF-8.
std::string ProgramPath() { return Utf8FromWide(os::win32::ModulePath()); }

void Tell(const Command& command, BoxIcon icon, const std::string& czech, const std::string& english) {
    if (!command.quiet) ShowMessage(icon, czech, english);
}

// The status and the message of a registration or removal that failed.
int Failed(const Command& command, const Registration& result) {
    // detail is shown as the key's name, in both the box and the standard-error line.
    const std::string& key = result.detail;
    const char* verb = command.unregister ? "cannot remove " : "cannot write ";
    // Outcome denied gets its own text about administrator rights; any other failure gets the
    // plain registry message.
    if (result.outcome == Registration::Outcome::denied)
        Tell(command, BoxIcon::error, WIN32_VIEW_TEXT_NEEDS_ADMIN + key,
             verb + key + ": for all users, only an administrator may change it");
    else
        Tell(command, BoxIcon::error, WIN32_VIEW_TEXT_REGISTRY_FAILED + key, verb + key);
    return kRegistrationFailed;
}

int Register(const Command& command) {
    const std::string program = ProgramPath();
    // The program's own path is what gets registered, and it is shown again in the success
    // message.
    const Registration result =
        ::win32::RegisterXfdfHandler(DesktopCalls(), program, WIN32_VIEW_TEXT_XFDF_TYPE, command.scope);
    const bool all = command.scope == Scope::machine;
    switch (result.outcome) {
        case Registration::Outcome::done:
            Tell(command, BoxIcon::information,
                 (all ? WIN32_VIEW_TEXT_REGISTERED_ALL : WIN32_VIEW_TEXT_REGISTERED) + program,
                 std::string("now the program for .xfdf files") + (all ? " of all users: " : ": ") +
                     program);
            return kRegistrationDone;
        case Registration::Outcome::keptOther:
            Tell(command, BoxIcon::exclamation, WIN32_VIEW_TEXT_KEPT + result.detail,
                 result.detail + " stays the program for .xfdf files");
            return kRegistrationKeptOther;
        // Both failure outcomes leave the switch and share the reporting in Failed.
        case Registration::Outcome::denied:
        case Registration::Outcome::failed: break;
    }
    return Failed(command, result);
}

int Unregister(const Command& command) {
    // Any outcome other than done is reported through Failed.
    const Registration result = ::win32::UnregisterXfdfHandler(DesktopCalls(), command.scope);
    if (result.outcome != Registration::Outcome::done) return Failed(command, result);
    const bool all = command.scope == Scope::machine;
    Tell(command, BoxIcon::information,
         (all ? WIN32_VIEW_TEXT_UNREGISTERED_ALL : WIN32_VIEW_TEXT_UNREGISTERED) + ProgramPath(),
         std::string("no longer the program for .xfdf files") + (all ? " of all users" : ""));
    return kRegistrationDone;
}

}  // namespace

bool IsRegistrationCommand(const std::vector<std::wstring>& arguments) {
    return Has(arguments, L"--register", L"--register") || Has(arguments, L"--unregister", L"--unregister");
}

bool IsQuiet(const std::vector<std::wstring>& arguments) { return Has(arguments, L"--quiet", L"/quiet"); }

int RunRegistration(const std::vector<std::wstring>& arguments) {
    const auto command = Parse(arguments);
    // An invalid command still honours --quiet, so a script with a bad argument list gets status 2
    // without a box.
    if (!command) {
        if (!IsQuiet(arguments))
            ShowMessage(BoxIcon::error, WIN32_VIEW_TEXT_USAGE, WIN32_VIEW_ENGLISH_USAGE);
        return kRegistrationUsage;
    }
    return command->unregister ? Unregister(*command) : Register(*command);
}

}  // namespace pdfform::win32
