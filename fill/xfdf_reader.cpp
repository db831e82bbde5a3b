/*
 * Turns the bytes of an XFDF file into field names and values with expat. ParseXfdf decides from a
 * byte-order mark and the XML declaration whether the text is UTF-8, repairs it, then RunParser
 * hands the whole text to one expat parser whose start, end and character-data callbacks all
 * forward to a single XfdfHandler. The handler keeps a stack of open elements: a field's full name
 * comes from the field elements on that stack, and a value gathers character data until the
 * element that opened it is popped. Refusals (a root that is not xfdf, nesting too deep) are
 * recorded in a ParseOutcome and stop the parser, and ParseXfdf turns the outcome into a
 * FillError.
 */
#include "fill/xfdf_reader.h"

#include "fill/file_bytes.h"
#include "fill/valid_utf8.h"
#include "fill/span_repair.h"
#include "fill/fill_error.h"

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

namespace pdfform {

namespace {

// One entry of the handler's stack per open element, pushed at its start tag and popped at its end
// tag.
struct OpenElement {
    std::string name;
    bool isField = false;
    int fieldIndex = -1;  // this field's entry in XfdfData::fields, once it has a value
    std::string partialName;
};

// Lets unique_ptr free the expat parser on every way out of RunParser, a return or an exception.
struct ParserDeleter {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using ParserHandle = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserDeleter>;

// Elements nested deeper than this are refused: no XFDF file needs them,
// and each level makes every field name inside it longer.
constexpr std::size_t kMaxDepth = 100;

// What the run of the XML parser over the whole text gave.
struct ParseOutcome {
    // Holds whatever was gathered, also when parsing stopped early; ParseXfdf returns it only when
    // no flag or error is set.
    XfdfData data;
    bool notXfdf = false;
    bool tooDeep = false;
    int deepLine = 0;
    int deepColumn = 0;
    // Left at XML_ERROR_NONE unless XML_Parse failed; line and column are then expat's position,
    // with the column made 1-based.
    XML_Error error = XML_ERROR_NONE;
    int line = 0;
    int column = 0;
};

// Collects the fields, values and href while expat walks the document.
class XfdfHandler {
public:
    // text: the bytes being parsed, kept for the markup of rich-text values
    // when keepRichText.
    XfdfHandler(XML_Parser parser, std::string_view text, bool keepRichText)
        : parser_(parser), input_(text), keepRichText_(keepRichText) {}

    void Start(const std::string& name, const XML_Char** attributes) {
        // The first element must be xfdf. Stopping without resume makes XML_Parse fail with
        // XML_ERROR_ABORTED, which ParseXfdf ignores once this flag is set.
        if (elements_.empty() && name != "xfdf") {
            outcome_.notXfdf = true;
            XML_StopParser(parser_, XML_FALSE);
            return;
        }
        // The size is the number of open ancestors, so with kMaxDepth 100 the 101st nested element
        // is refused.
        if (elements_.size() >= kMaxDepth) {
            // Where the element that is one too deep begins.
            outcome_.tooDeep = true;
            outcome_.deepLine = static_cast<int>(XML_GetCurrentLineNumber(parser_));
            outcome_.deepColumn = static_cast<int>(XML_GetCurrentColumnNumber(parser_)) + 1;
            XML_StopParser(parser_, XML_FALSE);
            return;
        }
        // Every element is pushed, ignored ones too, so that End's pop stays balanced and Parent()
        // names the real parent.
        OpenElement element{name, false, -1, {}};
        // Inside a value, nested elements only add line breaks; field, value and f elements there
        // are not recognised.
        if (inValue_) {
            StartInsideValue(name);
        } else if (name == "field" && (Parent() == "fields" || Parent() == "field")) {
            element.isField = true;
            element.partialName = Attribute(attributes, "name");
        } else if ((name == "value" || name == "value-richtext") && Parent() == "field") {
            StartValue(name == "value-richtext");
        } else if (name == "f" && Parent() == "xfdf") {
            // Only an f directly under the root counts; a later one overwrites the href of an
            // earlier one.
            outcome_.data.formHref = Attribute(attributes, "href");
        }
        elements_.push_back(std::move(element));
    }

    void End() {
        if (elements_.empty()) return;
        elements_.pop_back();
        // The value element has ended when the pop brings the stack back to the size recorded in
        // StartValue. For example, a value pushed at size 3 ends when the stack returns to 3; a p
        // inside it only goes from 5 back to 4.
        if (inValue_ && elements_.size() == valueDepth_) {
            inValue_ = false;
            // Runs here, while expat's current byte index is still at the value's end tag.
            if (rich_) KeepRichText();
            AddValue();
        }
    }

