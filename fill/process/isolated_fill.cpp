/*
 * Runs a fill in a separate worker process, passing the request and reply between the two as a
 * sequence of length-prefixed items. The parent checks the form and output paths, encodes a
 * FillRequest and runs the worker through RunChild with the given limits. It then decodes the
 * worker's standard output into problems, an href, or a rethrown FillError. A worker that does not
 * exit with status 0 becomes a fillFailed error; for a fill, its leftover temporary files are
 * removed first. The worker itself uses DecodeRequest and the Encode functions.
 */
#include "fill/process/isolated_fill.h"

#include "fill/file_bytes.h"
#include "framework/os/osfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace pdfform {

namespace {

// Leads every request; a request with any other first item is refused by DecodeRequest, and the
// worker then exits with 2.
constexpr char kRequestMark[] = "pdfform fill request 3";
// The first item of a reply names its kind: problems, href or error.
constexpr char kProblemsMark[] = "problems";
constexpr char kHrefMark[] = "href";
constexpr char kErrorMark[] = "error";

// Items are written as their length in decimal, ":" and their bytes.
void Put(std::string& out, const std::string& item) {
    // Put("ab") appends "2:ab", and an empty item is "0:". Numbers go as their decimal text, so 12
    // becomes "2:12".
    out += std::to_string(item.size());
    out += ':';
    out += item;
}

void Put(std::string& out, std::size_t number) { Put(out, std::to_string(number)); }

// Reads the items back; every read checks the bounds of the text.
class ItemReader {
public:
    explicit ItemReader(const std::string& text) : text_(text) {}

    // Reads one item at the current position: decimal digits, ':', then that many bytes. On any
    // failure it returns nothing and leaves the position where it was.
    std::optional<std::string> Text() {
        const std::size_t colon = text_.find(':', at_);
        // colon == at_ refuses an empty length, and more than 12 digits is refused outright.
        if (colon == std::string::npos || colon == at_ || colon - at_ > 12) return std::nullopt;
        std::size_t length = 0;
        for (std::size_t i = at_; i < colon; ++i) {
            if (text_[i] < '0' || text_[i] > '9') return std::nullopt;
            length = length * 10 + static_cast<std::size_t>(text_[i] - '0');
        }
        // Written as a subtraction of positions below size(), so it cannot wrap. "5:abc" at the
        // end of the text fails here, because 5 > 3.
        if (length > text_.size() - colon - 1) return std::nullopt;
        at_ = colon + 1 + length;
        return text_.substr(colon + 1, length);
    }

