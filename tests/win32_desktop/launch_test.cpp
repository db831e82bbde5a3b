// The viewer launch of the Windows back end on the recording fake of the
// Win32 calls: the shell's open, the registry's PDF class and the limits of
// its readers and of the command buffer, WinExec. One row per case, the
// whole program run on it.
#include "tests/support/work_folder.h"
#include "tests/win32_desktop/fake_system_calls.h"

#include "platform/win32/registry_value.h"
#include "platform/win32/win32_desktop.h"
#include "res/texts.h"
#include "shell/pdfform_app.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Registry = std::map<std::string, std::optional<std::string>>;

const std::string kMsg148 = PDFFORM_TEXT_148;
const std::string kMsg151 = PDFFORM_TEXT_151;
const std::string kMsg152 = PDFFORM_TEXT_152;
const std::string kMsg153 = PDFFORM_TEXT_153;
const std::string kDir = "<dir>";  // the test's working folder
const std::string kDataFile = "\"out form\"\r\n\"Jmeno\" \"Jan\"\r\n";
const std::string kLine = "acro " + kDir + "/out.XFDF";

// The PDF class of an Acrobat installation: ".pdf" names className, whose
// default value is displayName, and whose open command key holds command
// (no key at all for nullopt).
Registry AcrobatRegistry(const std::string& displayName, std::optional<std::string> command,
                         const std::string& className = "AcroExch.Document") {
    Registry registry{{".pdf", className}, {className, displayName}};
    if (command) registry[className + "\\shell\\open\\command"] = *command;
    return registry;
}

std::string Repeat(char ch, std::size_t count) { return std::string(count, ch); }

std::string InFolder(std::string text) {
    const std::string folder = std::filesystem::current_path().string();
    for (auto at = text.find(kDir); at != std::string::npos; at = text.find(kDir, at + folder.size()))
        text.replace(at, kDir.size(), folder);
    return text;
}

struct LaunchCase {
    const char* name;
    Registry registry;
    long shellExecuteResult = 2;
    unsigned winExecResult = 33;
    std::string dataFile = kDataFile;
    // Expectations.
    std::vector<std::string> messages = {};
    std::vector<std::string> commandLines = {};  // given to WinExec
    bool registryRead = true;
};

void PrintTo(const LaunchCase& c, std::ostream* out) { *out << c.name; }

std::vector<LaunchCase> AllCases() {
    const Registry acrobat = AcrobatRegistry("Adobe Acrobat Document", "acro %1");
    return {
        {.name = "ShellOpens", .registry = acrobat, .shellExecuteResult = 33, .registryRead = false},
        {.name = "ShellResult32IsFailure", .registry = acrobat, .shellExecuteResult = 32, .commandLines = {kLine}},
        {.name = "AcrobatCommandRuns", .registry = acrobat, .commandLines = {kLine}},
        {.name = "NoPdfKey", .registry = {}, .messages = {kMsg148}},
        {.name = "PdfKeyWithoutValue", .registry = {{".pdf", std::nullopt}}, .messages = {kMsg148}},
        {.name = "NoClassKey", .registry = {{".pdf", "AcroExch.Document"}}, .messages = {kMsg148}},
        {.name = "ClassKeyWithoutValue", .registry = {{".pdf", "AcroExch.Document"}, {"AcroExch.Document", std::nullopt}},
         .messages = {kMsg148}},
        {.name = "OtherCapitalization", .registry = AcrobatRegistry("adobe acrobat", "acro %1"), .messages = {kMsg148}},
        {.name = "NoCommandKey", .registry = AcrobatRegistry("Adobe Acrobat", std::nullopt), .messages = {kMsg151}},
        {.name = "CommandKeyWithoutValue",
         .registry = {{".pdf", "c"}, {"c", "Adobe Acrobat"}, {"c\\shell\\open\\command", std::nullopt}},
         .messages = {kMsg151}},
        {.name = "EmptyCommand", .registry = AcrobatRegistry("Adobe Acrobat", ""), .messages = {kMsg151}},
        {.name = "WinExecFails", .registry = acrobat, .winExecResult = 2, .messages = {kMsg153 + kLine},
         .commandLines = {kLine}},
        // A double quote in the file would end the command's argument.
        {.name = "QuoteInTheFileRunsNothing", .registry = acrobat,
         .dataFile = "odd \"q\"\r\nform\r\n\"Jmeno\" \"Jan\"\r\n",
         .messages = {kMsg153 + "acro " + kDir + "/odd \"q\".XFDF"}},
        // Values at and over the 260-byte limits of the registry readers.
        {.name = "DisplayNameAtLimit", .registry = AcrobatRegistry(Repeat('n', 246) + "Adobe Acrobat", "acro %1"),
         .commandLines = {kLine}},
        {.name = "DisplayNameOverLimit", .registry = AcrobatRegistry(Repeat('n', 247) + "Adobe Acrobat", "acro %1"),
         .messages = {kMsg148}},
        {.name = "ClassName240", .registry = AcrobatRegistry("Adobe Acrobat", "acro %1", Repeat('c', 240)),
         .commandLines = {kLine}},
        {.name = "ClassName241SaysTooLong", .registry = AcrobatRegistry("Adobe Acrobat", "acro %1", Repeat('c', 241)),
         .messages = {kMsg152}},
        {.name = "ClassName259SaysTooLong", .registry = AcrobatRegistry("Adobe Acrobat", "acro %1", Repeat('c', 259)),
         .messages = {kMsg152}},
        {.name = "ClassNameOverLimit", .registry = AcrobatRegistry("Adobe Acrobat", "acro %1", Repeat('c', 260)),
         .messages = {kMsg148}},
        {.name = "CommandAtLimit", .registry = AcrobatRegistry("Adobe Acrobat", Repeat('a', 254) + " \"%1\""),
         .commandLines = {Repeat('a', 254) + " \"" + kDir + "/out.XFDF\""}},
        {.name = "CommandOverLimitSaysTooLong",
         .registry = AcrobatRegistry("Adobe Acrobat", Repeat('a', 255) + " \"%1\""), .messages = {kMsg152}},
    };
}

