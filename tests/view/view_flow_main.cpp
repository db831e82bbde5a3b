// The main of the flow's tests: started with the fill worker's option, the
// test program is the fill worker, as pdfform-view is.
#include "fill/process/fill_worker.h"
#include "fill/process/isolated_fill.h"

#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], pdfform::kFillWorkerOption) == 0) return pdfform::RunFillWorker();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
