/*
 * Repairs XFDF text in which a value leaves span elements open. SpanCloser walks the text once and
 * copies it to out_, keeping a stack of open element names and a count of open value elements. It
 * writes "</span>" before an end tag that would close an element around such spans. Start tags
 * push and matching end tags pop, while comments, CDATA sections, processing instructions and
 * declarations are copied whole. CloseOpenSpans skips the walk when the text holds no "<span".
 */
#include "fill/xfdf/span_repair.h"

#include <string_view>
#include <vector>

namespace pdfform {

namespace {

constexpr std::string_view kSpan = "span";
constexpr std::string_view kSpanEnd = "</span>";

bool IsNameEnd(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>';
}

// Walks the tags of an XML text once, keeping the names of the elements
// open, and writes the text out with the missing span end tags.
class SpanCloser {
public:
    // The names on open_ are views into text_, so the text must outlive the closer; CloseOpenSpans
    // keeps its string alive for the whole run.
    explicit SpanCloser(std::string_view text) : text_(text) { out_.reserve(text.size()); }

    std::string Run() {
        while (at_ < text_.size()) {
            const std::size_t tag = text_.find('<', at_);
            Copy(tag == std::string_view::npos ? text_.size() : tag);
            // Each turn copies the text up to the next '<' and then one piece of markup, so at_
            // only moves forward and the walk ends.
            if (at_ < text_.size()) Markup();
        }
        return std::move(out_);
    }

private:
    void Copy(std::size_t end) {
        out_.append(text_.substr(at_, end - at_));
        at_ = end;
    }

    // Copies up to and including the first `close` from here (or the rest).
    void CopyPast(std::string_view close) {
        const std::size_t end = text_.find(close, at_);
        // An unterminated construct copies the rest of the text, which ends the walk.
        Copy(end == std::string_view::npos ? text_.size() : end + close.size());
    }

    void Markup() {
        const std::string_view rest = text_.substr(at_);
        if (rest.starts_with("<!--")) return CopyPast("-->");
        if (rest.starts_with("<![CDATA[")) return CopyPast("]]>");
        if (rest.starts_with("<?")) return CopyPast("?>");
        if (rest.starts_with("<!")) return CopyPast(">");
        if (rest.starts_with("</")) return EndTag();
        StartTag();
    }

    std::string_view NameAt(std::size_t from) const {
        std::size_t end = from;
        while (end < text_.size() && !IsNameEnd(text_[end])) ++end;
        return text_.substr(from, end - from);
    }

    void EndTag() {
        const std::string_view name = NameAt(at_ + 2);
        // Spans are closed only while a value is open. In "<value><span>a</value>", values_ is 1
        // and span is innermost at the end tag of value, so "</span>" is written and span popped;
        // value then matches and is popped.
        while (values_ > 0 && !open_.empty() && open_.back() == kSpan && name != kSpan) {
            out_ += kSpanEnd;
            open_.pop_back();
        }
        // An end tag that does not match the innermost open element is still copied, but the stack
        // stays as it was.
        if (!open_.empty() && open_.back() == name) Pop();
        CopyPast(">");
    }

    // A start tag runs to the first ">" outside quoted attribute values.
    void StartTag() {
        const std::string_view name = NameAt(at_ + 1);
        char quote = 0;
        std::size_t end = at_ + 1;
        for (; end < text_.size(); ++end) {
            const char c = text_[end];
            if (quote != 0) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        // A '/' just before the closing '>' marks a self-closing tag, which opens nothing; an
        // unterminated start tag pushes nothing and copies the rest.
        const bool empty = end < text_.size() && text_[end - 1] == '/';
        if (!empty && end < text_.size()) Push(name);
        Copy(end < text_.size() ? end + 1 : end);
    }

    static bool IsValue(std::string_view name) { return name == "value" || name == "value-richtext"; }

    void Push(std::string_view name) {
        if (IsValue(name)) ++values_;
        open_.push_back(name);
    }

    void Pop() {
        if (IsValue(open_.back())) --values_;
        open_.pop_back();
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::string out_;
    std::vector<std::string_view> open_;
    int values_ = 0;
};

}  // namespace

std::string CloseOpenSpans(std::string text) {
    if (text.find("<span") == std::string::npos) return text;
    return SpanCloser(text).Run();
}

}  // namespace pdfform
