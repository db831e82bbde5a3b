#include "view/view_messages.h"

#include "view/view_texts.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace pdfform {

namespace {

// printf-style formatting of the texts into a string.
template <typename... Args>
std::string Format(const char* format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length <= 0) return {};
    std::string out(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(out.data(), out.size(), format, args...);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

// A name or value as a message shows it: at most kMaxShownBytes bytes
// (not cutting a UTF-8 character), then "…" when there was more.
constexpr std::size_t kMaxShownBytes = 100;

std::string Shortened(const std::string& text) {
    if (text.size() <= kMaxShownBytes) return text;
    std::size_t end = kMaxShownBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end) + "…";
}

const char* CzechSentence(ViewErrorKind kind) {
    switch (kind) {
        case ViewErrorKind::xfdfMissing: return VIEW_TEXT_XFDF_MISSING;
        case ViewErrorKind::xfdfUnreadable: return VIEW_TEXT_XFDF_UNREADABLE;
        case ViewErrorKind::xfdfMalformed: return VIEW_TEXT_XFDF_MALFORMED;
        case ViewErrorKind::notXfdf: return VIEW_TEXT_NOT_XFDF;
        case ViewErrorKind::noFormNamed: return VIEW_TEXT_NO_FORM_NAMED;
        case ViewErrorKind::hrefRefused: return VIEW_TEXT_HREF_REFUSED;
        case ViewErrorKind::formMissing: return VIEW_TEXT_FORM_MISSING;
        case ViewErrorKind::formUnreadable: return VIEW_TEXT_FORM_UNREADABLE;
        case ViewErrorKind::formNotPdf: return VIEW_TEXT_FORM_NOT_PDF;
        case ViewErrorKind::fillFailed: return VIEW_TEXT_FILL_FAILED;
        case ViewErrorKind::outputIsForm: return VIEW_TEXT_OUTPUT_IS_FORM;
        case ViewErrorKind::outputFailed: return VIEW_TEXT_OUTPUT_FAILED;
        case ViewErrorKind::viewerMissing: return VIEW_TEXT_VIEWER_MISSING;
        case ViewErrorKind::viewerFailed: return VIEW_TEXT_VIEWER_FAILED;
    }
    return "";
}

const char* EnglishWhat(ViewErrorKind kind) {
    switch (kind) {
        case ViewErrorKind::xfdfMissing: return "XFDF file not found";
        case ViewErrorKind::xfdfUnreadable: return "cannot read the XFDF file";
        case ViewErrorKind::xfdfMalformed: return "not well-formed XML";
        case ViewErrorKind::notXfdf: return "not an XFDF file (no xfdf root element)";
        case ViewErrorKind::noFormNamed: return "the XFDF file names no PDF form (no f href)";
        case ViewErrorKind::hrefRefused:
            return "the XFDF file names its PDF form by an address that cannot be opened here";
        case ViewErrorKind::formMissing: return "PDF form not found";
        case ViewErrorKind::formUnreadable: return "cannot read the PDF form";
        case ViewErrorKind::formNotPdf: return "not a PDF form that can be filled";
        case ViewErrorKind::fillFailed: return "the form could not be filled";
        case ViewErrorKind::outputIsForm: return "the filled copy would replace the PDF form itself";
        case ViewErrorKind::outputFailed: return "cannot write the filled PDF";
        case ViewErrorKind::viewerMissing: return "no application for PDF files is set up";
        case ViewErrorKind::viewerFailed: return "cannot start the PDF viewer";
    }
    return "";
}

}  // namespace

std::string CzechMessage(const ViewError& error) {
    std::string message = std::string(CzechSentence(error.kind())) + error.file();
    if (error.line() > 0)
        message += "\r\n\r\n" + Format(VIEW_TEXT_LINE_COLUMN, error.line(), error.column());
    return message;
}

std::string EnglishMessage(const ViewError& error) {
    std::string message = error.file() + ": " + EnglishWhat(error.kind());
    if (error.line() > 0) message += Format(" at line %d, column %d", error.line(), error.column());
    if (!error.detail().empty()) message += ": " + error.detail();
    return message;
}

std::string CzechProblems(const std::vector<FieldProblem>& problems) {
    if (problems.empty()) return {};
    std::string message = VIEW_TEXT_PROBLEMS;
    const std::size_t shown = std::min(problems.size(), kMaxProblemsShown);
    for (std::size_t i = 0; i < shown; ++i) {
        const FieldProblem& p = problems[i];
        if (i > 0) message += "\r\n";
        const std::string field = Shortened(p.field);
        const std::string value = Shortened(p.value);
        const char* name = field.c_str();
        switch (p.kind) {
            case FieldProblem::Kind::noSuchField: message += Format(VIEW_TEXT_NO_SUCH_FIELD, name); break;
            case FieldProblem::Kind::valueNotTaken: message += Format(VIEW_TEXT_VALUE_NOT_TAKEN, name, value.c_str()); break;
            case FieldProblem::Kind::severalValues: message += Format(VIEW_TEXT_SEVERAL_VALUES, name, value.c_str()); break;
            case FieldProblem::Kind::linesJoined: message += Format(VIEW_TEXT_LINES_JOINED, name); break;
            case FieldProblem::Kind::notDrawn: message += Format(VIEW_TEXT_NOT_DRAWN, name, value.c_str()); break;
        }
    }
    if (shown < problems.size()) message += "\r\n" + Format(VIEW_TEXT_MORE_PROBLEMS, problems.size() - shown);
    return message;
}

std::vector<std::string> EnglishProblems(const std::vector<FieldProblem>& problems) {
    std::vector<std::string> lines;
    const std::size_t shown = std::min(problems.size(), kMaxProblemsShown);
    for (std::size_t i = 0; i < shown; ++i) {
        const FieldProblem& p = problems[i];
        const std::string field = "field \"" + Shortened(p.field) + "\": ";
        switch (p.kind) {
            case FieldProblem::Kind::noSuchField: lines.push_back(field + "not in the form"); break;
            case FieldProblem::Kind::valueNotTaken:
                lines.push_back(field + "cannot take the value \"" + Shortened(p.value) + "\"");
                break;
            case FieldProblem::Kind::severalValues:
                lines.push_back(field + "takes one value; filled with \"" + Shortened(p.value) + "\"");
                break;
            case FieldProblem::Kind::linesJoined:
                lines.push_back(field + "has one line; the value's lines are shown on it one after another");
                break;
            case FieldProblem::Kind::notDrawn:
                lines.push_back(field + "no font has \"" + p.value + "\"; drawn as \"?\"");
                break;
        }
    }
    if (shown < problems.size())
        lines.push_back("and " + std::to_string(problems.size() - shown) + " more values not filled in");
    return lines;
}

}  // namespace pdfform
