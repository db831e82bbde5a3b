// pdfform-convert --pdf OUT.pdf: a filled copy of the PDF form that the data
// file names, for scripts and servers that want the PDF without a desktop.
#pragma once

#include "cli/options.h"

#include <string>

// Whether this build can fill forms (--pdf).
bool PdfOptionAvailable();

// Fills the form at formPath with the values of xfdf, the XFDF document of
// options.dataFile, and writes it to options.pdfOutput ("-": standard
// output). The filling runs in a worker process, the program pdfform-fill
// (installed in ../libexec/pdfform/ from this program's folder, or beside
// it; on Windows pdfform-view.exe beside it, the worker of its own fills),
// so that a form that breaks the PDF library gives a message, not a
// crash, and so that pdfform-convert itself links no PDF or XML library. Writes a warning line on standard error for each value that
// did not go in (a field the form lacks, a value a field cannot take).
// Returns the exit status: kExitFailed, with a message, when the form
// cannot be filled or the PDF not written.
int WriteFilledPdf(const std::string& xfdf, const std::string& formPath, const ConvertOptions& options);
