// Desktop-entry command lines: field codes to the "%1" template, splitting
// with the entries' quoting, and the arguments for one file, which no text
// of the file's name can turn into a command.
#include "platform/desktop_entry/exec_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

using desktop_entry::EntryFacts;
using Args = std::vector<std::string>;

struct TemplateCase {
    std::string exec;
    std::string templ;  // expected; "<invalid>" when the value is refused
};

// Unlike %f and %F, %u and %U are kept as %u so the file can later go in as a URL. %% stays
// doubled so that %%1 and %%u in the value are not read as codes. %i, %c and %k still expand from
// the facts, the other codes still vanish, and an unknown code, %1 or a trailing % is refused.
TEST(ExecToOpenTemplate, FieldCodes) {
    const EntryFacts facts{"acroread", "Adobe Acrobat Reader", "/usr/share/applications/acro.desktop"};
    const std::vector<TemplateCase> cases = {
        {"acroread %f", "acroread %1"},
        {"acroread %F", "acroread %1"},
        {"acroread %u", "acroread %u"},
        {"acroread %U", "acroread %u"},
        {"viewer --a %f --b %u", "viewer --a %1 --b %u"},
        {"acroread", "acroread"},
        {"acroread \"%f\"", "acroread \"%1\""},
        {"acroread %i %f", "acroread --icon \"acroread\" %1"},
        {"acroread --name %c %f", "acroread --name \"Adobe Acrobat Reader\" %1"},
        {"acroread \"--name=%c\"", "acroread \"--name=Adobe Acrobat Reader\""},
        {"acroread %k", "acroread \"/usr/share/applications/acro.desktop\""},
        {"acroread 100%% %f", "acroread 100%% %1"},
        {"acroread %%1 %%u %f", "acroread %%1 %%u %1"},
        {"acroread %d %D %n %N %v %m %f", "acroread       %1"},
        {"acroread %x", "<invalid>"},
        {"acroread %1", "<invalid>"},
        {"acroread %", "<invalid>"},
        {"", ""},
    };
    for (const TemplateCase& c : cases) {
        std::string templ = "old";
        const bool valid = desktop_entry::ExecToOpenTemplate(c.exec, facts, templ);
        if (c.templ == "<invalid>") {
            EXPECT_FALSE(valid) << c.exec;
            EXPECT_EQ(templ, "") << c.exec;
        } else {
            EXPECT_TRUE(valid) << c.exec;
            EXPECT_EQ(templ, c.templ) << c.exec;
        }
    }
}

// The %c value holds %1, yet the file /f does not replace it: text coming from the facts stays
// literal through both expansion and substitution.
TEST(ExecToOpenTemplate, EmptyFactsExpandToNothingAndValuesStayWhole) {
    std::string templ;
    ASSERT_TRUE(desktop_entry::ExecToOpenTemplate("app %i %c %k %f", EntryFacts{}, templ));
    EXPECT_EQ(desktop_entry::SplitCommand(templ), (Args{"app", "%1"}));
    const EntryFacts odd{"i\"con", "A \"$x` \\ B %1", "/a b/c.desktop"};
    ASSERT_TRUE(desktop_entry::ExecToOpenTemplate("app %i %c %k", odd, templ));
    EXPECT_EQ(desktop_entry::OpenCommandArguments(templ, "/f"),
              (Args{"app", "--icon", "i\"con", "A \"$x` \\ B %1", "/a b/c.desktop"}));
}

struct SplitCase {
    std::string command;
    Args args;
};

TEST(SplitCommand, DesktopEntryQuoting) {
    const std::vector<SplitCase> cases = {
        {"", {}},
        {"  \t ", {}},
        {"a b\tc\nd", {"a", "b", "c", "d"}},
        {"  a   b  ", {"a", "b"}},
        {"\"a b\" c", {"a b", "c"}},
        {"\"\" x", {"", "x"}},
        {"pre\"fix mid\"post", {"prefix midpost"}},
        {"\"q\\\"uote \\` \\$ \\\\\"", {"q\"uote ` $ \\"}},
        {"\"back\\slash\"", {"back\\slash"}},
        {"'single quoted' it", {"'single", "quoted'", "it"}},
        {"no\\ escape outside", {"no\\", "escape", "outside"}},
        {"$HOME ~ *.pdf | x; y", {"$HOME", "~", "*.pdf", "|", "x;", "y"}},
        {"\"unterminated arg", {"unterminated arg"}},
        {"\"ends in backslash\\", {"ends in backslash\\"}},
    };
    for (const SplitCase& c : cases) EXPECT_EQ(desktop_entry::SplitCommand(c.command), c.args) << c.command;
}

