/*
 * Carries out pdfform-view's tasks through SystemCalls with UTF-8 strings. Every message goes
 * through Tell, which writes the English words to standard error and then shows the Czech text in
 * a box brought to the front. Opening a PDF, finding the cache folder and making a full path each
 * wrap one or two calls and turn their failures into results the viewer can report. Register runs
 * the XFDF registration or removal, words the outcome and stays silent when quiet.
 */
#include "platform/win32/win32_viewer.h"

#include "platform/win32/viewer_texts.h"
#include "platform/win32/work_progress.h"
#include "platform/win32/xfdf_registration.h"

#include <cstdio>

namespace win32 {

namespace {

using viewer::MessageKind;
using viewer::OpenResult;
using viewer::RegistrationCommand;
using viewer::RegistrationOutcome;

BoxIcon IconOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::error: return BoxIcon::error;
        case MessageKind::warning: return BoxIcon::exclamation;
        case MessageKind::information: return BoxIcon::information;
    }
    // Reached only for a value outside the enumeration, which is then shown as an error.
    return BoxIcon::error;
}

// The length of a UTF-8 text in UTF-16 units: one for each character, two
// for one beyond the Basic Multilingual Plane.
std::size_t Utf16Length(const std::string& utf8) {
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // A byte that is not a continuation byte (10xxxxxx) starts a character, and a lead byte of
        // F0 or above starts a four-byte sequence that needs a surrogate pair. Example: C3 A9
        // counts 1, and F0 followed by three continuation bytes counts 2.
        if ((byte & 0xC0) != 0x80) ++units;
        if (byte >= 0xF0) ++units;
    }
    return units;
}

}  // namespace

std::vector<std::string> Win32Viewer::Arguments() {
    std::vector<std::string> arguments;
    for (const CString& argument : calls_.Arguments()) arguments.push_back(argument.Str());
    return arguments;
}

void Win32Viewer::Tell(BoxIcon icon, const std::string& czech, const std::string& english) {
    std::fprintf(stderr, "pdfform-view: %s\n", english.c_str());
    // Flushed before the box, so the English line is written while the modal box waits.
    std::fflush(stderr);
    calls_.MessageBoxToFront(czech, icon);
}

bool Win32Viewer::ShowUsage(viewer::Usage why, bool quiet) {
    // A usage that was asked for is shown as information even with quiet, while a usage error is
    // shown only without quiet. Both cases report true.
    if (why == viewer::Usage::asked)
        Tell(BoxIcon::information, WIN32_VIEW_TEXT_USAGE, WIN32_VIEW_ENGLISH_USAGE);
    else if (!quiet)
        Tell(BoxIcon::error, WIN32_VIEW_TEXT_USAGE, WIN32_VIEW_ENGLISH_USAGE);
    return true;
}

bool Win32Viewer::ShowVersion(const std::string& text) {
    Tell(BoxIcon::information, text, text);
    return true;
}

void Win32Viewer::ShowMessage(MessageKind kind, const std::string& czech, const std::string& english) {
    Tell(IconOf(kind), czech, english);
}

void Win32Viewer::RunShowingProgress(const std::function<void()>& work, const std::string& text) {
    win32::RunShowingProgress(calls_, work, text);
}

std::string Win32Viewer::SystemText(unsigned long error) {
    const std::string words = calls_.ErrorText(error);
    // Example: error 5 with no system text gives "system error 5".
    return words.empty() ? "system error " + std::to_string(error) : words;
}

OpenResult Win32Viewer::OpenPdf(const std::string& path) {
    unsigned long error = 0;
    if (calls_.ShellExecuteExOpen(path, kShowNormal, error)) return {OpenResult::Outcome::started, {}};
    // A missing association becomes noViewer, which keeps it apart from other failures.
    if (error == kNoAssociation) return {OpenResult::Outcome::noViewer, SystemText(kNoAssociation)};
    return {OpenResult::Outcome::failed, SystemText(error)};
}

