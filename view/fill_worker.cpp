// The fill worker: the side of the isolated fill that runs the PDF
// libraries (see isolated_fill.h).
#include "view/isolated_fill.h"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <new>

namespace pdfform {

namespace {

void WriteReply(const std::string& reply) {
    std::fwrite(reply.data(), 1, reply.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

int RunFillWorker() {
    const std::string request((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    std::string formPath, outPath;
    std::vector<XfdfField> values;
    if (!DecodeRequest(request, formPath, values, outPath)) return 2;
    try {
        WriteReply(EncodeProblems(FillForm(formPath, values, outPath)));
    } catch (const ViewError& error) {
        WriteReply(EncodeError(error));
    } catch (const std::bad_alloc&) {
        return kFillWorkerOutOfMemory;
    }
    return 0;
}

}  // namespace pdfform