struct ArgumentsCase {
    std::string templ;
    std::string file;
    std::optional<Args> args;  // nullopt: nothing is started
};

// A %u becomes a file URL with space and % percent-encoded and ~, _ and - kept, in a quoted
// argument too; a relative path has no file URL, so %u with one starts nothing. In the template,
// %% gives %, and %%1 and %%u give their literal text. In %%%1 the %1 follows a literal %, so it
// counts as inside a longer argument and the file is single-quoted.
TEST(OpenCommandArguments, FileIsAlwaysInsideOneArgument) {
    const std::string odd = "/tmp/my form \"x\" $(rm -rf ~); `id`.XFDF";
    const std::vector<ArgumentsCase> cases = {
        {"acro %1", "/tmp/a.XFDF", Args{"acro", "/tmp/a.XFDF"}},
        {"acro %1", odd, Args{"acro", odd}},
        {"acro \"%1\"", "/a b.XFDF", Args{"acro", "/a b.XFDF"}},
        {"acro %1 --again %1", "/f", Args{"acro", "/f", "--again", "/f"}},
        {"acro %1", "--help.XFDF", Args{"acro", "./--help.XFDF"}},
        {"acro %1", "/%1%u", Args{"acro", "/%1%u"}},
        {"acro /s", "/f", Args{"acro", "/s"}},
        {"", "/f", Args{}},
        {"acro %1", "", Args{"acro", ""}},
        {"acro 100%% %%1 %%u %%%1", "/f", Args{"acro", "100%", "%1", "%u", "%'/f'"}},
        {"acro %u", "/tmp/a b/ř%.XFDF", Args{"acro", "file:///tmp/a%20b/%C5%99%25.XFDF"}},
        {"acro \"%u\"", "/x~y_z-1.XFDF", Args{"acro", "file:///x~y_z-1.XFDF"}},
        {"acro %u", "rel.XFDF", std::nullopt},
    };
    for (const ArgumentsCase& c : cases)
        EXPECT_EQ(desktop_entry::OpenCommandArguments(c.templ, c.file), c.args) << c.templ << " | " << c.file;
}

// A code inside a longer argument gets the file quoted for a POSIX shell at
// that place; each expected argument is what sh -c is handed.
TEST(OpenCommandArguments, InsideALongerArgumentTheFileIsQuotedForTheShell) {
    // A name holding command substitution, backticks, a semicolon, both quote kinds and a
    // backslash; each expected argument keeps all of it as text.
    const std::string attack = "/t/$(touch PWNED1) `touch PWNED2`; touch PWNED3 'q' \"d\" \\.XFDF";
    // Where %1 is bare inside a longer word, the file goes in single quotes with each quote
    // written as '\''. Inside single quotes already in the template, only the quote is rewritten.
    // Inside escaped double quotes, $, backtick, double quote and backslash get a backslash. A %u
    // is URL-encoded first, so a quote becomes %27. After a backslash, $, $(, ${ or an escaped
    // backtick, nothing is started, while a $( inside single quotes is plain text and the code
    // after it is quoted as usual.
    const std::vector<ArgumentsCase> cases = {
        {"sh -c \"/opt/viewer/run acro %1\"", attack,
         Args{"sh", "-c",
              "/opt/viewer/run acro '/t/$(touch PWNED1) `touch PWNED2`; touch PWNED3 '\\''q'\\'' \"d\" \\.XFDF'"}},
        {"acro --file=%1", "/a b", Args{"acro", "--file='/a b'"}},
        {"sh -c \"run '%1'\"", "/a'b", Args{"sh", "-c", "run '/a'\\''b'"}},
        {"sh -c \"run \\\"%1\\\"\"", "/$x`y`\"z\\", Args{"sh", "-c", "run \"/\\$x\\`y\\`\\\"z\\\\\""}},
        {"sh -c \"run %u\"", "/a'b", Args{"sh", "-c", "run 'file:///a%27b'"}},
        {"sh -c \"run \\\\%1\"", "/f", std::nullopt},
        {"sh -c \"run $%1\"", "/f", std::nullopt},
        {"sh -c \"run $(cat %1)\"", "/f", std::nullopt},
        {"sh -c \"run ${%1}\"", "/f", std::nullopt},
        {"sh -c \"run \\`cat %1\\`\"", "/f", std::nullopt},
        {"sh -c \"run '$(' %1\"", "/f", Args{"sh", "-c", "run '$(' '/f'"}},
    };
    for (const ArgumentsCase& c : cases)
        EXPECT_EQ(desktop_entry::OpenCommandArguments(c.templ, c.file), c.args) << c.templ << " | " << c.file;
}

