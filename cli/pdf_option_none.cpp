// pdfform-convert --pdf where the PDF filling is not built (PDFFORM_BUILD_VIEW
// off, or a Windows build without qpdf for Windows).
#include "cli/pdf_option.h"

bool PdfOptionAvailable() {
    return false;
}

// Not reached: the option is refused with the usage errors.
int WriteFilledPdf(const std::string&, const std::string&, const ConvertOptions&) {
    return kExitFailed;
}
