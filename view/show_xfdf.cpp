/*
 * Runs pdfform-view over the Viewer back end. RunPdfformView first removes a stale registration,
 * then chooses between help, version, registration and showing one XFDF file. For a file,
 * ShowFilled resolves the form the XFDF names, readies the copy folder, picks and records a copy
 * path, fills the copy under the viewer's progress display, opens it, and then warns of any field
 * problems. ShowXfdf turns each FillError or ViewerError from that chain into one error message.
 * PathForms converts paths so that the portable helpers get "/" paths and system calls get native
 * ones.
 */
#include "view/show_xfdf.h"

#include "fill/fill_form.h"
#include "fill/fs_path.h"
#include "fill/process/isolated_fill.h"
#include "fill/xfdf/xfdf_reader.h"
#include "view/filled_copy.h"
#include "view/view_messages.h"
#include "view/view_texts.h"
#include "view/viewer_error.h"
#include "view/windows_href.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

namespace pdfform {

namespace {

using viewer::CommandLineRules;
using viewer::MessageKind;
using viewer::Usage;
using viewer::Viewer;

// Paths as the flow's portable parts take them ("/" between folders), and
// as the system and the person read them.
class PathForms {
public:
    explicit PathForms(char separator) : separator_(separator) {}
    // Every system separator becomes "/", so "C:\a\b.xfdf" becomes "C:/a/b.xfdf". Where the
    // separator already is "/", the path comes back unchanged.
    std::string Generic(std::string path) const {
        if (separator_ != '/') std::replace(path.begin(), path.end(), separator_, '/');
        return path;
    }
    std::string Native(std::string path) const {
        if (separator_ != '/') std::replace(path.begin(), path.end(), '/', separator_);
        return path;
    }
    // Windows is recognised only by its "\\" separator; every other separator takes the
    // non-Windows branches below.
    bool Windows() const { return separator_ == '\\'; }
    std::string FileNameOf(const std::string& path) const {
        // On Windows both "\\" and "/" end a folder, so "C:\x/form.pdf" gives "form.pdf". A path
        // with no separator comes back whole.
        const std::size_t last = path.find_last_of(Windows() ? "\\/" : "/");
        return last == std::string::npos ? path : path.substr(last + 1);
    }

private:
    char separator_;
};

// The form that the XFDF file's href names, by the system's rules.
std::string FormPathFor(const PathForms& paths, const std::string& xfdfPath, const std::string& href) {
    // Only the Windows branch can fail here. FormFileByWindowsRules returns an empty string when
    // it finds no form, and that becomes noFormNamed, naming the XFDF.
    if (!paths.Windows()) return FormPathOf(xfdfPath, {href, {}});
    const std::string form = FormFileByWindowsRules(xfdfPath, href);
    if (form.empty()) throw FillError(FillErrorKind::noFormNamed, xfdfPath);
    return form;
}

// The folder of the filled copies, ready, with the old copies removed.
std::string ReadyCopyFolder(Viewer& viewer, const PathForms& paths, const std::string& xfdfPath,
                            const std::string& formPath) {
    const viewer::CacheHome home = viewer.FindCacheHome();
    // Without a cache home there is nowhere to write the copy. The error names home.name and gives
    // the back end's whyUnknown as its detail.
    if (home.path.empty()) throw FillError(FillErrorKind::outputFailed, home.name, home.whyUnknown);
    std::string base = paths.Generic(home.path);
    // A trailing "/" is dropped only past three characters, so a drive root such as "C:/" keeps
    // its slash. "C:/Users/x/AppData/Local/" loses it.
    if (paths.Windows() && base.size() > 3 && base.back() == '/') base.pop_back();
    const std::string folder = paths.Native(FilledCopyFolder(base));
    // PrepareCopyFolder returns an empty string on success, and otherwise the words of the
    // problem, which go into the outputFailed error.
    if (const std::string problem = PrepareCopyFolder(folder); !problem.empty())
        throw FillError(FillErrorKind::outputFailed, folder, problem);
    // Old copies are removed before this run's copy path is chosen and recorded. The current XFDF
    // and form paths are passed along in "/" form.
    RemoveOldCopies(paths.Generic(folder), kFilledCopyLifetime,
                    {paths.Generic(xfdfPath), paths.Generic(formPath)});
    return folder;
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // Any error, such as the copy not existing yet, makes equivalent report false, so it counts as
    // a different file.
    return std::filesystem::equivalent(PathOf(a), PathOf(b), error) && !error;
}

std::string CopyPathFor(const PathForms& paths, const std::string& folder, const std::string& xfdfPath,
                        const std::string& formPath) {
    const std::string copy = paths.Native(
        FilledCopyPath(paths.Generic(folder), paths.Generic(xfdfPath), paths.Generic(formPath)));
    // The form must never be overwritten. If the computed copy path resolves to the same file as
    // the form, nothing is filled and outputIsForm names the copy.
    if (SameFile(copy, formPath)) throw FillError(FillErrorKind::outputIsForm, copy);
    return copy;
}

void OpenCopy(Viewer& viewer, const std::string& copyPath) {
    const viewer::OpenResult opened = viewer.OpenPdf(copyPath);
    // started returns quietly. The other two outcomes become the matching ViewerError, carrying
    // the back end's detail.
    switch (opened.outcome) {
        case viewer::OpenResult::Outcome::started: return;
        case viewer::OpenResult::Outcome::noViewer:
            throw ViewerError(ViewerError::Kind::missing, copyPath, opened.detail);
        case viewer::OpenResult::Outcome::failed:
            throw ViewerError(ViewerError::Kind::failed, copyPath, opened.detail);
    }
}

void ReportProblems(Viewer& viewer, const std::vector<FieldProblem>& problems) {
    if (problems.empty()) return;
    std::string english = "some values were not filled in:";
    // The English text is a header followed by one "\n  "-indented line per problem. The Czech
    // text comes from CzechProblems, and both go out as one warning.
    for (const std::string& line : EnglishProblems(problems)) english += "\n  " + line;
    viewer.ShowMessage(MessageKind::warning, CzechProblems(problems), english);
}

void ShowFilled(Viewer& viewer, const PathForms& paths, const std::string& xfdfPath) {
    // The XFDF's bytes are read only once. The back end's Utf8OfAnsi is given to WithAnsiFormHref
    // as its converter, and the same bytes later move into the fill request.
    std::string bytes = WithAnsiFormHref(ReadXfdfBytes(xfdfPath),
                                         [&](std::string_view ansi) { return viewer.Utf8OfAnsi(ansi); });
    const std::string formPath = FormPathFor(paths, xfdfPath, ReadHrefIsolated(bytes, xfdfPath));
    const std::string folder = ReadyCopyFolder(viewer, paths, xfdfPath, formPath);
    const std::string copyPath = CopyPathFor(paths, folder, xfdfPath, formPath);
    // The copy is recorded before it is filled. If the fill throws a FillError, ForgetCopy drops
    // the record again before the error is rethrown.
    RecordCopy(paths.Generic(folder), paths.Generic(copyPath));
    std::vector<FieldProblem> problems;
    try {
        // The lambda runs once, so moving bytes into the request is sound. problems is captured by
        // reference and read after the progress display returns.
        viewer.RunShowingProgress(
            [&] { problems = FillListedCopy({formPath, std::move(bytes), xfdfPath, copyPath}); },
            std::string(VIEW_TEXT_FILLING) + " " + paths.FileNameOf(formPath));
    } catch (const FillError&) {
        ForgetCopy(paths.Generic(folder), paths.Generic(copyPath));
        throw;
    }
    // A ViewerError from OpenCopy goes to ShowXfdf, and then the problems are never reported.
    OpenCopy(viewer, copyPath);
    ReportProblems(viewer, problems);
}

int ShowXfdf(Viewer& viewer, const std::string& argument) {
    const PathForms paths(viewer.Rules().separator);
    const viewer::XfdfArgument xfdf = viewer.XfdfPathOf(argument);
    // An over-long path is refused before any file is read. The message names the path and the
    // status is kViewFailed.
    if (xfdf.tooLong) {
        viewer.ShowMessage(MessageKind::error, VIEW_TEXT_PATH_TOO_LONG + xfdf.path,
                           xfdf.path + ": the path is too long");
        return kViewFailed;
    }
    // Only FillError and ViewerError become messages here. Any other exception leaves this
    // function.
    try {
        ShowFilled(viewer, paths, xfdf.path);
        return kViewOk;
    } catch (const FillError& error) {
        viewer.ShowMessage(MessageKind::error, CzechMessage(error), EnglishMessage(error));
    } catch (const ViewerError& error) {
        viewer.ShowMessage(MessageKind::error, CzechMessage(error), EnglishMessage(error));
    }
    return kViewFailed;
}

// The command line's options, with the "/" forms where the desktop takes them.
class Options {
public:
    // Only a reference to arguments is kept, so the vector must outlive the Options. In
    // RunPdfformView it is a local that lasts through every use.
    Options(const std::vector<std::string>& arguments, const CommandLineRules& rules)
        : arguments_(arguments), rules_(rules) {}