// What a real shell makes of an argument with the file in it: the file's
// text, and no command run.
TEST(OpenCommandArguments, AShellReadsTheQuotedFileAsText) {
    const std::string attack = "/t/$(echo PWNED) `echo PWNED`; echo PWNED 'q' \"d\" \\ $HOME.XFDF";
    // Three places for %1 in a sh -c script: bare, inside single quotes, and inside escaped double
    // quotes; %%s becomes the printf format %s.
    for (const std::string templ : {"sh -c \"printf %%s %1\"", "sh -c \"printf %%s '<%1>'\"",
                                    "sh -c \"printf %%s \\\"%1\\\"\""}) {
        const auto args = desktop_entry::OpenCommandArguments(templ, attack);
        ASSERT_TRUE(args && args->size() == 3) << templ;
        // Wrapping the third argument in single quotes, with EscapeInSingleQuotes on its text,
        // lets the shell popen starts hand it to sh -c unchanged, as if the arguments were run
        // directly.
        std::string command = "sh -c " + std::string("'") + desktop_entry::EscapeInSingleQuotes((*args)[2]) + "'";
        std::string output;
        FILE* shell = ::popen(command.c_str(), "r");
        ASSERT_NE(shell, nullptr);
        char buffer[512];
        // Reads until fread returns 0, at the end of the output or on error.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, shell)) > 0;) output.append(buffer, n);
        ::pclose(shell);
        // The name must come out as text, and no PWNED line may appear, which any echo that
        // actually ran would have printed.
        EXPECT_NE(output.find(attack), std::string::npos) << templ << " gave " << output;
        EXPECT_EQ(output.find("PWNED\n"), std::string::npos) << templ << " gave " << output;
    }
}

// An alias is needed where a code stands inside a longer argument and the
// path holds a byte a shell could read as something else.
TEST(NeedsInertAlias, OnlyInsideALongerArgumentAndOnlyForOtherBytes) {
    // The cases show the rule: a code standing alone as an argument never needs an alias, whatever
    // the path, and neither does a template without a code. Inside a longer argument, a space,
    // quote, ~ or non-ASCII letter needs one, while letters, digits, /, _, - and . do not.
    const struct {
        const char* templ;
        const char* path;
        bool needed;
    } cases[] = {
        {"viewer %1", "/a/b c.xfdf", false},
        {"viewer %u", "/a/$(x).xfdf", false},
        {"sh -c \"viewer %1\"", "/a/b c.xfdf", true},
        {"sh -c \"eval viewer %u\"", "/a/ž.xfdf", true},
        {"viewer --file=%1", "/a/b'c.xfdf", true},
        {"sh -c \"eval viewer %1\"", "/tmp/Out_1-2.XFDF", false},
        {"sh -c \"viewer %1\"", "/a/~b.xfdf", true},
        {"sh -c \"viewer\"", "/a/b c.xfdf", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(desktop_entry::NeedsInertAlias(c.templ, c.path), c.needed) << c.templ << " " << c.path;
}

}  // namespace
