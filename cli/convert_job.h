// The conversion that pdfform-convert runs: the data file is opened through
// the form document and saved the way the desktop program saves it.
#pragma once

#include "cli/options.h"

// Converts options.dataFile; failures are reported on standard error,
// prefixed with "pdfform-convert: ". Returns the exit status.
int RunConvertJob(const ConvertOptions& options);
