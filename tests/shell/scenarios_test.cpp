// The desktop program's whole run on the recording fake platform, one
// scenario per row: what the user is told, what is written and what is
// started.
#include "tests/shell/shell_test_support.h"

#include "res/texts.h"
#include "shell/pdfform_app.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

using os::MessageIcon;

const std::string kMsg146 = PDFFORM_TEXT_146;
const std::string kMsg147 = PDFFORM_TEXT_147;
const std::string kMsg148 = PDFFORM_TEXT_148;

// A data file naming out.XFDF and form.PDF, both relative.
const std::string kDataFile = "\"out form\"\r\n\"Jmeno\" \"Jan~Novak\"\r\n";
const std::string kAcrobatCommand = "\"C:\\Program Files\\Acrobat.exe\" \"%1\"";

struct Expected {
    MessageIcon icon;
    std::string text;
};

struct Scenario {
    const char* name = "";
    std::vector<std::string> args = {};
    std::vector<std::pair<std::string, std::string>> files = {};  // path, bytes
    Registry registry = {};
    long shellOpenResult = 2;
    bool slashStartsOption = false;
    // Expectations.
    std::vector<Expected> messages = {};
    std::vector<std::string> commandLines = {};  // of the started commands
    bool xfdfWritten = false;
    bool registryRead = false;
    // Taken out of the string table.
    std::vector<unsigned> missingStrings = {};
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

std::vector<std::pair<std::string, std::string>> DataAndForm(const std::string& data = kDataFile) {
    return {{"data.txt", data}, {"form.PDF", "%PDF-1.4\n"}};
}

std::string Repeat(char ch, std::size_t count) { return std::string(count, ch); }

std::vector<Scenario> AllScenarios() {
    const Registry acrobat = AcrobatRegistry("Adobe Acrobat Document", kAcrobatCommand);
    const std::string acroLine = "\"C:\\Program Files\\Acrobat.exe\" \"out.XFDF\"";
    const std::string longXfdf = "\"" + Repeat('x', 95) + " form\"\r\n";  // a 100-byte XFDF path
    const std::string longXfdfPath = Repeat('x', 95) + ".XFDF";
    return {
        // The command line and the checks of the start-up.
        {.name = "NoArgument", .messages = {{MessageIcon::error, kMsg146}}},
        {.name = "OptionsBeforePath", .args = {"-x", "--open", "data.txt"}, .files = DataAndForm(),
         .shellOpenResult = 33, .xfdfWritten = true},
        {.name = "SlashOptionsOnWindows", .args = {"/dde", "-x", "data.txt"}, .files = DataAndForm(),
         .shellOpenResult = 33, .slashStartsOption = true, .xfdfWritten = true},
        {.name = "SlashPathIsPathOnLinux", .args = {"/no/such/data.txt", "data.txt"}, .files = DataAndForm(),
         .messages = {{MessageIcon::error, kMsg146 + "/no/such/data.txt"}}},
        {.name = "DoubleDashEndsOptions", .args = {"-v", "--", "-data.txt"},
         .files = {{"-data.txt", kDataFile}, {"form.PDF", ""}}, .shellOpenResult = 33, .xfdfWritten = true},
        {.name = "SecondPathIgnored", .args = {"data.txt", "missing.txt"}, .files = DataAndForm(),
         .shellOpenResult = 33, .xfdfWritten = true},
        {.name = "FirstPathMissing", .args = {"missing.txt", "data.txt"}, .files = DataAndForm(),
         .messages = {{MessageIcon::error, kMsg146 + "missing.txt"}}},
        {.name = "DataFileIsDirectory", .args = {"folder"}, .files = {{"folder/x", ""}},
         .messages = {{MessageIcon::error, kMsg146 + "folder"}}},
        {.name = "PdfFormMissingRelativeInMessage", .args = {"data.txt"},
         .files = {{"data.txt", "\"out sub/form\"\r\n"}},
         .messages = {{MessageIcon::error, kMsg147 + "sub/form.PDF"}}},
        {.name = "EmptyDataFile", .args = {"data.txt"}, .files = {{"data.txt", ""}},
         .messages = {{MessageIcon::error, kMsg147}}},
        {.name = "MissingStringIsPathAlone", .args = {"missing.txt"},
         .messages = {{MessageIcon::error, "missing.txt"}}, .missingStrings = {146}},
        // The shell's open and the Acrobat fallback.
        {.name = "ShellOpens", .args = {"data.txt"}, .files = DataAndForm(), .registry = acrobat,
         .shellOpenResult = 33, .xfdfWritten = true},
        {.name = "ShellResult32IsFailure", .args = {"data.txt"}, .files = DataAndForm(), .registry = acrobat,
         .shellOpenResult = 32, .commandLines = {acroLine}, .xfdfWritten = true, .registryRead = true},
        {.name = "AcrobatAtStart", .args = {"data.txt"}, .files = DataAndForm(), .registry = acrobat,
         .commandLines = {acroLine}, .xfdfWritten = true, .registryRead = true},
        {.name = "AcrobatAfterOtherWords", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("PDF document of Adobe Acrobat Reader DC", kAcrobatCommand),
         .commandLines = {acroLine}, .xfdfWritten = true, .registryRead = true},
        {.name = "OtherCapitalization", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("adobe acrobat document", kAcrobatCommand),
         .messages = {{MessageIcon::error, kMsg148}}, .xfdfWritten = true, .registryRead = true},
        {.name = "OtherViewer", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("Evince", "evince %1"), .messages = {{MessageIcon::error, kMsg148}},
         .xfdfWritten = true, .registryRead = true},
        {.name = "NoPdfKey", .args = {"data.txt"}, .files = DataAndForm(),
         .messages = {{MessageIcon::error, kMsg148}}, .xfdfWritten = true, .registryRead = true},
        {.name = "PdfKeyWithoutValue", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = {{".pdf", std::nullopt}}, .messages = {{MessageIcon::error, kMsg148}},
         .xfdfWritten = true, .registryRead = true},
        {.name = "NoClassKey", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = {{".pdf", "AcroExch.Document"}}, .messages = {{MessageIcon::error, kMsg148}},
         .xfdfWritten = true, .registryRead = true},
        {.name = "NoCommandKeyStartsEmptyCommand", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("Adobe Acrobat", std::nullopt), .commandLines = {""},
         .xfdfWritten = true, .registryRead = true},
        {.name = "TemplateWithoutPlaceholder", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("Adobe Acrobat", "acrord32.exe /s"), .commandLines = {"acrord32.exe /s"},
         .xfdfWritten = true, .registryRead = true},
        {.name = "PlaceholderTwice", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("Adobe Acrobat", "acro %1 /t %1"),
         .commandLines = {"acro out.XFDF /t out.XFDF"}, .xfdfWritten = true, .registryRead = true},
        {.name = "PlaceholderAlreadyQuoted", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("Adobe Acrobat", "acro \"%1\""), .commandLines = {"acro \"out.XFDF\""},
         .xfdfWritten = true, .registryRead = true},
        {.name = "EnvironmentLeftUnexpanded", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("Adobe Acrobat", "%ProgramFiles%\\Acro.exe %1 %TEMP%"),
         .commandLines = {"%ProgramFiles%\\Acro.exe out.XFDF %TEMP%"}, .xfdfWritten = true,
         .registryRead = true},
        // Values at and over the 260-byte limits of the registry readers.
        {.name = "DisplayNameAtLimit", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry(Repeat('n', 246) + "Adobe Acrobat", "acro %1"),
         .commandLines = {"acro out.XFDF"}, .xfdfWritten = true, .registryRead = true},
        {.name = "DisplayNameOverLimit", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry(Repeat('n', 247) + "Adobe Acrobat", "acro %1"),
         .messages = {{MessageIcon::error, kMsg148}}, .xfdfWritten = true, .registryRead = true},
        {.name = "ClassName240", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("Adobe Acrobat", "acro %1", Repeat('c', 240)),
         .commandLines = {"acro out.XFDF"}, .xfdfWritten = true, .registryRead = true},
        {.name = "ClassName241StartsNothing", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("Adobe Acrobat", "acro %1", Repeat('c', 241)), .commandLines = {""},
         .xfdfWritten = true, .registryRead = true},
        {.name = "ClassName259StartsNothing", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("Adobe Acrobat", "acro %1", Repeat('c', 259)), .commandLines = {""},
         .xfdfWritten = true, .registryRead = true},
        {.name = "ClassNameOverLimit", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("Adobe Acrobat", "acro %1", Repeat('c', 260)),
         .messages = {{MessageIcon::error, kMsg148}}, .xfdfWritten = true, .registryRead = true},
        {.name = "CommandAtLimit", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("Adobe Acrobat", Repeat('a', 254) + " \"%1\""),
         .commandLines = {Repeat('a', 254) + " \"out.XFDF\""}, .xfdfWritten = true, .registryRead = true},
        {.name = "CommandOverLimitStartsNothing", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("Adobe Acrobat", Repeat('a', 255) + " \"%1\""), .commandLines = {""},
         .xfdfWritten = true, .registryRead = true},
        {.name = "SubstitutedCommandAt519", .args = {"data.txt"}, .files = DataAndForm(longXfdf),
         .registry = AcrobatRegistry("Adobe Acrobat", Repeat('a', 19) + "%1%1%1%1%1"),
         .commandLines = {Repeat('a', 19) + longXfdfPath + longXfdfPath + longXfdfPath + longXfdfPath +
                          longXfdfPath},
         .xfdfWritten = true, .registryRead = true},
        {.name = "SubstitutedCommandOver519StartsNothing", .args = {"data.txt"}, .files = DataAndForm(longXfdf),
         .registry = AcrobatRegistry("Adobe Acrobat", Repeat('a', 20) + "%1%1%1%1%1"), .commandLines = {""},
         .xfdfWritten = true, .registryRead = true},
    };
}

class Scenarios : public InWorkFolder, public ::testing::WithParamInterface<Scenario> {};

TEST_P(Scenarios, Run) {
    const Scenario& s = GetParam();
    for (const auto& [path, bytes] : s.files) WriteFile(path, bytes);
    FakePlatform platform;
    for (const std::string& arg : s.args) platform.arguments.push_back(CString(arg));
    platform.registry = s.registry;
    platform.shellOpenResult = s.shellOpenResult;
    platform.slashStartsOption = s.slashStartsOption;
    for (unsigned id : s.missingStrings) platform.strings.erase(id);

    EXPECT_EQ(RunPdfForm(platform), 0);

    ASSERT_EQ(platform.messages.size(), s.messages.size());
    for (std::size_t i = 0; i < s.messages.size(); ++i) {
        EXPECT_EQ(platform.messages[i].text, s.messages[i].text);
        EXPECT_EQ(platform.messages[i].icon, s.messages[i].icon);
        EXPECT_TRUE(platform.messages[i].ownedByDialog);
    }
    std::vector<std::string> started;
    for (const os::CommandLaunch& launch : platform.launches) {
        started.push_back(launch.commandLine.Str());
        EXPECT_EQ(launch.commandLine.IsEmpty(), launch.templ.IsEmpty()) << "template and line go together";
    }
    EXPECT_EQ(started, s.commandLines);
    const bool anyXfdf = std::any_of(std::filesystem::directory_iterator("."), {},
                                     [](const auto& entry) { return entry.path().extension() == ".XFDF"; });
    EXPECT_EQ(anyXfdf, s.xfdfWritten);
    EXPECT_EQ(!platform.CallsStartingWith("RegOpenKey").empty(), s.registryRead);
    EXPECT_EQ(platform.CallsStartingWith("ShellOpen").size(), s.xfdfWritten ? 1u : 0u);
    EXPECT_EQ(platform.openKeys, 0) << "every registry key is closed";
    EXPECT_EQ(platform.waitCursorDepth, 0) << "the wait cursor is ended";
    // The window is always created, shown and destroyed, in this order.
    EXPECT_EQ(platform.CallsStartingWith("CreateDialog 102").size(), 1u);
    EXPECT_EQ(platform.calls.back(), "DestroyWindow");
}

INSTANTIATE_TEST_SUITE_P(Shell, Scenarios, ::testing::ValuesIn(AllScenarios()),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
