// The pure helpers of the shell: the command-line rules, the Acrobat test
// and the making of registry values into texts.
#include "shell/command_line.h"
#include "tests/shell/fake_platform.h"
#include "shell/viewer_command.h"
#include "shell/winapp.h"

#include <gtest/gtest.h>

#include <cstring>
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

// The search that the Acrobat test asks of the platform, as every platform
// but Windows with a double-byte code page does it.
TEST(AcrobatTest, ExactCaseSensitiveSearchAnywhere) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"Adobe Acrobat", true},
        {"Adobe Acrobat Reader DC", true},
        {"PDF of Adobe Acrobat", true},
        {"adobe acrobat", false},
        {"Adobe  Acrobat", false},
        {"Adobe Acroba", false},
        {"", false},
    };
    FakePlatform platform;
    for (const auto& [name, found] : cases) EXPECT_EQ(platform.ContainsText(name, kAcrobatName), found) << name;
}

TEST(RegistryValue, TerminatedOrRefused) {
    char buffer[kRegValueLimit];
    // A value with its zero byte stays as it is.
    std::memcpy(buffer, "abc", 4);
    EXPECT_TRUE(TerminateRegValue(buffer, kRegValueLimit, 4));
    EXPECT_STREQ(buffer, "abc");
    // Stored without the zero byte: terminated after its last byte.
    std::memcpy(buffer, "abcX", 4);
    EXPECT_TRUE(TerminateRegValue(buffer, kRegValueLimit, 3));
    EXPECT_STREQ(buffer, "abc");
    // Nothing stored: empty.
    EXPECT_TRUE(TerminateRegValue(buffer, kRegValueLimit, 0));
    EXPECT_STREQ(buffer, "");
    // The whole buffer without a zero byte may be a cut value: refused.
    std::memset(buffer, 'a', sizeof buffer);
    EXPECT_FALSE(TerminateRegValue(buffer, kRegValueLimit, kRegValueLimit));
    EXPECT_STREQ(buffer, "");
    // The whole buffer with the zero byte last: 259 bytes of text.
    buffer[kRegValueLimit - 1] = '\0';
    std::memset(buffer, 'a', kRegValueLimit - 1);
    EXPECT_TRUE(TerminateRegValue(buffer, kRegValueLimit, kRegValueLimit));
    EXPECT_EQ(std::strlen(buffer), kRegValueLimit - 1);
}

TEST(OpenCommand, KeyNameAndCommandLimits) {
    EXPECT_TRUE(OpenCommandKeyFits(std::string(240, 'c').c_str()));
    EXPECT_FALSE(OpenCommandKeyFits(std::string(241, 'c').c_str()));
    EXPECT_TRUE(FitsCommandBuffer(CString(std::string(519, 'a'))));
    EXPECT_FALSE(FitsCommandBuffer(CString(std::string(520, 'a'))));
    // Left to right, no overlap, the inserted text not searched again.
    EXPECT_EQ(SubstituteFile("a %1%1 %11", "%1x"), "a %1x%1x %1x1");
    EXPECT_EQ(SubstituteFile("a %%1", "f"), "a %f");
}

}  // namespace
