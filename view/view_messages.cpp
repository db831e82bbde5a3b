#include "view/view_messages.h"

#include "view/view_texts.h"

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

const char* CzechSentence(ViewErrorKind kind) {
    switch (kind) {
        case ViewErrorKind::xfdfMissing: return VIEW_TEXT_XFDF_MISSING;
        case ViewErrorKind::xfdfUnreadable: return VIEW_TEXT_XFDF_UNREADABLE;
        case ViewErrorKind::xfdfMalformed: return VIEW_TEXT_XFDF_MALFORMED;
        case ViewErrorKind::notXfdf: return VIEW_TEXT_NOT_XFDF;
        case ViewErrorKind::noFormNamed: return VIEW_TEXT_NO_FORM_NAMED;
        case ViewErrorKind::formMissing: return VIEW_TEXT_FORM_MISSING;
        case ViewErrorKind::formUnreadable: return VIEW_TEXT_FORM_UNREADABLE;
        case ViewErrorKind::formNotPdf: return VIEW_TEXT_FORM_NOT_PDF;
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
        case ViewErrorKind::formMissing: return "PDF form not found";
        case ViewErrorKind::formUnreadable: return "cannot read the PDF form";
        case ViewErrorKind::formNotPdf: return "not a PDF form that can be filled";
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
    for (std::size_t i = 0; i < problems.size(); ++i) {
        const FieldProblem& p = problems[i];
        if (i > 0) message += "\r\n";
        const char* name = p.field.c_str();
        const char* value = p.value.c_str();
        switch (p.kind) {
            case FieldProblem::Kind::noSuchField: message += Format(VIEW_TEXT_NO_SUCH_FIELD, name); break;
            case FieldProblem::Kind::valueNotTaken: message += Format(VIEW_TEXT_VALUE_NOT_TAKEN, name, value); break;
            case FieldProblem::Kind::severalValues: message += Format(VIEW_TEXT_SEVERAL_VALUES, name, value); break;
            case FieldProblem::Kind::linesJoined: message += Format(VIEW_TEXT_LINES_JOINED, name); break;
            case FieldProblem::Kind::notDrawn: message += Format(VIEW_TEXT_NOT_DRAWN, name, value); break;
        }
    }
    return message;
}

std::vector<std::string> EnglishProblems(const std::vector<FieldProblem>& problems) {
    std::vector<std::string> lines;
    for (const FieldProblem& p : problems) {
        const std::string field = "field \"" + p.field + "\": ";
        switch (p.kind) {
            case FieldProblem::Kind::noSuchField: lines.push_back(field + "not in the form"); break;
            case FieldProblem::Kind::valueNotTaken:
                lines.push_back(field + "cannot take the value \"" + p.value + "\"");
                break;
            case FieldProblem::Kind::severalValues:
                lines.push_back(field + "takes one value; filled with \"" + p.value + "\"");
                break;
            case FieldProblem::Kind::linesJoined:
                lines.push_back(field + "has one line; the value's lines are shown on it one after another");
                break;
            case FieldProblem::Kind::notDrawn:
                lines.push_back(field + "no font has \"" + p.value + "\"; drawn as \"?\"");
                break;
        }
    }
    return lines;
}

}  // namespace pdfform
