// pdfform-convert --pdf where the PDF filling is not built (Windows, or
// PDFFORM_BUILD_VIEW off).
#include "cli/pdf_option.h"

#include "cli/convert_job.h"

#include <cstdio>

int WriteFilledPdf(const std::string&, const std::string&, const ConvertOptions&) {
    std::fputs("pdfform-convert: --pdf is not available: built without PDF support\n", stderr);
    return kExitFailed;
}