viewer::CacheHome Win32Viewer::FindCacheHome() {
    constexpr const char* kName = "%LOCALAPPDATA%";
    // The variable wins. The shell's folder is asked only when the variable is unset or empty, and
    // an empty answer from it counts as unknown. The display name is the same in all three
    // results.
    if (auto variable = calls_.EnvironmentVariable("LOCALAPPDATA")) return {std::move(*variable), kName, {}};
    if (auto known = calls_.LocalAppDataFolder(); known && !known->empty()) return {std::move(*known), kName, {}};
    return {{}, kName, "the local application data folder is not known"};
}

viewer::XfdfArgument Win32Viewer::XfdfPathOf(const std::string& argument) {
    std::string path = calls_.FullPathName(argument);
    // Counted in UTF-16 units, not bytes: 259 units pass and 260 are too long, however many UTF-8
    // bytes they take.
    const bool tooLong = Utf16Length(path) > kLongestPath;
    return {std::move(path), tooLong};
}

std::optional<std::string> Win32Viewer::Utf8OfAnsi(std::string_view bytes) { return calls_.Utf8OfAnsi(bytes); }

namespace {

// The message of a registration or removal that failed.
void SayFailed(const RegistrationCommand& command, const Registration& result,
               const std::function<void(BoxIcon, const std::string&, const std::string&)>& tell) {
    const std::string& key = result.detail;
    // For a failure, detail names the registry key that could not be changed. denied adds that
    // only an administrator may change it.
    const char* verb = command.unregister ? "cannot remove " : "cannot write ";
    if (result.outcome == Registration::Outcome::denied)
        tell(BoxIcon::error, WIN32_VIEW_TEXT_NEEDS_ADMIN + key,
             verb + key + ": for all users, only an administrator may change it");
    else
        tell(BoxIcon::error, WIN32_VIEW_TEXT_REGISTRY_FAILED + key, verb + key);
}

}  // namespace

RegistrationOutcome Win32Viewer::Register(const RegistrationCommand& command) {
    // Every message of Register passes through this, so quiet silences success, kept and failure
    // alike, while the outcome is still returned.
    const auto tell = [&](BoxIcon icon, const std::string& czech, const std::string& english) {
        if (!command.quiet) Tell(icon, czech, english);
    };
    const Scope scope = command.allUsers ? Scope::machine : Scope::user;
    // The program's own path is what gets registered and what the success messages name.
    const std::string program = calls_.ProgramPath();
    const Registration result = command.unregister
                                    ? UnregisterXfdfHandler(calls_, scope)
                                    : RegisterXfdfHandler(calls_, program, WIN32_VIEW_TEXT_XFDF_TYPE, scope);
    const bool all = command.allUsers;
    switch (result.outcome) {
        case Registration::Outcome::done:
            if (command.unregister)
                tell(BoxIcon::information, (all ? WIN32_VIEW_TEXT_UNREGISTERED_ALL : WIN32_VIEW_TEXT_UNREGISTERED) + program,
                     std::string("no longer the program for .xfdf files") + (all ? " of all users" : ""));
            else
                tell(BoxIcon::information, (all ? WIN32_VIEW_TEXT_REGISTERED_ALL : WIN32_VIEW_TEXT_REGISTERED) + program,
                     std::string("now the program for .xfdf files") + (all ? " of all users: " : ": ") + program);
            return RegistrationOutcome::done;
        case Registration::Outcome::keptOther:
            tell(BoxIcon::exclamation, WIN32_VIEW_TEXT_KEPT + result.detail,
                 result.detail + " stays the program for .xfdf files");
            return RegistrationOutcome::keptOther;
        case Registration::Outcome::denied:
        // denied and failed both leave the switch for SayFailed, which picks the wording.
        case Registration::Outcome::failed: break;
    }
    SayFailed(command, result, tell);
    return RegistrationOutcome::failed;
}

}  // namespace win32