    bool Is(const std::string& argument, const char* option) const {
        // The "/" form drops the option's first two characters: with slashOptions, "--quiet" also
        // matches "/quiet".
        return argument == option || (rules_.slashOptions && argument == std::string("/") + (option + 2));
    }
    bool Has(const char* option) const {
        return std::any_of(arguments_.begin(), arguments_.end(),
                           [&](const std::string& a) { return Is(a, option); });
    }
    bool AsksRegistration() const {
        return std::any_of(arguments_.begin(), arguments_.end(), [&](const std::string& a) {
            // --register and --unregister count only in their "--" form, while --purge may also be
            // "/purge". So "/register" alone does not ask for registration.
            return a == "--register" || a == "--unregister" || Is(a, "--purge");
        });
    }
    bool IsHelp(const std::string& argument) const {
        return argument == "--help" || argument == "-h" || (rules_.slashOptions && argument == "/?");
    }

    // The registration asked for, or nothing when an option is unknown or
    // repeated, --register and --unregister are both given, or --purge
    // comes without --unregister (alone it would be a second action).
    std::optional<viewer::RegistrationCommand> Registration() const {
        viewer::RegistrationCommand command;
        int actions = 0;
        bool quiet = false, force = false, all = false, purge = false;
        // Each flag has its own bool, so a repeated flag falls through to the final else and the
        // whole command is rejected. --force is taken only as "--force", and only where
        // rules_.force allows it.
        for (const std::string& a : arguments_) {
            if (a == "--register" || a == "--unregister") {
                command.unregister = a == "--unregister";
                ++actions;
            } else if (Is(a, "--quiet") && !quiet) {
                quiet = command.quiet = true;
            } else if (rules_.force && a == "--force" && !force) {
                force = command.force = true;
            } else if (rules_.allUsers && Is(a, "--all-users") && !all) {
                all = command.allUsers = true;
            } else if (Is(a, "--purge") && !purge) {
                purge = command.purge = true;
            } else {
                return std::nullopt;
            }
        }
        // Exactly one action is allowed. "--unregister --purge --quiet" passes, while "--register
        // --purge" and "--register --unregister" are rejected, and so is --force with
        // --unregister.
        if (actions != 1 || (command.unregister && command.force) || (!command.unregister && command.purge))
            return std::nullopt;
        return command;
    }

private:
    const std::vector<std::string>& arguments_;
    CommandLineRules rules_;
};

// --unregister: the user's copies go with the registration. Whether none
// is left; when some are, says so (unless quiet).
bool RemoveUserCopies(Viewer& viewer, const viewer::RegistrationCommand& command) {
    const PathForms paths(viewer.Rules().separator);
    const viewer::CacheHome home = viewer.FindCacheHome();
    // symlink_status does not follow a link, so a link at the folder's path counts as there. If
    // the check itself fails, the result reads as no folder and true is returned.
    if (home.path.empty()) return true;  // no copies can have been written either
    std::string base = paths.Generic(home.path);
    if (paths.Windows() && base.size() > 3 && base.back() == '/') base.pop_back();
    const std::string folder = FilledCopyFolder(base);
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(PathOf(folder), error))) return true;
    // PrepareCopyFolder gets the native path, while RemoveAllCopies gets the "/" path. Removal
    // runs only when preparing succeeded.
    std::string why = PrepareCopyFolder(paths.Native(folder));
    if (why.empty() && RemoveAllCopies(folder, command.purge)) return true;
    if (why.empty()) why = "some copies could not be removed (a PDF viewer may have one open)";
    // --quiet hides only the warning; the copies that stay still make the result false.
    if (!command.quiet)
        viewer.ShowMessage(MessageKind::warning, VIEW_TEXT_COPIES_LEFT + paths.Native(folder),
                           paths.Native(folder) + ": " + why);
    return false;
}

