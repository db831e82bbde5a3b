/*
 * Turns FillError values and FieldProblem lists into the English lines the programs print.
 * EnglishMessage builds one line from an error's file, kind, position and detail. EnglishProblems
 * builds one line per problem, capped at kMaxProblemsShown and followed by a count line. Long
 * names and values pass through ShortenedForMessage, and characters a font lacked are spelled out
 * with their code points by CharactersForMessage.
 */
#include "fill/fill_messages.h"

#include "fill/xfdf/utf8_text.h"

#include <algorithm>

namespace pdfform {

namespace {

// A count of bytes, not characters: a cut at 100 can land inside a multi-byte UTF-8 character,
// which ShortenedForMessage then steps back from.
constexpr std::size_t kMaxShownBytes = 100;

const char* EnglishWhat(FillErrorKind kind) {
    switch (kind) {
        case FillErrorKind::xfdfMissing: return "XFDF file not found";
        case FillErrorKind::xfdfUnreadable: return "cannot read the XFDF file";
        case FillErrorKind::xfdfMalformed: return "not well-formed XML";
        case FillErrorKind::notXfdf: return "not an XFDF file (no xfdf root element)";
        case FillErrorKind::xfdfTooLarge: return "the XFDF file holds more than can be filled";
        case FillErrorKind::noFormNamed: return "the XFDF file names no PDF form (no f href)";
        case FillErrorKind::hrefRefused:
            return "the XFDF file names its PDF form by an address that cannot be opened here";
        case FillErrorKind::formMissing: return "PDF form not found";
        case FillErrorKind::formUnreadable: return "cannot read the PDF form";
        case FillErrorKind::formNotPdf: return "not a PDF form that can be filled";
        case FillErrorKind::formPassword: return "the PDF form is locked by a password";
        case FillErrorKind::fillFailed: return "the form could not be filled";
        case FillErrorKind::outputIsForm: return "the filled copy would replace the PDF form itself";
        case FillErrorKind::outputFailed: return "cannot write the filled PDF";
    }
    // Reached only for a kind outside the enum's named values; the message then ends after "FILE:
    // ".
    return "";
}

std::string EnglishProblem(const FieldProblem& p) {
    const std::string field = "field \"" + ShortenedForMessage(p.field) + "\": ";
    switch (p.kind) {
        case FieldProblem::Kind::noSuchField: return field + "not in the form";
        case FieldProblem::Kind::valueNotTaken:
            return field + "cannot take the value \"" + ShortenedForMessage(p.value) + "\"";
        case FieldProblem::Kind::severalValues:
            return field + "takes one value; filled with \"" + ShortenedForMessage(p.value) + "\"";
        case FieldProblem::Kind::linesJoined:
            return field + "has one line; the value's lines are shown on it one after another";
        case FieldProblem::Kind::notDrawn:
            return field + "no font has " + CharactersForMessage(p.value) + "; drawn as \"?\"";
        case FieldProblem::Kind::cutOff:
            return field + "the value \"" + ShortenedForMessage(p.value) +
                   "\" does not fit, even in small letters; part of it is not shown";
        case FieldProblem::Kind::linesHidden:
            // The value holds the count in digits, so it goes in whole; "1" picks the singular,
            // e.g. "2 lines are not shown".
            return field + "the value does not fit, even in small letters; " + p.value +
                   (p.value == "1" ? " line is" : " lines are") + " not shown";
        case FieldProblem::Kind::fontTooLarge:
            return field + "the form's font \"" + ShortenedForMessage(p.value) +
                   "\" is too large to use (over 32 MB); drawn in DejaVu Sans";
    }
    // Reached only for a kind outside the enum, leaving just the field's prefix.
    return field;
}

}  // namespace

std::string CharactersForMessage(const std::string& utf8, const char* open, const char* close) {
    std::string out;
    for (const char32_t c : DecodeUtf8(utf8)) {
        if (!out.empty()) out += ", ";
        // C0 controls, DEL and the C1 range 0x7F–0x9F are not printable, so only their code point
        // is named. For example "é" gives "é" in quotes followed by (U+00E9), while byte value
        // 0x81 gives U+0081. Items are joined with ", ".
        const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
        if (!control) out += open + EncodeUtf8(std::u32string(1, c)) + close + " ";
        out += FormatText(control ? "U+%04X" : "(U+%04X)", static_cast<unsigned>(c));
    }
    return out;
}

std::string ShortenedForMessage(const std::string& text) {
    if (text.size() <= kMaxShownBytes) return text;
    std::size_t end = kMaxShownBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end) + "…";
}

std::string EnglishMessage(const FillError& error) {
    std::string message = error.file() + ": " + EnglishWhat(error.kind());
    // A line of 0 or less means the error has no position, so none is shown.
    if (error.line() > 0) message += FormatText(" at line %d, column %d", error.line(), error.column());
    if (!error.detail().empty()) message += ": " + error.detail();
    return message;
}

std::vector<std::string> EnglishProblems(const std::vector<FieldProblem>& problems) {
    std::vector<std::string> lines;
    // With 45 problems, 30 lines are built and a last one reads "and 15 more values not filled
    // in"; with 30 or fewer there is no such line.
    const std::size_t shown = std::min(problems.size(), kMaxProblemsShown);
    for (std::size_t i = 0; i < shown; ++i) lines.push_back(EnglishProblem(problems[i]));
    if (shown < problems.size())
        lines.push_back("and " + std::to_string(problems.size() - shown) + " more values not filled in");
    return lines;
}

}  // namespace pdfform
