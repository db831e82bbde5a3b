// Command lines of desktop entries (the Exec key of a .desktop file), as
// the Linux back end needs them: the Exec value as an open command template
// in which "%1" stands for the file, the splitting of such a template into
// program arguments with the entries' quoting rules, and the arguments for
// one file. Pure functions: no OS call, no GLib.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace desktop {

// What the field codes %i, %c and %k of an entry stand for.
struct EntryFacts {
    std::string icon;      // the Icon key; empty when the entry has none
    std::string name;      // the translated Name key
    std::string location;  // the entry's file name, empty when unknown
};

// The Exec value exec (already unescaped as a string value) as an open
// command template, in the same quoting:
//   %f %F %u %U   -> %1 (each of them, so a template may hold several)
//   %i            -> --icon and the Icon key, two arguments; nothing when
//                    the entry has no icon
//   %c, %k        -> the name, the location, as one argument; nothing when
//                    empty
//   %%            -> %
//   %d %D %n %N %v %m (deprecated) -> removed
// A value that %i, %c or %k inserts is quoted, or escaped when the code
// stands inside a quoted argument, so that it stays the text it is.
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

// The program arguments for opening file with the open command template:
// the template split into arguments, then every "%1" inside each argument
// replaced by file (left to right, without overlap; the inserted text is
// not searched again). file is always inside one argument, whatever bytes
// it holds, and a file beginning with "-" is given as "./" and the file, so
// that it cannot read as an option. An empty or blank template gives no
// arguments.
std::vector<std::string> OpenCommandArguments(std::string_view templ, std::string_view file);

}  // namespace desktop
