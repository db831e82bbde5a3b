// The filling of a form kept apart from the program that asks for it: the
// XML and PDF libraries run in a worker process of their own (a program that
// runs RunFillWorker of fill/process/fill_worker.h when started with a hidden
// option), with limits on its time and memory, so that a crash, a hang or
// runaway memory inside them ends there and becomes a message. This side
// links none of them.
#pragma once

#include "framework/os/child_process.h"
#include "fill/fill_error.h"
#include "fill/fill_problem.h"

#include <string>
#include <vector>

namespace pdfform {

// The hidden first argument that makes a program the fill worker.
inline constexpr char kFillWorkerOption[] = "--pdfform-fill-worker";

// What the worker fills: the values of the XFDF document xfdf (its bytes as
// a file holds them) go into a copy of the form at formPath, written to
// outPath. xfdfName names the XFDF document in errors (its file, or the
// data file it was made from).
struct FillRequest {
    std::string formPath;
    std::string xfdf;
    std::string xfdfName;
    std::string outPath;
    bool flatten = false;  // see FillOptions
};

// How the worker runs: its limits, the program (empty: this program, started
// again), and where its standard error goes when limits.captureErrors.
struct FillIsolation {
    ChildLimits limits;
    std::string worker;
    std::string* errors = nullptr;
};

// Parses the XFDF document and runs FillForm (see fill/fill_form.h) in a
// worker process. Before the worker starts, the form must be a plain file of
// at most kMaxFileBytes, and outPath must not be the form (the same file by
// any name or link). Returns the problems FillForm returns; throws the
// FillError that ParseXfdf or FillForm throws, and besides:
//   formMissing or formUnreadable (naming formPath) when the form is
//     missing, is no plain file, or is too large;
//   outputIsForm (naming outPath) when outPath is the form;
//   fillFailed (naming formPath) when the worker crashed, ran out of time or
//     memory, or could not be started. outPath is then as it was: the worker
//     puts the copy there in one step at its end, and the temporary files it
//     left are removed.
std::vector<FieldProblem> FillFormIsolated(const FillRequest& request, const FillIsolation& how = {});

// Parses the XFDF document xfdf in a worker process, as FillFormIsolated
// does, and returns the href of its f element (empty when it has none): the
// program that asks parses no XFDF text itself. Throws the FillError that
// ParseXfdf throws, or fillFailed (naming xfdfName) when the worker crashed,
// ran out of time or memory, or could not be started.
std::string ReadHrefIsolated(const std::string& xfdf, const std::string& xfdfName, const FillIsolation& how = {});

// The worker's exit status when memory ran out.
inline constexpr int kFillWorkerOutOfMemory = 3;

// The request and the reply as they travel between the two (the worker's
// side is RunFillWorker), exposed for the tests. DecodeReply returns the
// problems or throws the FillError that the reply holds; a reply that
// cannot be read throws fillFailed.
// A request for the href alone travels as a FillRequest with no form and no
// outPath, and its reply holds the href.
std::string EncodeRequest(const FillRequest& request);
bool DecodeRequest(const std::string& text, FillRequest& request);
std::string EncodeProblems(const std::vector<FieldProblem>& problems);
std::string EncodeHref(const std::string& href);
std::string EncodeError(const FillError& error);
std::vector<FieldProblem> DecodeReply(const std::string& reply, const std::string& formPath);
std::string DecodeHrefReply(const std::string& reply, const std::string& xfdfName);

}  // namespace pdfform