class Win32Launch : public InWorkFolder, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(Win32Launch, Run) {
    const LaunchCase& c = GetParam();
    WriteFile("data.txt", c.dataFile);
    WriteFile("form.PDF", "%PDF-1.4\n");
    FakeSystemCalls calls;
    calls.arguments = {"data.txt"};
    calls.registry = c.registry;
    calls.shellExecuteResult = c.shellExecuteResult;
    calls.winExecResult = c.winExecResult;
    {
        win32::Win32Desktop desktop(calls);
        EXPECT_EQ(RunPdfForm(desktop), 0);
    }

    std::vector<std::string> messages;
    for (const FakeSystemCalls::Message& message : calls.messages) {
        messages.push_back(message.text);
        EXPECT_EQ(message.icon, win32::BoxIcon::error);
        EXPECT_TRUE(message.ownedByDialog);
    }
    std::vector<std::string> expected;
    for (const std::string& message : c.messages) expected.push_back(InFolder(message));
    EXPECT_EQ(messages, expected);
    std::vector<std::string> lines;
    for (const std::string& line : c.commandLines) lines.push_back(InFolder(line));
    EXPECT_EQ(calls.commandLines, lines);
    EXPECT_EQ(!calls.CallsStartingWith("RegOpenKey").empty(), c.registryRead);
    EXPECT_EQ(calls.CallsStartingWith("ShellExecute").size(), 1u);
    EXPECT_EQ(calls.openKeys, 0) << "every registry key is closed";
    EXPECT_FALSE(calls.WaitCursorShown()) << "the wait cursor is ended";
}

INSTANTIATE_TEST_SUITE_P(Win32, Win32Launch, ::testing::ValuesIn(AllCases()),
                         [](const auto& row) { return std::string(row.param.name); });

// The command line after the substitution must fit its buffer of 520 bytes:
// at 519 bytes the command starts, at 520 the user is told it is too long.
// The XFDF path, absolute and of 90 bytes (whatever the working folder), is
// inserted five times.
TEST_F(InWorkFolder, SubstitutedCommandLimit) {
    const std::string folder = std::filesystem::current_path().string() + "/";
    ASSERT_LT(folder.size(), 80u);
    const std::string base(90 - folder.size() - 5, 'x');
    const std::string xfdf = folder + base + ".XFDF";
    for (const std::size_t length : {519u, 520u}) {
        const std::string prefix(length - 5 * xfdf.size(), 'a');
        WriteFile("data.txt", "\"" + base + " form\"\r\n");
        WriteFile("form.PDF", "");
        FakeSystemCalls calls;
        calls.arguments = {"data.txt"};
        calls.registry = AcrobatRegistry("Adobe Acrobat", prefix + "%1%1%1%1%1");
        {
            win32::Win32Desktop desktop(calls);
            RunPdfForm(desktop);
        }
        if (length == 519) {
            EXPECT_EQ(calls.commandLines, std::vector<std::string>{prefix + xfdf + xfdf + xfdf + xfdf + xfdf});
            EXPECT_TRUE(calls.messages.empty());
        } else {
            EXPECT_TRUE(calls.commandLines.empty());
            ASSERT_EQ(calls.messages.size(), 1u);
            EXPECT_EQ(calls.messages[0].text, kMsg152);
        }
    }
}

TEST(RegistryValue, TerminatedOrRefused) {
    using win32::kRegValueLimit;
    char buffer[kRegValueLimit];
    // A value with its zero byte stays as it is.
    std::memcpy(buffer, "abc", 4);
    EXPECT_TRUE(win32::TerminateRegValue(buffer, kRegValueLimit, 4));
    EXPECT_STREQ(buffer, "abc");
    // Stored without the zero byte: terminated after its last byte.
    std::memcpy(buffer, "abcX", 4);
    EXPECT_TRUE(win32::TerminateRegValue(buffer, kRegValueLimit, 3));
    EXPECT_STREQ(buffer, "abc");
    // Nothing stored: empty.
    EXPECT_TRUE(win32::TerminateRegValue(buffer, kRegValueLimit, 0));
    EXPECT_STREQ(buffer, "");
    // The whole buffer without a zero byte may be a cut value: refused.
    std::memset(buffer, 'a', sizeof buffer);
    EXPECT_FALSE(win32::TerminateRegValue(buffer, kRegValueLimit, kRegValueLimit));
    EXPECT_STREQ(buffer, "");
    // The whole buffer with the zero byte last: 259 bytes of text.
    buffer[kRegValueLimit - 1] = '\0';
    std::memset(buffer, 'a', kRegValueLimit - 1);
    EXPECT_TRUE(win32::TerminateRegValue(buffer, kRegValueLimit, kRegValueLimit));
    EXPECT_EQ(std::strlen(buffer), kRegValueLimit - 1);
}

TEST(RegistryValue, KeyNameAndCommandLimits) {
    EXPECT_TRUE(win32::OpenCommandKeyFits(std::string(240, 'c').c_str()));
    EXPECT_FALSE(win32::OpenCommandKeyFits(std::string(241, 'c').c_str()));
    EXPECT_TRUE(win32::FitsCommandBuffer(CString(std::string(519, 'a'))));
    EXPECT_FALSE(win32::FitsCommandBuffer(CString(std::string(520, 'a'))));
}

}  // namespace
