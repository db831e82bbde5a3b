/*
 * Turns FillError and ViewerError into Czech and English messages, and a list of FieldProblem into
 * one Czech warning. Each failure kind maps to a sentence that ends in a blank line, and the
 * file's path is appended after it. Each field problem becomes one sentence, with the field name
 * and value shortened first, and the list is capped at kMaxProblemsShown lines.
 */
#include "view/view_messages.h"

#include "view/view_texts.h"

#include <algorithm>

namespace pdfform {

namespace {

const char* CzechSentence(FillErrorKind kind) {
    switch (kind) {
        case FillErrorKind::xfdfMissing: return VIEW_TEXT_XFDF_MISSING;
        case FillErrorKind::xfdfUnreadable: return VIEW_TEXT_XFDF_UNREADABLE;
        case FillErrorKind::xfdfMalformed: return VIEW_TEXT_XFDF_MALFORMED;
        case FillErrorKind::notXfdf: return VIEW_TEXT_NOT_XFDF;
        case FillErrorKind::xfdfTooLarge: return VIEW_TEXT_XFDF_TOO_LARGE;
        case FillErrorKind::noFormNamed: return VIEW_TEXT_NO_FORM_NAMED;
        case FillErrorKind::hrefRefused: return VIEW_TEXT_HREF_REFUSED;
        case FillErrorKind::formMissing: return VIEW_TEXT_FORM_MISSING;
        case FillErrorKind::formUnreadable: return VIEW_TEXT_FORM_UNREADABLE;
        case FillErrorKind::formNotPdf: return VIEW_TEXT_FORM_NOT_PDF;
        case FillErrorKind::formPassword: return VIEW_TEXT_FORM_PASSWORD;
        case FillErrorKind::fillFailed: return VIEW_TEXT_FILL_FAILED;
        case FillErrorKind::outputIsForm: return VIEW_TEXT_OUTPUT_IS_FORM;
        case FillErrorKind::outputFailed: return VIEW_TEXT_OUTPUT_FAILED;
    }
    // Reached only for a value outside the enum, and then the message is the bare path.
    return "";
}

std::string CzechProblem(const FieldProblem& p) {
    // field outlives name, so the pointer taken from it stays valid through every FormatText call
    // below.
    const std::string field = ShortenedForMessage(p.field);
    const std::string value = ShortenedForMessage(p.value);
    const char* name = field.c_str();
    switch (p.kind) {
        case FieldProblem::Kind::noSuchField: return FormatText(VIEW_TEXT_NO_SUCH_FIELD, name);
        case FieldProblem::Kind::valueNotTaken: return FormatText(VIEW_TEXT_VALUE_NOT_TAKEN, name, value.c_str());
        case FieldProblem::Kind::severalValues: return FormatText(VIEW_TEXT_SEVERAL_VALUES, name, value.c_str());
        case FieldProblem::Kind::linesJoined: return FormatText(VIEW_TEXT_LINES_JOINED, name);
        case FieldProblem::Kind::notDrawn:
            // notDrawn alone works from the full p.value, quoted with „ and “ by
            // CharactersForMessage, rather than from the shortened value.
            return FormatText(VIEW_TEXT_NOT_DRAWN, name, CharactersForMessage(p.value, "„", "“").c_str());
        case FieldProblem::Kind::cutOff: return FormatText(VIEW_TEXT_CUT_OFF, name, value.c_str());
        case FieldProblem::Kind::linesHidden: return FormatText(VIEW_TEXT_LINES_HIDDEN, name, value.c_str());
        case FieldProblem::Kind::fontTooLarge: return FormatText(VIEW_TEXT_FONT_TOO_LARGE, name, value.c_str());
    }
    // A kind outside the enum gives an empty line in the list.
    return {};
}

}  // namespace

std::string CzechMessage(const FillError& error) {
    std::string message = std::string(CzechSentence(error.kind())) + error.file();
    if (error.line() > 0)
        message += "\r\n\r\n" + FormatText(VIEW_TEXT_LINE_COLUMN, error.line(), error.column());
    return message;
}

std::string CzechMessage(const ViewerError& error) {
    const bool missing = error.kind() == ViewerError::Kind::missing;
    // The Czech text leaves out detail; only the English line carries the system's own words.
    return std::string(missing ? VIEW_TEXT_VIEWER_MISSING : VIEW_TEXT_VIEWER_FAILED) + error.file();
}

std::string EnglishMessage(const ViewerError& error) {
    const bool missing = error.kind() == ViewerError::Kind::missing;
    std::string message =
        error.file() + (missing ? ": no application for PDF files is set up" : ": cannot start the PDF viewer");
    // With a detail of "access denied" the line reads "FILE: cannot start the PDF viewer: access
    // denied".
    if (!error.detail().empty()) message += ": " + error.detail();
    return message;
}

std::string CzechProblems(const std::vector<FieldProblem>& problems) {
    if (problems.empty()) return {};
    std::string message = VIEW_TEXT_PROBLEMS;
    // With a cap of 10 and 13 problems, 10 lines are listed and a last line counts the other 3.
    const std::size_t shown = std::min(problems.size(), kMaxProblemsShown);
    for (std::size_t i = 0; i < shown; ++i) {
        // No CR LF goes before the first line, because VIEW_TEXT_PROBLEMS already ends in a blank
        // line.
        if (i > 0) message += "\r\n";
        message += CzechProblem(problems[i]);
    }
    if (shown < problems.size()) message += "\r\n" + FormatText(VIEW_TEXT_MORE_PROBLEMS, problems.size() - shown);
    return message;
}

}  // namespace pdfform
