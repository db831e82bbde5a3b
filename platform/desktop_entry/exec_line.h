// Command lines of desktop entries (the Exec key of a .desktop file), as
// the Linux back end needs them: the Exec value as an open command template
// in which "%1" stands for the file, the splitting of such a template into
// program arguments with the entries' quoting rules, and the arguments for
// one file. Pure functions: no OS call, no GLib.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop_entry {

// What the field codes %i, %c and %k of an entry stand for.
struct EntryFacts {
    std::string icon;      // the Icon key; empty when the entry has none
    std::string name;      // the translated Name key
    std::string location;  // the entry's file name, empty when unknown
};

// The codes of an open command template: "%1" stands for the file's path,
// "%u" for its file: URI, and "%%" for one "%". Any other "%" is itself.
inline constexpr std::string_view kPathCode = "%1";
inline constexpr std::string_view kUriCode = "%u";

// The Exec value exec (already unescaped as a string value) as an open
// command template, in the same quoting:
//   %f %F         -> %1 (each of them, so a template may hold several)
//   %u %U         -> %u
//   %i            -> --icon and the Icon key, two arguments; nothing when
//                    the entry has no icon
//   %c, %k        -> the name, the location, as one argument; nothing when
//                    empty
//   %%            -> %% (one "%" once the file is put in)
//   %d %D %n %N %v %m (deprecated) -> removed
// A value that %i, %c or %k inserts is quoted, or escaped when the code
// stands inside a quoted argument, so that it stays the text it is; a "%" in
// it is doubled.
// Returns false, leaving templ empty, for an invalid Exec value: one with a
// field code the entries do not define, or a "%" at its end.
bool ExecToOpenTemplate(std::string_view exec, const EntryFacts& facts, std::string& templ);

// text as one quoted argument of a command line: in double quotes, with
// '"', '`', '$' and '\' escaped by a backslash.
std::string QuoteArgument(std::string_view text);

// The arguments of command, split by the quoting rules of desktop entries:
// spaces, tabs and line breaks outside quotes separate arguments; a double
// quote opens a quoted part that runs to the next unescaped double quote,
// in which a backslash before '"', '`', '$' or '\' stands for that
// character and any other backslash for itself; quoted and unquoted parts
// next to each other form one argument (so "" is an empty argument). No
// other character is special, and nothing is expanded. An unterminated
// quoted part runs to the end.
std::vector<std::string> SplitCommand(std::string_view command);

// text as a POSIX shell reads it inside single quotes: each "'" becomes
// "'\''" (GLib's g_shell_quote without the outer quotes).
std::string EscapeInSingleQuotes(std::string_view text);

// The file: URI of an absolute path: "file://" and the path with every byte
// other than A-Z a-z 0-9 - . _ ~ / written as %XX.
std::string FileUri(std::string_view absolutePath);

// The program arguments for opening the file at path (absolute) with the
// open command template templ: the template is split into arguments (see
// SplitCommand), then the codes inside each argument are replaced:
//   - "%1" or "%u" that is the whole argument: the path, or its URI, as it
//     stands (a path beginning with "-" as "./" and the path, so that it
//     cannot read as an option);
//   - "%1" or "%u" inside a longer argument: the path or URI quoted for a
//     POSIX shell at that place of the argument, so that a shell given the
//     argument (as in sh -c "viewer %f") reads it as plain text: in single
//     quotes where the argument is unquoted there, with "'" escaped inside
//     single quotes, with '"', '`', '$' and '\' escaped inside double
//     quotes;
//   - "%%": "%".
// The file is thereby always inside one argument, whatever bytes it holds.
// nullopt, and nothing is to be started, where the file cannot be put in so:
// inside a longer argument after a "`", "$(" or "${" of the shell (its text
// would be read as a command of its own), or "%u" with a relative path. An
// empty or blank template gives no arguments.
std::optional<std::vector<std::string>> OpenCommandArguments(std::string_view templ,
                                                             std::string_view path);

// Whether every byte of text is one of A-Z a-z 0-9 "." "_" "-" "/": no
// amount of reading by a shell, however often, makes anything else of it.
bool IsShellInert(std::string_view text);

// Whether the file at path is to be given to templ by an alias of inert
// bytes (see IsShellInert) in place of its own name: a code of templ stands
// inside a longer argument, which a shell may read again and again (as in
// sh -c "eval viewer %f", where the quoting alone does not hold), and path
// is not inert itself.
bool NeedsInertAlias(std::string_view templ, std::string_view path);

}  // namespace desktop_entry
