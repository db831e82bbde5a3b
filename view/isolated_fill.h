// The filling of a form kept apart from the program that asks for it: the
// PDF libraries run in a worker process of their own (this program, started
// again with a hidden option), with limits on its time and memory, so that
// a crash, a hang or runaway memory inside them ends there and becomes a
// message.
#pragma once

#include "view/child_process.h"
#include "view/pdfform_fill.h"

#include <string>
#include <vector>

namespace pdfform {

// The hidden first argument that makes pdfform-view or pdfform-convert the
// fill worker (see RunFillWorker).
inline constexpr char kFillWorkerOption[] = "--pdfform-fill-worker";

// How the worker runs: its limits, the program (empty: this program, started
// again), and where its standard error goes when limits.captureErrors.
struct FillIsolation {
    ChildLimits limits;
    std::string worker;
    std::string* errors = nullptr;
};

// FillForm (see pdfform_fill.h) in a worker process. Before the worker
// starts, the form must be a plain file of at most kMaxFileBytes, and
// outPath must not be the form (the same file by any name or link). Returns
// and throws as FillForm does, and besides throws ViewError:
//   formMissing or formUnreadable (naming formPath) when the form is
//     missing, is no plain file, or is too large;
//   outputIsForm (naming outPath) when outPath is the form;
//   fillFailed (naming formPath) when the worker crashed, ran out of time or
//     memory, or could not be started. outPath is then as it was: the worker
//     puts the copy there in one step at its end, and the temporary files it
//     left are removed.
std::vector<FieldProblem> FillFormIsolated(const std::string& formPath, const std::vector<XfdfField>& values,
                                           const std::string& outPath, const FillIsolation& how = {});

// The worker's side: reads one request from standard input, runs FillForm
// and writes the outcome on standard output. Returns the exit status:
// kFillWorkerOutOfMemory when memory ran out.
int RunFillWorker();
inline constexpr int kFillWorkerOutOfMemory = 3;

// The request and the reply as they travel between the two, exposed for
// the tests. DecodeReply returns the problems or throws the ViewError that
// the reply holds; a reply that cannot be read throws fillFailed.
std::string EncodeRequest(const std::string& formPath, const std::vector<XfdfField>& values,
                          const std::string& outPath);
bool DecodeRequest(const std::string& request, std::string& formPath, std::vector<XfdfField>& values,
                   std::string& outPath);
std::string EncodeProblems(const std::vector<FieldProblem>& problems);
std::string EncodeError(const ViewError& error);
std::vector<FieldProblem> DecodeReply(const std::string& reply, const std::string& formPath);

}  // namespace pdfform
