// pdfform-convert --pdf OUT.pdf: a filled copy of the PDF form that the data
// file names, for scripts and servers that want the PDF without a desktop.
#pragma once

#include "cli/options.h"

// Fills the form that options.dataFile names with the values of its XFDF
// conversion and writes it to options.pdfOutput ("-": standard output). The
// filling runs in a worker process (this program again), so that a form
// that breaks the PDF library gives a message, not a crash. Writes a warning line on
// standard error for each value that did not go in (a field the form lacks,
// a value a field cannot take). Returns the exit status: kExitFailed, with a
// message, when the form cannot be filled or the PDF not written.
int WriteFilledPdf(const ConvertOptions& options);

// When the arguments (argv[0] included) are those that start the fill
// worker, runs it and returns its exit status; -1 otherwise.
int RunPdfWorkerIfAsked(int argc, char** argv);
