#include "fill/fill_worker.h"

#include "fill/fill_form.h"
#include "fill/isolated_fill.h"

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

std::vector<FieldProblem> Fill(const FillRequest& request) {
    const XfdfData xfdf = ParseXfdf(request.xfdf, request.xfdfName);
    return FillForm(request.formPath, xfdf.fields, request.outPath, {request.flatten});
}

}  // namespace

int RunFillWorker() {
    const std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    FillRequest request;
    if (!DecodeRequest(text, request)) return 2;
    try {
        WriteReply(EncodeProblems(Fill(request)));
    } catch (const FillError& error) {
        WriteReply(EncodeError(error));
    } catch (const std::bad_alloc&) {
        return kFillWorkerOutOfMemory;
    }
    return 0;
}

}  // namespace pdfform
