/*
 * Reads and writes the PDF content of field appearances, with every operand written by Number.
 * ParseDefaultAppearance runs qpdf's tokenizer over a default appearance string and keeps its last
 * font, size and fill colour. TextSection turns a TextLayout into a /Tx marked-content section:
 * the clip, the highlights, then a Tm and a Tj for each run, with the caller's encode function
 * writing each string operand. ReplaceTextSection splices such a section into an existing
 * appearance in place of its first /Tx section. BoxDrawing draws the background and border that go
 * under it.
 */
#include "fill/appearance/appearance_stream.h"

#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <charconv>
#include <cmath>
#include <memory>
#include <system_error>

namespace pdfform {

namespace {

// The four operands of re, in the order x, y, width, height.
std::string RectangleOperands(const Rect& r) {
    return Number(r.x) + " " + Number(r.y) + " " + Number(r.width) + " " + Number(r.height);
}

// The tokens of a content stream with their places, read with qpdf's tokenizer.
struct Token {
    QPDFTokenizer::token_type_e type;
    std::string value;
    std::size_t begin;
    std::size_t end;
};

// Reading stops at the end, at a bad token, or at BI, so nothing after an inline image is seen;
// begin and end are byte offsets into content, which the splice in ReplaceTextSection relies on.
std::vector<Token> Tokens(std::string_view content) {
    std::vector<Token> tokens;
    auto input = std::make_shared<BufferInputSource>("appearance", std::string(content));
    QPDFTokenizer tokenizer;
    // Makes the end of input a tt_eof token, which ends the loop below.
    tokenizer.allowEOF();
    while (true) {
        QPDFTokenizer::Token token = tokenizer.readToken(input, "appearance", true);
        const auto type = token.getType();
        if (type == QPDFTokenizer::tt_eof || type == QPDFTokenizer::tt_bad) break;
        if (type == QPDFTokenizer::tt_word && token.getValue() == "BI") break;  // no inline images here
        const auto begin = static_cast<std::size_t>(input->getLastOffset());
        tokens.push_back({type, token.getValue(), begin, static_cast<std::size_t>(input->tell())});
    }
    return tokens;
}

bool IsOperator(const Token& token, const char* name) {
    return token.type == QPDFTokenizer::tt_word && token.value == name;
}

bool IsNumber(const Token& token) {
    return token.type == QPDFTokenizer::tt_integer || token.type == QPDFTokenizer::tt_real;
}

// A number token's value, read without the locale ("+1", ".5" and "-.5" as
// PDF writes them).
double NumberOf(const Token& token) {
    std::string_view text = token.value;
    // from_chars takes no leading '+', so it is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value that is only partly read, fails to read or is infinite counts as 0.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value) ? value : 0;
}

// The colour of a default appearance's operator at tokens[i], with its
// operands; empty when it is no colour operator with number operands.
std::string ColorAt(const std::vector<Token>& tokens, std::size_t i) {
    const std::string& op = tokens[i].value;
    // g, rg and k take 1, 3 and 4 operands; i < operands means too few tokens come before it. For
    // "0 0 1 rg", with rg at i = 3, tokens 0 to 2 give "0 0 1 rg".
    const std::size_t operands = op == "g" ? 1 : op == "rg" ? 3 : op == "k" ? 4 : 0;
    if (tokens[i].type != QPDFTokenizer::tt_word || operands == 0 || i < operands) return {};
    std::string color;
    for (std::size_t j = i - operands; j < i; ++j) {
        if (!IsNumber(tokens[j])) return {};
        color += Number(NumberOf(tokens[j])) + " ";
    }
    return color + op;
}

}  // namespace

std::string ColorOperator(const std::vector<double>& components, bool stroke) {
    // Indexed by the number of components; entries 0 and 2 are never used, given the check below.
    static const char* const fill[] = {"", "g", "", "rg", "k"};
    static const char* const strokeOps[] = {"", "G", "", "RG", "K"};
    const std::size_t n = components.size();
    if (n != 1 && n != 3 && n != 4) return {};
    std::string out;
    for (double c : components) out += Number(c) + " ";
    return out + (stroke ? strokeOps[n] : fill[n]);
}

std::string Number(double value) {
    // Two decimals, then trailing zeros are dropped: 1.50 gives "1.5", 2.00 gives "2", and -0.001
    // gives "-0.00", then "-0", then "0". Values that are not finite or exceed 1e15 are written as
    // 0, which keeps them within the buffer.
    if (!std::isfinite(value) || std::fabs(value) > 1e15) return "0";
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    std::string out(text, result.ptr);
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0') out.pop_back();
        if (out.back() == '.') out.pop_back();
    }
    return out == "-0" ? "0" : out;
}

