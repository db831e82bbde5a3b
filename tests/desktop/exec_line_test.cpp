// Desktop-entry command lines: field codes to the "%1" template, splitting
// with the entries' quoting, and the arguments for one file.
#include "platform/desktop/exec_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using desktop::EntryFacts;
using Args = std::vector<std::string>;

// An Exec value and the template expected from it.
struct TemplateCase {
    std::string exec;
    std::string templ;  // expected; "<invalid>" when the value is refused
};

// File and URL codes %f, %F, %u and %U all become %1. %i, %c and %k expand from the facts in
// double quotes, with --icon before %i, and %% becomes one %. %d, %D, %n, %N, %v and %m vanish but
// leave their spaces, so seven spaces stand before %1. An unknown code, a %1 already in the value,
// or a % at the end refuses the value.
TEST(ExecToOpenTemplate, FieldCodes) {
    const EntryFacts facts{"acroread", "Adobe Acrobat Reader", "/usr/share/applications/acro.desktop"};
    const std::vector<TemplateCase> cases = {
        {"acroread %f", "acroread %1"},
        {"acroread %F", "acroread %1"},
        {"acroread %u", "acroread %1"},
        {"acroread %U", "acroread %1"},
        {"viewer --a %f --b %u", "viewer --a %1 --b %1"},
        {"acroread", "acroread"},
        {"acroread \"%f\"", "acroread \"%1\""},
        {"acroread %i %f", "acroread --icon \"acroread\" %1"},
        {"acroread --name %c %f", "acroread --name \"Adobe Acrobat Reader\" %1"},
        {"acroread \"--name=%c\"", "acroread \"--name=Adobe Acrobat Reader\""},
        {"acroread %k", "acroread \"/usr/share/applications/acro.desktop\""},
        {"acroread 100%% %f", "acroread 100% %1"},
        {"acroread %d %D %n %N %v %m %f", "acroread       %1"},
        {"acroread %x", "<invalid>"},
        {"acroread %1", "<invalid>"},
        {"acroread %", "<invalid>"},
        {"", ""},
    };
    for (const TemplateCase& c : cases) {
        // Starting from old shows that a refused value clears templ instead of leaving what was
        // there.
        std::string templ = "old";
        const bool valid = desktop::ExecToOpenTemplate(c.exec, facts, templ);
        if (c.templ == "<invalid>") {
            EXPECT_FALSE(valid) << c.exec;
            EXPECT_EQ(templ, "") << c.exec;
        } else {
            EXPECT_TRUE(valid) << c.exec;
            EXPECT_EQ(templ, c.templ) << c.exec;
        }
    }
}

// With empty facts, %i, %c and %k yield no argument at all, not an empty one. With odd facts, the
// quotes, $, backtick and backslash are escaped in the template so that splitting gives back each
// value as one unchanged argument.
TEST(ExecToOpenTemplate, EmptyFactsExpandToNothingAndValuesStayWhole) {
    std::string templ;
    ASSERT_TRUE(desktop::ExecToOpenTemplate("app %i %c %k %f", EntryFacts{}, templ));
    EXPECT_EQ(desktop::SplitCommand(templ), (Args{"app", "%1"}));
    const EntryFacts odd{"i\"con", "A \"$x` \\ B", "/a b/c.desktop"};
    ASSERT_TRUE(desktop::ExecToOpenTemplate("app %i %c %k", odd, templ));
    EXPECT_EQ(desktop::SplitCommand(templ), (Args{"app", "--icon", "i\"con", "A \"$x` \\ B", "/a b/c.desktop"}));
}

struct SplitCase {
    std::string command;
    Args args;
};

// Space, tab and newline separate arguments, and double quotes group text and join with whatever
// touches them. Inside double quotes a backslash escapes only the double quote, backtick, $ and
// backslash, and is kept before any other character. Single quotes, a backslash outside quotes and
// shell characters are plain text. An unterminated quote runs to the end, keeping a trailing
// backslash.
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
    for (const SplitCase& c : cases) EXPECT_EQ(desktop::SplitCommand(c.command), c.args) << c.command;
}

struct ArgumentsCase {
    std::string templ;
    std::string file;
    Args args;
};

// The file replaces each %1 after the template is split, so its spaces and shell characters stay
// in one argument, and a file named %1 is not expanded again. A file starting with - gets ./ in
// front, also inside --file=%1. A template without %1 does not take the file, an empty template
// gives no arguments, and an empty file gives an empty argument.
TEST(OpenCommandArguments, FileIsAlwaysInsideOneArgument) {
    const std::vector<ArgumentsCase> cases = {
        {"acro %1", "/tmp/a.XFDF", {"acro", "/tmp/a.XFDF"}},
        {"acro %1", "/tmp/my form \"x\" $(rm -rf ~); `id`.XFDF",
         {"acro", "/tmp/my form \"x\" $(rm -rf ~); `id`.XFDF"}},
        {"acro \"%1\"", "a b.XFDF", {"acro", "a b.XFDF"}},
        {"acro %1 --again %1", "f", {"acro", "f", "--again", "f"}},
        {"acro --file=%1", "-x y", {"acro", "--file=./-x y"}},
        {"acro %1", "--help.XFDF", {"acro", "./--help.XFDF"}},
        {"acro %1", "%1", {"acro", "%1"}},
        {"acro /s", "f", {"acro", "/s"}},
        {"", "f", {}},
        {"acro %1", "", {"acro", ""}},
    };
    for (const ArgumentsCase& c : cases)
        EXPECT_EQ(desktop::OpenCommandArguments(c.templ, c.file), c.args) << c.templ << " | " << c.file;
}

}  // namespace
