// pdfform-view FILE.xfdf: shows the PDF form that an XFDF file names, filled
// with the file's values, in the desktop's PDF viewer. The filled copy is
// written to the user's cache folder; the viewer is started, not waited for.

#include "fill/fill_form.h"
#include "fill/process/fill_worker.h"
#include "fill/process/isolated_fill.h"
#include "platform/gtk/glib_ptr.h"
#include "view/desktop_front.h"
#include "view/fill_progress.h"
#include "view/filled_copy.h"
#include "view/view_messages.h"
#include "view/xfdf_registration.h"

#include <gtk/gtk.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Exit status 2 is for a bad command line. The status 3 named in the usage text comes from
// RunRegistration itself.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

constexpr const char* kUsage =
    "Usage: pdfform-view FILE.xfdf\n"
    "Fills the PDF form that FILE.xfdf names with its values and opens the\n"
    "filled copy (kept in the user's cache folder for a day) in the desktop's\n"
    "PDF viewer.\n"
    "\n"
    "  --register [--force] [--quiet]\n"
    "              make pdfform-view the user's application for XFDF files,\n"
    "              unless another one is the default already (exit status 3;\n"
    "              --force replaces it)\n"
    "  --unregister [--quiet]\n"
    "              remove what --register wrote\n"
    "  --help      show this help and exit\n"
    "  --version   show the version and exit\n";

// The path of a file argument, which may also be a URI.
std::string PathOfArgument(const char* argument) {
    // The argument may be a path or a URI. When g_file_get_path gives no local path, for example
    // for an http URI, the argument is used as given.
    const gtkui::GObjectPtr<GFile> file(g_file_new_for_commandline_arg(argument));
    const gtkui::GCharPtr path(g_file_get_path(file.get()));
    return path ? path.get() : argument;
}

// The folder of the filled copies, ready, with the old copies removed.
std::string ReadyCopyFolder(const std::string& xfdfPath, const std::string& formPath) {
    // A folder that cannot be prepared stops the fill as outputFailed, naming the folder. Old
    // copies are cleared here, before the new copy is recorded.
    const std::string folder = pdfform::FilledCopyFolder(g_get_user_cache_dir());
    if (const std::string problem = pdfform::PrepareCopyFolder(folder); !problem.empty())
        throw pdfform::FillError(pdfform::FillErrorKind::outputFailed, folder, problem);
    pdfform::RemoveOldCopies(folder, pdfform::kFilledCopyLifetime, {xfdfPath, formPath});
    return folder;
}

void ReportProblems(const pdfform::DesktopFront& desktop,
                    const std::vector<pdfform::FieldProblem>& problems) {
    if (problems.empty()) return;
    // The English text puts each problem on its own indented line below the heading. Both
    // languages go into one warning.
    std::string english = "some values were not filled in:";
    for (const std::string& line : pdfform::EnglishProblems(problems)) english += "\n  " + line;
    desktop.ShowWarning(pdfform::CzechProblems(problems), english);
}

// The copy path is recorded before the fill and the viewer opens before any warning. bytes is
// moved into the fill request and is not read again. Problems with single values still give exit
// status 0. FillError and ViewerError become an error message and status 1; any other exception is
// not caught here.
int ShowXfdf(const std::string& xfdfPath, const pdfform::DesktopFront& desktop) {
    try {
        std::string bytes = pdfform::ReadXfdfBytes(xfdfPath);
        const std::string href = pdfform::ReadHrefIsolated(bytes, xfdfPath);
        const std::string formPath = pdfform::FormPathOf(xfdfPath, {href, {}});
        const std::string folder = ReadyCopyFolder(xfdfPath, formPath);
        const std::string copyPath = pdfform::FilledCopyPath(folder, xfdfPath, formPath);
        pdfform::RecordCopy(folder, copyPath);
        const auto problems = pdfform::FillShowingProgress(
            [&] { return pdfform::FillListedCopy({formPath, std::move(bytes), xfdfPath, copyPath}); }, formPath,
            desktop.HasDisplay());
        desktop.OpenPdf(copyPath);
        ReportProblems(desktop, problems);
        return kExitOk;
    } catch (const pdfform::FillError& error) {
        desktop.ShowError(pdfform::CzechMessage(error), pdfform::EnglishMessage(error));
    } catch (const pdfform::ViewerError& error) {
        desktop.ShowError(pdfform::CzechMessage(error), pdfform::EnglishMessage(error));
    }
    return kExitFailed;
}

// Writes text on standard output; a failure to write it is the program's
// failure, and says so.
int PrintOut(const std::string& text) {
    // fputs signals failure with a negative value. fflush catches failures that show only when
    // buffered output is written, such as a closed pipe.
    const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    if (written) return kExitOk;
    std::fprintf(stderr, "pdfform-view: cannot write to standard output: %s\n", std::strerror(errno));
    return kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
    // Checked before gtk_init_check, so the worker process never starts GTK or opens a display.
    if (argc == 2 && std::strcmp(argv[1], pdfform::kFillWorkerOption) == 0) return pdfform::RunFillWorker();
    // gtk_init_check may remove GTK's own options from argc and argv, so every later test of the
    // arguments sees them without those options.
    const bool hasDisplay = gtk_init_check(&argc, &argv);
    const pdfform::DesktopFront desktop(hasDisplay);
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "--help" || first == "-h") return PrintOut(kUsage);
    if (first == "--version") return PrintOut(std::string("pdfform-view ") + PDFFORM_VERSION + "\n");
    if (pdfform::IsRegistrationCommand(argc, argv)) return pdfform::RunRegistration(argc, argv);
    // Exactly one argument is required, and it must not be an option. A lone "-" passes through as
    // a file name.
    if (argc != 2 || (first.size() > 1 && first[0] == '-')) {
        std::fputs(kUsage, stderr);
        return kExitUsage;
    }
    return ShowXfdf(PathOfArgument(argv[1]), desktop);
}