DefaultAppearance ParseDefaultAppearance(std::string_view da) {
    DefaultAppearance out;
    const std::vector<Token> tokens = Tokens(da);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // The last Tf in the string wins. A name token keeps its "/", so it needs at least one
        // more character, and substr(1) drops the slash; a negative size becomes 0.
        if (IsOperator(tokens[i], "Tf") && i >= 2 && tokens[i - 2].type == QPDFTokenizer::tt_name &&
            tokens[i - 2].value.size() > 1 && IsNumber(tokens[i - 1])) {
            out.font = tokens[i - 2].value.substr(1);
            out.size = std::max(0.0, NumberOf(tokens[i - 1]));
        }
        const std::string color = ColorAt(tokens, i);
        if (!color.empty()) out.color = color;
    }
    return out;
}

std::string WithFont(const DefaultAppearance& da, const std::string& font) {
    // With no colour, the string ends right after "Tf ".
    return "/" + font + " " + Number(da.size) + " Tf " + da.color;
}

std::string TextSection(const TextLayout& layout, const std::string& fontName, const std::string& color,
                        const std::function<std::string(const std::u32string&)>& encode) {
    // The clip is set inside q, so it ends at Q.
    std::string out = "/Tx BMC\nq\n" + RectangleOperands(layout.clip) + " re W n\n";
    if (!layout.highlights.empty()) {
        // A fixed light blue fill behind the chosen items of a list box.
        out += "0.6 0.75 0.85 rg\n";
        for (const Rect& r : layout.highlights) out += RectangleOperands(r) + " re f\n";
    }
    out += "BT\n/" + fontName + " " + Number(layout.fontSize) + " Tf\n" + color + "\n";
    for (const PlacedText& run : layout.runs) {
        // An empty run draws nothing, so no Tm or Tj is written for it.
        if (run.text.empty()) continue;
        out += "1 0 0 1 " + Number(run.x) + " " + Number(run.y) + " Tm\n" + encode(run.text) + " Tj\n";
    }
    return out + "ET\nQ\nEMC\n";
}

bool ReplaceTextSection(std::string_view content, std::string_view section, std::string& out) {
    const std::vector<Token> tokens = Tokens(content);
    // Only the first /Tx BMC counts: if its EMC is never found, the result is false, and later /Tx
    // sections are not tried.
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].type != QPDFTokenizer::tt_name || tokens[i].value != "/Tx" || !IsOperator(tokens[i + 1], "BMC"))
            continue;
        int depth = 0;
        for (std::size_t j = i + 2; j < tokens.size(); ++j) {
            if (IsOperator(tokens[j], "BMC") || IsOperator(tokens[j], "BDC")) ++depth;
            if (!IsOperator(tokens[j], "EMC")) continue;
            // depth counts nested BMC and BDC, so each inner EMC closes its own one; the first EMC
            // at depth 0 ends the section, which is replaced from the /Tx name through that EMC.
            if (depth-- > 0) continue;
            out = std::string(content.substr(0, tokens[i].begin));
            out += section;
            out += content.substr(tokens[j].end);
            return true;
        }
        return false;
    }
    return false;
}

// Only tokens before any inline image are looked at.
bool DrawsText(std::string_view content) {
    for (const Token& token : Tokens(content)) {
        if (IsOperator(token, "BT")) return true;
    }
    return false;
}

std::string BoxDrawing(const WidgetLook& look, double width, double height) {
    std::string out;
    const std::string fill = ColorOperator(look.background, false);
    if (!fill.empty()) out += fill + "\n0 0 " + Number(width) + " " + Number(height) + " re f\n";
    const std::string stroke = ColorOperator(look.borderColor, true);
    const double w = look.borderWidth;
    // A border is drawn only for a colour of 1, 3 or 4 components and a positive width.
    if (stroke.empty() || w <= 0) return out;
    out += stroke + "\n" + Number(w) + " w\n";
    if (look.borderStyle == 'D') out += "[3] 0 d\n";
    // Underline: one line across the bottom, w/2 up so that all of its width is inside the box.
    // Otherwise the rectangle is inset by w/2 for the same reason.
    if (look.borderStyle == 'U') {
        out += "0 " + Number(w / 2) + " m " + Number(width) + " " + Number(w / 2) + " l S\n";
    } else {
        out += RectangleOperands({w / 2, w / 2, width - w, height - w}) + " re S\n";
    }
    // Resets the dash pattern so that later strokes are solid.
    if (look.borderStyle == 'D') out += "[] 0 d\n";
    return out;
}

}  // namespace pdfform
