// pdfform-view.exe built without the PDF filling (its libraries are not
// built for Windows): the copy is the form as it stands. Only for working on
// the rest of the program; the build warns of it.
#include "view/pdfform_fill.h"
#include "view/win32/wide_text.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace pdfform {

std::vector<FieldProblem> FillForm(const std::string& formPath, const std::vector<XfdfField>&,
                                   const std::string& outPath) {
    const std::filesystem::path form = win32::PathOfUtf8(formPath);
    std::error_code error;
    if (!std::filesystem::exists(form, error))
        throw ViewError(ViewErrorKind::formMissing, formPath, std::strerror(ENOENT));
    std::filesystem::copy_file(form, win32::PathOfUtf8(outPath),
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) throw ViewError(ViewErrorKind::outputFailed, outPath, error.message());
    return {};
}

}  // namespace pdfform