    void Text(std::string_view text) {
        if (!inValue_) return;
        // Blank text directly in value-richtext or body is layout between tags and is dropped;
        // blank text inside p or span is kept.
        if (rich_ && (Parent() == "value-richtext" || Parent() == "body") && IsBlank(text)) return;
        text_.append(text);
    }

    ParseOutcome& Outcome() { return outcome_; }

private:
    static std::string Attribute(const XML_Char** attributes, const char* key) {
        // Expat passes name and value pairs ending with a null name; a missing attribute gives an
        // empty string.
        for (int i = 0; attributes[i] != nullptr; i += 2) {
            if (std::strcmp(attributes[i], key) == 0) return attributes[i + 1];
        }
        return {};
    }

    static bool IsBlank(std::string_view text) {
        return std::all_of(text.begin(), text.end(),
                           [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
    }

    const std::string& Parent() const {
        // The static gives a reference that outlives the call when no element is open.
        static const std::string none;
        return elements_.empty() ? none : elements_.back().name;
    }

    void StartValue(bool rich) {
        inValue_ = true;
        rich_ = rich;
        // The byte just after the value's start tag: where the start-tag event begins plus its
        // length. These offsets are into the text given to expat, which input_ must be.
        richBegin_ = static_cast<std::size_t>(XML_GetCurrentByteIndex(parser_) + XML_GetCurrentByteCount(parser_));
        paragraphSeen_ = false;
        // The stack size before this value element is pushed; End compares against it.
        valueDepth_ = elements_.size();
        text_.clear();
    }

    // Paragraphs and br elements of a rich-text body are line breaks.
    void StartInsideValue(const std::string& name) {
        if (!rich_) return;
        if (name == "p" || name == "div") {
            // A break before every paragraph but the first, so <p>a</p><p>b</p> gives "a\nb".
            if (paragraphSeen_) text_ += '\n';
            paragraphSeen_ = true;
        } else if (name == "br") {
            text_ += '\n';
        }
    }

    // The markup between the value-richtext element's tags, at its end tag.
    void KeepRichText() {
        richText_.clear();
        const auto end = static_cast<std::size_t>(XML_GetCurrentByteIndex(parser_));
        // Nothing is kept for files that are not UTF-8 or when the offsets do not fit the input;
        // richText_ then stays empty.
        if (!keepRichText_ || end > input_.size() || richBegin_ > end) return;
        std::string_view markup = input_.substr(richBegin_, end - richBegin_);
        // Trims the white space around the markup, so "\n  <body>x</body>\n" keeps
        // "<body>x</body>"; all-blank markup keeps nothing.
        const std::size_t first = markup.find_first_not_of(" \t\r\n");
        if (first == std::string_view::npos) return;
        markup = markup.substr(first, markup.find_last_not_of(" \t\r\n") - first + 1);
        richText_.assign(markup);
    }

    std::string FullName() const {
        std::string full;
        // Partial names of the open field elements, outermost first: field a holding field b gives
        // "a.b".
        for (const OpenElement& element : elements_) {
            if (!element.isField) continue;
            if (!full.empty()) full += '.';
            full += element.partialName;
        }
        return full;
    }

    void AddValue() {
        // Runs after the value element was popped, so the innermost field found here is the
        // value's own field.
        auto field = std::find_if(elements_.rbegin(), elements_.rend(),
                                  [](const OpenElement& e) { return e.isField; });
        if (field == elements_.rend()) return;
        auto& fields = outcome_.data.fields;
        // The field's entry is made at its first value, so a field without values never appears,
        // and further values join the same entry through fieldIndex.
        if (field->fieldIndex < 0) {
            field->fieldIndex = static_cast<int>(fields.size());
            fields.push_back({FullName(), {}, {}});
        }
        XfdfField& out = fields[static_cast<std::size_t>(field->fieldIndex)];
        out.values.push_back(std::move(text_));
        // A field keeps the first non-empty rich-text body it gets.
        if (out.richText.empty()) out.richText = std::move(richText_);
        // Cleared after the moves, because a moved-from string has no specified contents.
        richText_.clear();
        text_.clear();
    }

    XML_Parser parser_;
    ParseOutcome outcome_;
    std::vector<OpenElement> elements_;
    bool inValue_ = false;
    bool rich_ = false;
    bool paragraphSeen_ = false;
    std::size_t valueDepth_ = 0;
    std::string text_;
    std::string_view input_;
    bool keepRichText_ = false;
    std::size_t richBegin_ = 0;
    std::string richText_;
};

void XMLCALL OnStart(void* user, const XML_Char* name, const XML_Char** attributes) {
    static_cast<XfdfHandler*>(user)->Start(name, attributes);
}

void XMLCALL OnEnd(void* user, const XML_Char*) { static_cast<XfdfHandler*>(user)->End(); }

void XMLCALL OnText(void* user, const XML_Char* text, int length) {
    static_cast<XfdfHandler*>(user)->Text(std::string_view(text, static_cast<std::size_t>(length)));
}

// Parses the whole text in one call marked final. The handler lives on this stack frame, and expat
// holds a pointer to it only during XML_Parse. Rich-text markup is kept only for UTF-8 text.
ParseOutcome RunParser(std::string_view text, bool utf8) {
    ParserHandle parser(XML_ParserCreate(nullptr));
    // Expat returns null only when it cannot allocate the parser.
    if (!parser) throw std::bad_alloc();
    XfdfHandler handler(parser.get(), text, utf8);
    XML_SetUserData(parser.get(), &handler);
    XML_SetElementHandler(parser.get(), OnStart, OnEnd);
    XML_SetCharacterDataHandler(parser.get(), OnText);
    const auto status =
        XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()), XML_TRUE);
    ParseOutcome outcome = std::move(handler.Outcome());
    if (status != XML_STATUS_OK) {
        outcome.error = XML_GetErrorCode(parser.get());
        outcome.line = static_cast<int>(XML_GetCurrentLineNumber(parser.get()));
        outcome.column = static_cast<int>(XML_GetCurrentColumnNumber(parser.get())) + 1;
    }
    return outcome;
}

// The encoding named in the XML declaration, in lower case; empty when the
// text has no declaration or the declaration names none.
std::string DeclaredEncoding(std::string_view text) {
    // The declaration counts only at the very start; a byte-order mark before it gives an empty
    // result, which DeclaresUtf8 takes as UTF-8.
    if (text.substr(0, 5) != "<?xml") return {};
    // Without "?>", find gives npos and the rest of the text is searched.
    const std::string_view declaration = text.substr(0, text.find("?>"));
    const std::size_t key = declaration.find("encoding");
    if (key == std::string_view::npos) return {};
    const std::size_t open = declaration.find_first_of("\"'", key);
    if (open == std::string_view::npos) return {};
    // Closed by the same quote that opened it: encoding='UTF-8' gives "utf-8".
    const std::size_t close = declaration.find(declaration[open], open + 1);
    if (close == std::string_view::npos) return {};
    std::string name(declaration.substr(open + 1, close - open - 1));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

bool DeclaresUtf8(std::string_view text) {
    const bool utf16 = text.size() >= 2 && ((text[0] == '\xFE' && text[1] == '\xFF') ||
                                            (text[0] == '\xFF' && text[1] == '\xFE'));
    // A UTF-16 byte-order mark means not UTF-8, whatever the declaration says.
    if (utf16) return false;
    const std::string encoding = DeclaredEncoding(text);
    return encoding.empty() || encoding == "utf-8" || encoding == "utf8";
}

// The largest int, since XML_Parse takes the length as an int.
constexpr int kMaxLength = 0x7FFFFFFF;

}  // namespace

XfdfData ParseXfdf(std::string_view bytes, const std::string& path) {
    if (bytes.size() > static_cast<std::size_t>(kMaxLength))
        throw FillError(FillErrorKind::xfdfMalformed, path, "file too large");
    const bool utf8 = DeclaresUtf8(bytes);
    const std::string text = CloseOpenSpans(utf8 ? MakeValidUtf8(bytes) : std::string(bytes));
    // Checked again because the repairs can make the text longer than the bytes it came from.
    if (text.size() > static_cast<std::size_t>(kMaxLength))
        throw FillError(FillErrorKind::xfdfMalformed, path, "file too large");
    ParseOutcome outcome = RunParser(text, utf8);
    // The flags are checked before the expat error, because stopping the parser also leaves an
    // aborted error behind.
    if (outcome.notXfdf) throw FillError(FillErrorKind::notXfdf, path);
    if (outcome.tooDeep)
        throw FillError(FillErrorKind::xfdfMalformed, path,
                        "elements nested more than " + std::to_string(kMaxDepth) + " deep", outcome.deepLine,
                        outcome.deepColumn);
    if (outcome.error != XML_ERROR_NONE)
        throw FillError(FillErrorKind::xfdfMalformed, path, XML_ErrorString(outcome.error), outcome.line,
                        outcome.column);
    return std::move(outcome.data);
}

std::string ReadXfdfBytes(const std::string& path) {
    std::string bytes;
    const int error = ReadFileBytes(path, bytes);
    // A missing file, or a part of the path that is not a folder, counts as missing; any other
    // errno is unreadable.
    if (error == ENOENT || error == ENOTDIR)
        throw FillError(FillErrorKind::xfdfMissing, path, std::strerror(error));
    if (error != 0) throw FillError(FillErrorKind::xfdfUnreadable, path, FileBytesProblem(error));
    return bytes;
}

XfdfData ReadXfdfFile(const std::string& path) { return ParseXfdf(ReadXfdfBytes(path), path); }

}  // namespace pdfform
