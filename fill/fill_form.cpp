/*
 * Resolves the XFDF's form reference to a path, reads the form's bytes, fills in the values and
 * writes the copy. Failures to name or read the form are raised as FillError.
 */
#include "fill/fill_form.h"

#include "fill/pdf/copy_writer.h"
#include "fill/file_bytes.h"
#include "fill/xfdf/form_path.h"
#include "fill/pdf/qpdf_fill.h"

#include <cerrno>
#include <cstring>

namespace pdfform {

namespace {

std::string ReadForm(const std::string& formPath) {
    std::string pdf;
    const int error = ReadFileBytes(formPath, pdf);
    // A missing file or a bad path counts as a missing form, and any other read failure as an
    // unreadable one. The system's words for the error go in the detail.
    if (error == ENOENT || error == ENOTDIR)
        throw FillError(FillErrorKind::formMissing, formPath, std::strerror(error));
    if (error != 0) throw FillError(FillErrorKind::formUnreadable, formPath, std::strerror(error));
    return pdf;
}

}  // namespace

std::string FormPathOf(const std::string& xfdfPath, const XfdfData& xfdf) {
    const std::string path = ResolveFormPath(xfdfPath, xfdf.formHref);
    if (path.empty()) throw FillError(FillErrorKind::noFormNamed, xfdfPath);
    return path;
}

std::vector<FieldProblem> FillForm(const std::string& formPath, const std::vector<XfdfField>& values,
                                   const std::string& outPath, const FillOptions& options) {
    const std::string pdf = ReadForm(formPath);
    FilledPdf filled = FillPdf(pdf, formPath, values, options);
    WriteCopy(filled.pdf, outPath);
    return std::move(filled.problems);
}

}  // namespace pdfform
