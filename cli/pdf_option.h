// pdfform-convert --pdf OUT.pdf: a filled copy of the PDF form that the data
// file names, for scripts and servers that want the PDF without a desktop.
#pragma once

#include "cli/options.h"

// Fills the form that options.dataFile names with the values of its XFDF
// conversion and writes it to options.pdfOutput. Writes a warning line on
// standard error for each value that did not go in (a field the form lacks,
// a value a field cannot take). Returns the exit status: kExitFailed, with a
// message, when the form cannot be filled or the PDF not written.
int WriteFilledPdf(const ConvertOptions& options);
