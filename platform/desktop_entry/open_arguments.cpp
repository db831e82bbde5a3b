// The arguments for one file from an open command template: the file goes
// into its argument as it stands, or quoted for a shell that may read that
// argument as a command line.
#include "platform/desktop_entry/exec_line.h"

namespace desktop_entry {

namespace {

// Where a POSIX shell given the argument read so far would be: inside
// single or double quotes or neither, after a backslash or a "$", and
// whether it has passed the start of a command or parameter substitution
// (whose text it would read anew, with quoting of its own).
class ShellContext {
public:
    void Pass(char ch) {
        if (m_quote == Quoting::single) {
            if (ch == '\'') m_quote = Quoting::none;
            return;
        }
        if (m_escaped) {
            m_escaped = false;
            return;
        }
        const bool afterDollar = m_dollar;
        m_dollar = ch == '$';
        if (ch == '\\') m_escaped = true;
        if (ch == '`' || (afterDollar && (ch == '(' || ch == '{'))) m_substitution = true;
        if (ch == '\'' && m_quote == Quoting::none) m_quote = Quoting::single;
        if (ch == '"') m_quote = m_quote == Quoting::double_ ? Quoting::none : Quoting::double_;
    }

    // Whether text can be put here so that the shell reads it as plain text.
    bool CanQuote() const { return !m_substitution && !m_escaped && !m_dollar; }

    // text as the shell reads it as plain text here (see CanQuote). It
    // leaves the shell where it was.
    std::string Quote(std::string_view text) const {
        switch (m_quote) {
            case Quoting::single: return EscapeInSingleQuotes(text);
            case Quoting::double_: return EscapeInDoubleQuotes(text);
            case Quoting::none: break;
        }
        std::string quoted = "'";
        quoted.append(EscapeInSingleQuotes(text));
        quoted += '\'';
        return quoted;
    }

private:
    enum class Quoting { none, single, double_ };

    static std::string EscapeInDoubleQuotes(std::string_view text) {
        std::string escaped;
        for (char ch : text) {
            if (ch == '"' || ch == '`' || ch == '$' || ch == '\\') escaped += '\\';
            escaped += ch;
        }
        return escaped;
    }

    Quoting m_quote = Quoting::none;
    bool m_escaped = false;
    bool m_dollar = false;
    bool m_substitution = false;
};

bool IsUriSafe(unsigned char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
           ch == '-' || ch == '.' || ch == '_' || ch == '~' || ch == '/';
}

// A relative name beginning with "-" would read as an option of the
// program; "./" in front names the same file.
std::string NotAnOption(std::string_view path) {
    std::string named = path.starts_with('-') ? "./" : "";
    named.append(path);
    return named;
}

// What "%1" and "%u" stand for.
struct Codes {
    std::string path;
    std::string uri;  // empty when there is none
};

// arg with its codes replaced; nullopt where the file cannot be put in.
std::optional<std::string> ExpandArgument(const std::string& arg, const Codes& codes) {
    if (arg == kPathCode) return codes.path;
    if (arg == kUriCode) return codes.uri.empty() ? std::nullopt : std::optional(codes.uri);
    std::string expanded;
    ShellContext shell;
    for (std::size_t i = 0; i < arg.size(); ++i) {
        const std::string_view rest = std::string_view(arg).substr(i);
        const bool isPath = rest.starts_with(kPathCode);
        if (isPath || rest.starts_with(kUriCode)) {
            const std::string& value = isPath ? codes.path : codes.uri;
            if (value.empty() || !shell.CanQuote()) return std::nullopt;
            expanded += shell.Quote(value);
            ++i;
            continue;
        }
        if (rest.starts_with("%%")) ++i;
        expanded += arg[i];
        shell.Pass(arg[i]);
    }
    return expanded;
}

}  // namespace

std::string EscapeInSingleQuotes(std::string_view text) {
    std::string escaped;
    for (char ch : text) {
        if (ch == '\'')
            escaped += "'\\''";
        else
            escaped += ch;
    }
    return escaped;
}

std::string FileUri(std::string_view absolutePath) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (char ch : absolutePath) {
        const auto byte = static_cast<unsigned char>(ch);
        if (IsUriSafe(byte)) {
            uri += ch;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0x0F];
        }
    }
    return uri;
}

bool IsShellInert(std::string_view text) {
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (!IsUriSafe(byte) || ch == '~') return false;
    }
    return true;
}

bool NeedsInertAlias(std::string_view templ, std::string_view path) {
    if (IsShellInert(path)) return false;
    for (const std::string& arg : SplitCommand(templ)) {
        const bool holdsCode = arg.find(kPathCode) != std::string::npos || arg.find(kUriCode) != std::string::npos;
        if (holdsCode && arg != kPathCode && arg != kUriCode) return true;
    }
    return false;
}

std::optional<std::vector<std::string>> OpenCommandArguments(std::string_view templ,
                                                             std::string_view path) {
    const Codes codes{NotAnOption(path), path.starts_with('/') ? FileUri(path) : std::string()};
    std::vector<std::string> args = SplitCommand(templ);
    for (std::string& arg : args) {
        std::optional<std::string> expanded = ExpandArgument(arg, codes);
        if (!expanded) return std::nullopt;
        arg = std::move(*expanded);
    }
    return args;
}

}  // namespace desktop_entry
