// The main of the fill tests. Started with the fill worker's option, the
// test program is the fill worker, as pdfform-fill is; the environment
// variable PDFFORM_TEST_WORKER_FAULT makes it fail the way a PDF library
// may: "crash" (SIGSEGV), "hang", or "halfway" (killed while it writes the
// filled copy beside its place).

#include "fill/process/fill_worker.h"
#include "fill/process/isolated_fill.h"
#include "framework/cfile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <thread>

namespace {

int RunFaultyWorker(const std::string& fault) {
    if (fault == "crash") std::raise(SIGSEGV);
    if (fault == "hang") std::this_thread::sleep_for(std::chrono::hours(1));
    if (fault == "halfway") {
        const std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
        pdfform::FillRequest request;
        CFile file;
        if (pdfform::DecodeRequest(text, request) && file.CreateBeside(CString(request.outPath))) {
            file.Write("%PDF-1.7\n", 9);
            file.Flush();
            std::raise(SIGKILL);
        }
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], pdfform::kFillWorkerOption) == 0) {
        const char* fault = std::getenv("PDFFORM_TEST_WORKER_FAULT");
        return fault ? RunFaultyWorker(fault) : pdfform::RunFillWorker();
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
