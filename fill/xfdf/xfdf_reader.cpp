#include "fill/xfdf/xfdf_reader.h"

#include "fill/file_bytes.h"
#include "fill/xfdf/valid_utf8.h"
#include "fill/xfdf/span_repair.h"
#include "fill/fill_error.h"

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

namespace pdfform {

namespace {

struct OpenElement {
    std::string name;
    bool isField = false;
    int fieldIndex = -1;  // this field's entry in XfdfData::fields, once it has a value
    std::string partialName;
    std::size_t fullNameBytes = 0;  // of the field's full name, when isField
};

struct ParserDeleter {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};
using ParserHandle = std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserDeleter>;

// Elements outside values nested deeper than this are refused: no XFDF
// file needs them, and each level makes every field name inside it longer.
// Inside a value, elements are the markup of rich text (styled runs that
// pdfform nests as deep as the data file opens them) and only their text is
// kept, so they may nest as deep as the XML parser takes them.
constexpr std::size_t kMaxDepth = 100;

// The longest full name of a field, and the most text (names, values and
// rich-text markup together) that a file may give: a small file can name
// far more through nested names and entity references.
constexpr std::size_t kMaxFullNameBytes = std::size_t{64} << 10;
constexpr std::size_t kMaxTextBytes = std::size_t{256} << 20;

// What the run of the XML parser over the whole text gave.
struct ParseOutcome {
    XfdfData data;
    bool notXfdf = false;
    std::string refusal;  // why the parse was stopped: too deep, or too much text
    FillErrorKind refusalKind = FillErrorKind::xfdfMalformed;
    int stopLine = 0;
    int stopColumn = 0;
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
        if (!outcome_.refusal.empty()) return;
        if (elements_.empty() && name != "xfdf") {
            outcome_.notXfdf = true;
            XML_StopParser(parser_, XML_FALSE);
            return;
        }
        if (inValue_) return StartInsideValue(name);
        if (elements_.size() >= kMaxDepth)
            return Refuse(FillErrorKind::xfdfMalformed,
                          "elements nested more than " + std::to_string(kMaxDepth) + " deep");
        OpenElement element{name, false, -1, {}, 0};
        if (name == "field" && (Parent() == "fields" || Parent() == "field")) {
            element.isField = true;
            element.partialName = Attribute(attributes, "name");
            element.fullNameBytes = FullNameBytes(element.partialName);
            if (element.fullNameBytes > kMaxFullNameBytes)
                return Refuse(FillErrorKind::xfdfTooLarge, "a field's full name is longer than " +
                                                               std::to_string(kMaxFullNameBytes) + " bytes");
        } else if ((name == "value" || name == "value-richtext") && Parent() == "field") {
            StartValue(name == "value-richtext");
        } else if (name == "f" && Parent() == "xfdf") {
            outcome_.data.formHref = Attribute(attributes, "href");
        }
        elements_.push_back(std::move(element));
    }

    void End() {
        if (!outcome_.refusal.empty()) return;
        if (!inner_.empty()) return inner_.pop_back();
        if (elements_.empty()) return;
        elements_.pop_back();
        if (inValue_ && elements_.size() == valueDepth_) {
            inValue_ = false;
            if (rich_) KeepRichText();
            AddValue();
        }
    }

    void Text(std::string_view text) {
        if (!inValue_ || !outcome_.refusal.empty()) return;
        if (rich_ && (inner_.empty() || inner_.back()) && IsBlank(text)) return;
        if (text.size() > kMaxTextBytes - textBytes_ - text_.size()) return RefuseText();
        text_.append(text);
    }

    ParseOutcome& Outcome() { return outcome_; }

private:
    static std::string Attribute(const XML_Char** attributes, const char* key) {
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
        static const std::string none;
        return elements_.empty() ? none : elements_.back().name;
    }

    void StartValue(bool rich) {
        inValue_ = true;
        rich_ = rich;
        richBegin_ = static_cast<std::size_t>(XML_GetCurrentByteIndex(parser_) + XML_GetCurrentByteCount(parser_));
        paragraphSeen_ = false;
        valueDepth_ = elements_.size();
        text_.clear();
    }

    // Stops the parser where the element or text being read begins.
    void Refuse(FillErrorKind kind, std::string why) {
        if (!outcome_.refusal.empty()) return;
        outcome_.refusalKind = kind;
        outcome_.refusal = std::move(why);
        outcome_.stopLine = static_cast<int>(XML_GetCurrentLineNumber(parser_));
        outcome_.stopColumn = static_cast<int>(XML_GetCurrentColumnNumber(parser_)) + 1;
        XML_StopParser(parser_, XML_FALSE);
    }

    void RefuseText() {
        Refuse(FillErrorKind::xfdfTooLarge,
               "its names and values hold more than " + std::to_string(kMaxTextBytes >> 20) + " MB of text");
    }

