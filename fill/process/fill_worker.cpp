#include "fill/process/fill_worker.h"

#include "fill/fill_form.h"
#include "fill/process/isolated_fill.h"

#include <cstdio>
#include <iostream>
#include <iterator>
#include <new>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace pdfform {

namespace {

// The worker lives for one fill and gives all its memory back when it ends,
// so the C library need not give freed memory back on the way: by default it
// shrinks the heap whenever its top is free and grows it again at the next
// allocation, a few hundred system calls and page faults per fill (about a
// sixth of the fill's processor time on a tax form of 70 fields, more on
// larger forms).
void KeepFreedMemory() {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 8 << 20);
#endif
}

void WriteReply(const std::string& reply) {
    std::fwrite(reply.data(), 1, reply.size(), stdout);
    std::fflush(stdout);
}

// A request with no output asks for the href alone.
std::string Answer(const FillRequest& request) {
    const XfdfData xfdf = ParseXfdf(request.xfdf, request.xfdfName);
    if (request.outPath.empty()) return EncodeHref(xfdf.formHref);
    return EncodeProblems(FillForm(request.formPath, xfdf.fields, request.outPath, {request.flatten}));
}

}  // namespace

int RunFillWorker() {
    KeepFreedMemory();
    const std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    FillRequest request;
    if (!DecodeRequest(text, request)) return 2;
    try {
        WriteReply(Answer(request));
    } catch (const FillError& error) {
        WriteReply(EncodeError(error));
    } catch (const std::bad_alloc&) {
        return kFillWorkerOutOfMemory;
    }
    return 0;
}

}  // namespace pdfform