    // A number is itself an item, so "3:120" reads as 120. It must be digits only with no sign,
    // and a value above max fails; the item is consumed even when the number is refused.
    std::optional<std::size_t> Number(std::size_t max) {
        const std::optional<std::string> text = Text();
        if (!text || text->empty() || text->size() > 12 ||
            text->find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        // Cannot throw here, because at most 12 digits always fit in unsigned long long.
        const std::size_t value = std::stoull(*text);
        return value <= max ? std::optional(value) : std::nullopt;
    }

    // True only when every byte was read; the decoders use it to refuse trailing data.
    bool AtEnd() const { return at_ == text_.size(); }

private:
    // Held by reference, so the text must outlive the reader.
    const std::string& text_;
    std::size_t at_ = 0;
};

std::vector<FieldProblem> ReadProblems(ItemReader& in) {
    // The count is not checked against the bytes left; a count larger than the items present ends
    // in "cut short" at the first missing item.
    const auto count = in.Number(SIZE_MAX);
    if (!count) throw std::runtime_error("no count");
    std::vector<FieldProblem> problems;
    for (std::size_t i = 0; i < *count; ++i) {
        const auto kind = in.Number(static_cast<std::size_t>(FieldProblem::kLastKind));
        auto field = in.Text();
        auto value = in.Text();
        if (!kind || !field || !value) throw std::runtime_error("cut short");
        problems.push_back({static_cast<FieldProblem::Kind>(*kind), std::move(*field), std::move(*value)});
    }
    return problems;
}

// Rebuilds the worker's FillError in the parent. Line and column were written clamped at zero and
// are read back only up to INT32_MAX, so the casts to int keep their value.
[[noreturn]] void ThrowError(ItemReader& in) {
    const auto kind = in.Number(static_cast<std::size_t>(kLastFillErrorKind));
    auto file = in.Text();
    auto detail = in.Text();
    const auto line = in.Number(INT32_MAX);
    const auto column = in.Number(INT32_MAX);
    if (!kind || !file || !detail || !line || !column) throw std::runtime_error("cut short");
    throw FillError(static_cast<FillErrorKind>(*kind), std::move(*file), std::move(*detail),
                    static_cast<int>(*line), static_cast<int>(*column));
}

// The form must be a plain file of a size the worker may read.
void CheckForm(const std::string& formPath) {
    const int error = CheckFileBytes(formPath);
    if (error == 0) return;
    // ENOENT and ENOTDIR mean the path names nothing (a missing file, or a missing folder on the
    // way); every other error from CheckFileBytes is formUnreadable.
    const FillErrorKind kind =
        error == ENOENT || error == ENOTDIR ? FillErrorKind::formMissing : FillErrorKind::formUnreadable;
    throw FillError(kind, formPath, FileBytesProblem(error));
}

void CheckOutput(const std::string& formPath, const std::string& outPath) {
    if (outPath.empty()) throw FillError(FillErrorKind::outputFailed, outPath, "no path given");
    if (os::SameFile(formPath, outPath)) throw FillError(FillErrorKind::outputIsForm, outPath);
}

// The temporary files a worker that was stopped left: beside the copy, and
// in the system's folder for temporary files.
void RemoveWorkerLeftovers(const std::string& outPath, long worker) {
    os::RemoveStaleTempsBeside(outPath, worker);
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    // When the temporary folder cannot be found, only the leftovers beside the copy are removed.
    if (!error) os::RemoveStaleTempsBeside((temp / "pdfform").string(), worker);
}

std::string DescribeFailure(const ChildOutcome& outcome, const ChildLimits& limits) {
    // This exit code is the worker's own report of std::bad_alloc. memoryBytes >> 20 gives the
    // limit in MiB, so 536870912 prints "over 512 MB".
    if (outcome.end == ChildOutcome::End::exited && outcome.code == kFillWorkerOutOfMemory)
        return "it ran out of memory (over " + std::to_string(limits.memoryBytes >> 20) + " MB)";
    return DescribeEnd(outcome, limits);
}

ChildOutcome RunWorker(const std::string& request, const FillIsolation& how) {
    // An empty worker path runs this same executable with kFillWorkerOption; the child's error
    // output is handed back through how.errors when it is set.
    const std::string worker = how.worker.empty() ? OwnExecutable() : how.worker;
    ChildOutcome outcome = RunChild({worker, kFillWorkerOption}, request, how.limits);
    if (how.errors) *how.errors = outcome.errors;
    return outcome;
}

}  // namespace

std::string EncodeRequest(const FillRequest& request) {
    std::string out;
    // Six items in fixed order: mark, form path, output path, XFDF name, XFDF text, then flatten
    // as 0 or 1. DecodeRequest reads them in the same order.
    Put(out, std::string(kRequestMark));
    Put(out, request.formPath);
    Put(out, request.outPath);
    Put(out, request.xfdfName);
    Put(out, request.xfdf);
    Put(out, std::size_t{request.flatten ? 1u : 0u});
    return out;
}

bool DecodeRequest(const std::string& text, FillRequest& request) {
    ItemReader in(text);
    const auto mark = in.Text();
    auto form = in.Text();
    auto out = in.Text();
    auto name = in.Text();
    auto xfdf = in.Text();
    const auto flatten = in.Number(1);
    if (!mark || *mark != kRequestMark || !form || !out || !name || !xfdf || !flatten || !in.AtEnd()) return false;
    // The aggregate's member order (form, xfdf, name, out, flatten) differs from the order on the
    // wire. request is left untouched when any item fails.
    request = {std::move(*form), std::move(*xfdf), std::move(*name), std::move(*out), *flatten == 1};
    return true;
}

std::string EncodeProblems(const std::vector<FieldProblem>& problems) {
    std::string out;
    Put(out, std::string(kProblemsMark));
    // The count, then kind, field and value for each problem, as ReadProblems reads them back.
    Put(out, problems.size());
    for (const FieldProblem& problem : problems) {
        Put(out, static_cast<std::size_t>(problem.kind));
        Put(out, problem.field);
        Put(out, problem.value);
    }
    return out;
}

std::string EncodeHref(const std::string& href) {
    std::string out;
    Put(out, std::string(kHrefMark));
    Put(out, href);
    return out;
}

std::string EncodeError(const FillError& error) {
    std::string out;
    Put(out, std::string(kErrorMark));
    Put(out, static_cast<std::size_t>(error.kind()));
    Put(out, error.file());
    Put(out, error.detail());
    // A negative line or column becomes 0, because items carry no sign.
    Put(out, static_cast<std::size_t>(std::max(error.line(), 0)));
    Put(out, static_cast<std::size_t>(std::max(error.column(), 0)));
    return out;
}

// An error reply is rethrown as the worker's own FillError. Any malformed reply, including
// trailing bytes after the problems, becomes fillFailed on the form.
std::vector<FieldProblem> DecodeReply(const std::string& reply, const std::string& formPath) {
    ItemReader in(reply);
    try {
        const auto mark = in.Text();
        if (mark && *mark == kErrorMark) ThrowError(in);
        if (!mark || *mark != kProblemsMark) throw std::runtime_error("no mark");
        std::vector<FieldProblem> problems = ReadProblems(in);
        if (!in.AtEnd()) throw std::runtime_error("more than a reply");
        return problems;
    } catch (const FillError&) {
        throw;
    } catch (const std::runtime_error&) {
        // Only the runtime_errors thrown by the reading above reach here; FillErrors were rethrown
        // unchanged just before.
        throw FillError(FillErrorKind::fillFailed, formPath, "its answer could not be read");
    }
}

std::string DecodeHrefReply(const std::string& reply, const std::string& xfdfName) {
    ItemReader in(reply);
    try {
        const auto mark = in.Text();
        if (mark && *mark == kErrorMark) ThrowError(in);
        auto href = in.Text();
        // The href is read before the mark is judged; a wrong mark fails here whatever follows it.
        if (!mark || *mark != kHrefMark || !href || !in.AtEnd()) throw std::runtime_error("no href");
        return std::move(*href);
    } catch (const FillError&) {
        throw;
    } catch (const std::runtime_error&) {
        throw FillError(FillErrorKind::fillFailed, xfdfName, "its answer could not be read");
    }
}

std::vector<FieldProblem> FillFormIsolated(const FillRequest& request, const FillIsolation& how) {
    // Both checks run in the parent, so a missing form or a bad output path fails with its own
    // kind without starting a worker.
    CheckForm(request.formPath);
    CheckOutput(request.formPath, request.outPath);
    const ChildOutcome outcome = RunWorker(EncodeRequest(request), how);
    // Only a normal exit with status 0 counts as a reply. An unreadable request (exit 2), running
    // out of memory, or being stopped all go through DescribeFailure.
    if (outcome.end == ChildOutcome::End::exited && outcome.code == 0)
        return DecodeReply(outcome.output, request.formPath);
    // Leftovers are removed only on failure, before the error is thrown.
    RemoveWorkerLeftovers(request.outPath, outcome.processId);
    throw FillError(FillErrorKind::fillFailed, request.formPath, DescribeFailure(outcome, how.limits));
}

std::string ReadHrefIsolated(const std::string& xfdf, const std::string& xfdfName, const FillIsolation& how) {
    // An href request has no form and no output path; the worker takes an empty output path as a
    // request for the href alone.
    const ChildOutcome outcome = RunWorker(EncodeRequest({{}, xfdf, xfdfName, {}}), how);
    if (outcome.end == ChildOutcome::End::exited && outcome.code == 0)
        return DecodeHrefReply(outcome.output, xfdfName);
    throw FillError(FillErrorKind::fillFailed, xfdfName, DescribeFailure(outcome, how.limits));
}

}  // namespace pdfform
