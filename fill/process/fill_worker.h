// The worker's side of the isolated fill (see fill/process/isolated_fill.h).
#pragma once

namespace pdfform {

// Reads one request from standard input, parses its XFDF document, runs
// FillForm (or, for a request of the href alone, takes the href) and writes
// the outcome on standard output. Returns the exit
// status: kFillWorkerOutOfMemory when memory ran out, 2 for a request that
// cannot be read.
int RunFillWorker();

}  // namespace pdfform
