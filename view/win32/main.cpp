// pdfform-view.exe FILE.xfdf: shows the PDF form that an XFDF file names,
// filled with the file's values, in the user's PDF viewer. The filled copy is
// written to %LOCALAPPDATA%\pdfform\; the viewer is started, not waited for.
// --register and --unregister make it the program for .xfdf files of the
// current user (or, with --all-users, of the machine), or no longer.

#include "fill/fill_form.h"
#include "fill/process/fill_worker.h"
#include "fill/process/isolated_fill.h"
#include "view/fill_progress.h"
#include "view/filled_copy.h"
#include "view/view_messages.h"
#include "view/view_texts.h"
#include "view/win32/registration_command.h"
#include "view/win32/win32_texts.h"
#include "view/win32/windows_front.h"
#include "view/win32/xfdf_file.h"

#include "framework/os/osfile.h"
#include "framework/os/win32/handles.h"
#include "framework/os/win32/wide_text.h"
#include "platform/win32/windows_api.h"
// after windows.h
#include <shellapi.h>
#include <shlobj.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
namespace w = pdfform::win32;
namespace ow = os::win32;

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

std::vector<std::wstring> Arguments() {
    int count = 0;
    const ow::LocalMemory<wchar_t*> list(CommandLineToArgvW(GetCommandLineW(), &count));
    std::vector<std::wstring> arguments;
    for (int i = 0; list && i < count; ++i) arguments.emplace_back(list.Get()[i]);
    return arguments;
}

// The user's local application data folder: %LOCALAPPDATA%, or where the
// shell keeps it when the variable is not set.
std::wstring LocalAppData() {
    const DWORD size = GetEnvironmentVariableW(L"LOCALAPPDATA", nullptr, 0);
    if (size > 1) {
        std::wstring value(size, L'\0');
        const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", value.data(), size);
        if (length > 0 && length < size) return value.substr(0, length);
    }
    ow::CoTaskMemory<wchar_t> known;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, known.Put())) && known)
        return known.Get();
    return {};
}

// The path in the form the portable parts of the program take: UTF-8 with "/".
std::string Portable(const fs::path& path) { return ow::Utf8FromWide(path.generic_wstring()); }

// %LOCALAPPDATA%\pdfform, ready, with the old copies removed.
fs::path ReadyCopyFolder(const fs::path& xfdfPath, const fs::path& formPath) {
    const std::wstring base = LocalAppData();
    if (base.empty())
        throw pdfform::FillError(pdfform::FillErrorKind::outputFailed, "%LOCALAPPDATA%",
                                 "the local application data folder is not known");
    const fs::path folder = fs::path(base) / L"pdfform";
    if (const std::string problem = pdfform::PrepareCopyFolder(ow::Utf8OfPath(folder)); !problem.empty())
        throw pdfform::FillError(pdfform::FillErrorKind::outputFailed, ow::Utf8OfPath(folder), problem);
    pdfform::RemoveOldCopies(Portable(folder), pdfform::kFilledCopyLifetime,
                             {Portable(xfdfPath), Portable(formPath)});
    return folder;
}

fs::path CopyPathIn(const fs::path& folder, const fs::path& xfdfPath, const fs::path& formPath) {
    fs::path copy = ow::PathOfUtf8(
        pdfform::FilledCopyPath(Portable(folder), Portable(xfdfPath), Portable(formPath)));
    copy.make_preferred();
    std::error_code error;
    if (fs::equivalent(copy, formPath, error))
        throw pdfform::FillError(pdfform::FillErrorKind::outputIsForm, ow::Utf8OfPath(copy));
    return copy;
}

void ReportProblems(const std::vector<pdfform::FieldProblem>& problems) {
    if (problems.empty()) return;
    std::string english = "some values were not filled in:";
    for (const std::string& line : pdfform::EnglishProblems(problems)) english += "\n  " + line;
    w::ShowMessage(w::BoxIcon::exclamation, pdfform::CzechProblems(problems), english);
}

// A path of MAX_PATH characters or more, which pdfform.exe never writes and
// Windows' programs do not all take, gets pdfform's message for it.
bool RefuseLongPath(const fs::path& xfdfPath) {
    if (xfdfPath.native().size() < MAX_PATH) return false;
    const std::string name = ow::Utf8OfPath(xfdfPath);
    w::ShowMessage(w::BoxIcon::error, VIEW_TEXT_PATH_TOO_LONG + name, name + ": the path is too long");
    return true;
}

int ShowXfdf(const std::wstring& argument) {
    std::error_code error;
    fs::path xfdfPath = fs::absolute(fs::path(argument), error);
    if (error) xfdfPath = fs::path(argument);
    if (RefuseLongPath(xfdfPath)) return kExitFailed;
    try {
        const std::string name = ow::Utf8OfPath(xfdfPath);
        std::string bytes = w::ReadXfdfBytes(xfdfPath);
        const fs::path formPath = w::FormFileOf(xfdfPath, pdfform::ReadHrefIsolated(bytes, name));
        if (formPath.empty())
            throw pdfform::FillError(pdfform::FillErrorKind::noFormNamed, name);
        const fs::path folder = ReadyCopyFolder(xfdfPath, formPath);
        const fs::path copyPath = CopyPathIn(folder, xfdfPath, formPath);
        pdfform::RecordCopy(Portable(folder), Portable(copyPath));
        const std::string form = ow::Utf8OfPath(formPath);
        const auto problems = pdfform::FillShowingProgress(
            [&] { return pdfform::FillListedCopy({form, std::move(bytes), name, ow::Utf8OfPath(copyPath)}); },
            form, true);
        w::OpenPdf(copyPath);
        ReportProblems(problems);
        return kExitOk;
    } catch (const pdfform::FillError& failure) {
        w::ShowMessage(w::BoxIcon::error, pdfform::CzechMessage(failure), pdfform::EnglishMessage(failure));
    } catch (const pdfform::ViewerError& failure) {
        w::ShowMessage(w::BoxIcon::error, pdfform::CzechMessage(failure), pdfform::EnglishMessage(failure));
    }
    return kExitFailed;
}

// The fill worker (see isolated_fill.h): the request and the reply travel
// as bytes, never as text with line ends changed.
int RunWorker() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    return pdfform::RunFillWorker();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // Paths come in as UTF-16 and are kept as UTF-8: the file layer takes
    // them so, whatever the ANSI code page.
    os::UseUtf8FileNames();
    const std::vector<std::wstring> arguments = Arguments();
    const std::wstring first = arguments.size() > 1 ? arguments[1] : L"";
    if (arguments.size() == 2 && ow::Utf8FromWide(first) == pdfform::kFillWorkerOption) return RunWorker();
    if (first == L"--help" || first == L"-h" || first == L"/?") {
        w::ShowMessage(w::BoxIcon::information, WIN32_VIEW_TEXT_USAGE, WIN32_VIEW_ENGLISH_USAGE);
        return kExitOk;
    }
    if (first == L"--version") {
        const std::string version = std::string("pdfform-view ") + PDFFORM_VERSION;
        w::ShowMessage(w::BoxIcon::information, version, version);
        return kExitOk;
    }
    const std::vector<std::wstring> options(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end());
    if (w::IsRegistrationCommand(options)) return w::RunRegistration(options);
    if (arguments.size() != 2 || (first.size() > 1 && first[0] == L'-')) {
        if (!w::IsQuiet(options))
            w::ShowMessage(w::BoxIcon::error, WIN32_VIEW_TEXT_USAGE, WIN32_VIEW_ENGLISH_USAGE);
        return kExitUsage;
    }
    return ShowXfdf(first);
}