int Register(Viewer& viewer, const Options& options) {
    const auto command = options.Registration();
    if (!command) {
        // Even a rejected command line may be quiet when --quiet is among its arguments.
        viewer.ShowUsage(Usage::wrongRegistration, options.Has("--quiet"));
        return kViewUsage;
    }
    const viewer::RegistrationOutcome outcome = viewer.Register(*command);
    // Copies are removed only for --unregister, whatever Register's outcome. A done outcome still
    // turns into kViewFailed when copies stay.
    const bool copiesGone = !command->unregister || RemoveUserCopies(viewer, *command);
    switch (outcome) {
        case viewer::RegistrationOutcome::done: return copiesGone ? kViewOk : kViewFailed;
        case viewer::RegistrationOutcome::keptOther: return kViewKeptOther;
        case viewer::RegistrationOutcome::failed: break;
    }
    return kViewFailed;
}

}  // namespace

int RunPdfformView(Viewer& viewer) {
    viewer.RemoveStaleRegistration();
    const std::vector<std::string> arguments = viewer.Arguments();
    const Options options(arguments, viewer.Rules());
    const std::string first = arguments.empty() ? "" : arguments[0];
    // Help and version count only as the first argument, and the status follows whether ShowUsage
    // or ShowVersion succeeded.
    if (options.IsHelp(first)) return viewer.ShowUsage(Usage::asked, false) ? kViewOk : kViewFailed;
    if (first == "--version")
        return viewer.ShowVersion(std::string("pdfform-view ") + PDFFORM_VERSION) ? kViewOk : kViewFailed;
    // Registration is looked for in every argument, so "a.xfdf --register" goes to Register and is
    // rejected there as an unknown option.
    if (options.AsksRegistration()) return Register(viewer, options);
    // Exactly one argument is shown, and it must not begin with "-" unless it is the single
    // character "-". With no arguments first is empty and the size check rejects the command line.
    if (arguments.size() != 1 || (first.size() > 1 && first[0] == '-')) {
        viewer.ShowUsage(Usage::wrongArguments, options.Has("--quiet"));
        return kViewUsage;
    }
    return ShowXfdf(viewer, first);
}

}  // namespace pdfform
