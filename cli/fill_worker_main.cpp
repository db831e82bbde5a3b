// pdfform-fill: the fill worker of pdfform-convert --pdf. pdfform-convert
// starts it with a hidden option and sends it the request on standard
// input (see fill/process/isolated_fill.h); it is not run by hand.

#include "fill/process/fill_worker.h"
#include "fill/process/isolated_fill.h"
#include "framework/os/process_signals.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    os::IgnoreSignalsOfFailedWrites();
    if (argc != 2 || std::strcmp(argv[1], pdfform::kFillWorkerOption) != 0) {
        std::fputs("pdfform-fill: the fill worker of pdfform-convert --pdf, not to be run by hand\n", stderr);
        return 2;
    }
    return pdfform::RunFillWorker();
}
