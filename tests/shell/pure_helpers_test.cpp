// The pure helpers of the shell: the command-line rules and the making of
// the command line from an open command.
#include "shell/command_line.h"
#include "shell/viewer_command.h"
#include "shell/winapp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ArgumentCase {
    std::vector<CString> args;
    OptionStyle style;
    std::string dataFile;
};

std::string DataFileOf(const ArgumentCase& c) {
    CCommandLineInfo info;
    const auto classified = ClassifyArguments(c.args, c.style);
    for (std::size_t i = 0; i < classified.size(); ++i)
        info.ParseParam(classified[i].text, classified[i].flag, i + 1 == classified.size());
    return info.m_strFileName.Str();
}

TEST(CommandLine, FirstPlainArgumentIsTheDataFile) {
    const std::vector<ArgumentCase> cases = {
        {{}, OptionStyle::posix, ""},
        {{"a.txt", "b.txt"}, OptionStyle::posix, "a.txt"},
        {{"-p", "--x=1", "a.txt"}, OptionStyle::posix, "a.txt"},
        {{"/home/u/a.txt"}, OptionStyle::posix, "/home/u/a.txt"},
        {{"/p", "a.txt"}, OptionStyle::windows, "a.txt"},
        {{"-", "a.txt"}, OptionStyle::windows, "a.txt"},
        {{"--", "-a.txt"}, OptionStyle::posix, "-a.txt"},
        {{"--", "--"}, OptionStyle::posix, "--"},
        {{"--", "a.txt"}, OptionStyle::windows, "a.txt"},  // an option like any other there
        {{"-x", "--"}, OptionStyle::posix, ""},
        {{"", "a.txt"}, OptionStyle::posix, "a.txt"},  // an empty argument names no file
    };
    for (const ArgumentCase& c : cases) EXPECT_EQ(DataFileOf(c), c.dataFile);
}

TEST(CommandLine, OptionsLoseTheirPrefix) {
    const auto args = ClassifyArguments({"/dde", "-pt", "x"}, OptionStyle::windows);
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[0].text, "dde");
    EXPECT_TRUE(args[0].flag);
    EXPECT_EQ(args[1].text, "pt");
    EXPECT_EQ(args[2].text, "x");
    EXPECT_FALSE(args[2].flag);
}

TEST(OpenCommand, SubstitutionLeftToRightWithoutOverlap) {
    // The inserted text is not searched again.
    EXPECT_EQ(SubstituteFile("a %1%1 %11", "%1x"), "a %1x%1x %1x1");
    EXPECT_EQ(SubstituteFile("a %%1", "f"), "a %f");
}

}  // namespace
