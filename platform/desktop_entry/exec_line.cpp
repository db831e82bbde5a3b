#include "platform/desktop_entry/exec_line.h"

namespace desktop_entry {

namespace {

bool IsSeparator(char ch) { return ch == ' ' || ch == '\t' || ch == '\n'; }

bool IsQuotedEscape(char ch) { return ch == '"' || ch == '`' || ch == '$' || ch == '\\'; }

bool IsDeprecatedFieldCode(char code) {
    return code == 'd' || code == 'D' || code == 'n' || code == 'N' || code == 'v' || code == 'm';
}

std::string EscapeInQuotes(std::string_view text) {
    std::string escaped;
    for (char ch : text) {
        if (IsQuotedEscape(ch)) escaped += '\\';
        escaped += ch;
    }
    return escaped;
}

// Follows the quoting of an Exec value while it is scanned, one byte at a
// time, so that a field code knows whether it stands inside quotes.
class QuoteState {
public:
    void Pass(char ch) {
        if (m_escaped) {
            m_escaped = false;
        } else if (m_quoted && ch == '\\') {
            m_escaped = true;
        } else if (ch == '"') {
            m_quoted = !m_quoted;
        }
    }
    bool Quoted() const { return m_quoted; }

private:
    bool m_quoted = false;
    bool m_escaped = false;
};

// text with each "%" doubled, so that the template keeps it as text.
std::string DoublePercent(std::string_view text) {
    std::string doubled;
    for (char ch : text) {
        if (ch == '%') doubled += '%';
        doubled += ch;
    }
    return doubled;
}

// Appends text as one argument, or as part of the quoted argument it stands
// in; nothing for an empty text.
void AppendValue(std::string& templ, std::string_view text, bool quoted) {
    if (text.empty()) return;
    const std::string kept = DoublePercent(text);
    templ += quoted ? EscapeInQuotes(kept) : QuoteArgument(kept);
}

// Appends what field code stands for; false for a code that is not defined.
bool ExpandFieldCode(char code, const EntryFacts& facts, bool quoted, std::string& templ) {
    switch (code) {
    case 'f': case 'F': templ += kPathCode; return true;
    case 'u': case 'U': templ += kUriCode; return true;
    case '%': templ += "%%"; return true;
    case 'c': AppendValue(templ, facts.name, quoted); return true;
    case 'k': AppendValue(templ, facts.location, quoted); return true;
    case 'i':
        if (!facts.icon.empty()) {
            templ += "--icon ";
            AppendValue(templ, facts.icon, quoted);
        }
        return true;
    default: return IsDeprecatedFieldCode(code);
    }
}

}  // namespace

bool ExecToOpenTemplate(std::string_view exec, const EntryFacts& facts, std::string& templ) {
    templ.clear();
    QuoteState quotes;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        quotes.Pass(exec[i]);
        if (exec[i] != '%') {
            templ += exec[i];
            continue;
        }
        if (i + 1 == exec.size() || !ExpandFieldCode(exec[i + 1], facts, quotes.Quoted(), templ)) {
            templ.clear();
            return false;
        }
        ++i;
    }
    return true;
}

std::string QuoteArgument(std::string_view text) {
    return '"' + EscapeInQuotes(text) + '"';
}

std::vector<std::string> SplitCommand(std::string_view command) {
    std::vector<std::string> args;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char ch = command[i];
        if (quoted) {
            if (ch == '"') {
                quoted = false;
            } else if (ch == '\\' && i + 1 < command.size() && IsQuotedEscape(command[i + 1])) {
                current += command[++i];
            } else {
                current += ch;
            }
        } else if (IsSeparator(ch)) {
            if (inArgument) args.push_back(current);
            current.clear();
            inArgument = false;
        } else {
            inArgument = true;
            if (ch == '"')
                quoted = true;
            else
                current += ch;
        }
    }
    if (inArgument) args.push_back(current);
    return args;
}

}  // namespace desktop_entry
