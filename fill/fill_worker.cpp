/*
 * Runs as the worker process: reads the whole request from standard input, decodes it, and answers
 * on standard output with the form's href, the encoded problems of a fill, or an encoded
 * FillError.
 */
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
    // Flushed so the whole reply is out before the process exits.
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
    const std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    FillRequest request;
    // An undecodable request gets no reply, only exit code 2.
    if (!DecodeRequest(text, request)) return 2;
    try {
        WriteReply(Answer(request));
    } catch (const FillError& error) {
        WriteReply(EncodeError(error));
    } catch (const std::bad_alloc&) {
        // No reply is written; the exit code alone reports running out of memory.
        return kFillWorkerOutOfMemory;
    }
    return 0;
}

}  // namespace pdfform
