// The window of pdfform-view.exe while it fills a form: the dialog of
// pdfform.exe ("PDF tiskopisy") with "Vyplňuji PDF tiskopis…" and the form's
// name, shown once the fill takes longer than a moment.
#include "view/fill_progress.h"

#include "view/view_texts.h"
#include "view/win32/windows_front.h"

#include "platform/win32/work_progress.h"

#include <chrono>
#include <optional>

namespace pdfform {

namespace {

std::string FileNameOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

}  // namespace

std::vector<FieldProblem> FillShowingProgress(
    const std::function<std::vector<FieldProblem>()>& fill, const std::string& formPath,
    bool hasDisplay) {
    if (!hasDisplay) return fill();
    std::optional<std::vector<FieldProblem>> problems;
    ::win32::RunShowingProgress(
        win32::DesktopCalls(), [&] { problems = fill(); },
        std::string(VIEW_TEXT_FILLING) + " " + FileNameOf(formPath),
        std::chrono::milliseconds(kFillProgressDelayMs));
    return std::move(*problems);
}

}  // namespace pdfform