    // The length of the full name of a field element with this partial name
    // opened here.
    std::size_t FullNameBytes(const std::string& partialName) const {
        for (auto open = elements_.rbegin(); open != elements_.rend(); ++open) {
            if (open->isField) return open->fullNameBytes + 1 + partialName.size();
        }
        return partialName.size();
    }

    // Elements inside a value: only whether each is a rich-text body is
    // kept. Paragraphs and br elements of a rich-text body are line breaks.
    void StartInsideValue(const std::string& name) {
        inner_.push_back(name == "body");
        if (!rich_) return;
        if (name == "p" || name == "div") {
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
        if (!keepRichText_ || end > input_.size() || richBegin_ > end) return;
        std::string_view markup = input_.substr(richBegin_, end - richBegin_);
        const std::size_t first = markup.find_first_not_of(" \t\r\n");
        if (first == std::string_view::npos) return;
        markup = markup.substr(first, markup.find_last_not_of(" \t\r\n") - first + 1);
        richText_.assign(markup);
    }

    std::string FullName() const {
        std::string full;
        for (const OpenElement& element : elements_) {
            if (!element.isField) continue;
            if (!full.empty()) full += '.';
            full += element.partialName;
        }
        return full;
    }

    void AddValue() {
        auto field = std::find_if(elements_.rbegin(), elements_.rend(),
                                  [](const OpenElement& e) { return e.isField; });
        if (field == elements_.rend()) return;
        auto& fields = outcome_.data.fields;
        if (field->fieldIndex < 0) {
            field->fieldIndex = static_cast<int>(fields.size());
            fields.push_back({FullName(), {}, {}});
        }
        XfdfField& out = fields[static_cast<std::size_t>(field->fieldIndex)];
        textBytes_ += text_.size() + richText_.size() + (out.values.empty() ? out.name.size() : 0);
        if (textBytes_ > kMaxTextBytes) return RefuseText();
        out.values.push_back(std::move(text_));
        if (out.richText.empty()) out.richText = std::move(richText_);
        richText_.clear();
        text_.clear();
    }

    XML_Parser parser_;
    ParseOutcome outcome_;
    std::vector<OpenElement> elements_;
    std::vector<bool> inner_;  // the elements open inside the value: a body or not
    std::size_t textBytes_ = 0;  // the names, values and rich text kept so far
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

ParseOutcome RunParser(std::string_view text, bool utf8) {
    ParserHandle parser(XML_ParserCreate(nullptr));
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
    if (text.substr(0, 5) != "<?xml") return {};
    const std::string_view declaration = text.substr(0, text.find("?>"));
    const std::size_t key = declaration.find("encoding");
    if (key == std::string_view::npos) return {};
    const std::size_t open = declaration.find_first_of("\"'", key);
    if (open == std::string_view::npos) return {};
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
    if (utf16) return false;
    const std::string encoding = DeclaredEncoding(text);
    return encoding.empty() || encoding == "utf-8" || encoding == "utf8";
}

constexpr int kMaxLength = 0x7FFFFFFF;

}  // namespace

XfdfData ParseXfdf(std::string_view bytes, const std::string& path) {
    if (bytes.size() > static_cast<std::size_t>(kMaxLength))
        throw FillError(FillErrorKind::xfdfMalformed, path, "file too large");
    const bool utf8 = DeclaresUtf8(bytes);
    const std::string text = CloseOpenSpans(utf8 ? MakeValidUtf8(bytes) : std::string(bytes));
    if (text.size() > static_cast<std::size_t>(kMaxLength))
        throw FillError(FillErrorKind::xfdfMalformed, path, "file too large");
    ParseOutcome outcome = RunParser(text, utf8);
    if (outcome.notXfdf) throw FillError(FillErrorKind::notXfdf, path);
    if (!outcome.refusal.empty())
        throw FillError(outcome.refusalKind, path, outcome.refusal, outcome.stopLine, outcome.stopColumn);
    if (outcome.error != XML_ERROR_NONE)
        throw FillError(FillErrorKind::xfdfMalformed, path, XML_ErrorString(outcome.error), outcome.line,
                        outcome.column);
    return std::move(outcome.data);
}

std::string ReadXfdfBytes(const std::string& path) {
    std::string bytes;
    const int error = ReadFileBytes(path, bytes);
    if (error == ENOENT || error == ENOTDIR)
        throw FillError(FillErrorKind::xfdfMissing, path, std::strerror(error));
    if (error != 0) throw FillError(FillErrorKind::xfdfUnreadable, path, FileBytesProblem(error));
    return bytes;
}

XfdfData ReadXfdfFile(const std::string& path) { return ParseXfdf(ReadXfdfBytes(path), path); }

}  // namespace pdfform
