// The desktop program's whole run on the recording fake platform, one
// scenario per row: what the user is told, what is written and what is
// started.
#include "tests/shell/shell_test_support.h"

#include "res/texts.h"
#include "shell/pdfform_app.h"

#include "tests/support/test_files.h"

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using os::MessageIcon;

const std::string kMsg146 = PDFFORM_TEXT_146;
const std::string kMsg147 = PDFFORM_TEXT_147;
const std::string kMsg148 = PDFFORM_TEXT_148;
const std::string kMsg149 = PDFFORM_TEXT_149;
const std::string kMsg150 = PDFFORM_TEXT_150;
const std::string kMsg151 = PDFFORM_TEXT_151;
const std::string kMsg152 = PDFFORM_TEXT_152;
const std::string kMsg153 = PDFFORM_TEXT_153;
// Stands for the test's working folder in expected texts: the launch gets
// the absolute path that the save wrote.
const std::string kDir = "<dir>";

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
    bool commandStarts = true;
    long fileSizeLimit = 0;  // writes past it fail (0: no limit)
    // Expectations.
    std::vector<Expected> messages = {};
    std::vector<std::string> commandLines = {};  // of the started commands
    bool xfdfWritten = false;
    bool registryRead = false;
    std::optional<bool> shellOpened = std::nullopt;  // by default: when the XFDF file is written
    std::string xfdfBytes = "";                      // what out.XFDF holds afterwards, when given
    // Taken out of the string table.
    std::vector<unsigned> missingStrings = {};
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

std::vector<std::pair<std::string, std::string>> DataAndForm(const std::string& data = kDataFile) {
    return {{"data.txt", data}, {"form.PDF", "%PDF-1.4\n"}};
}

std::string Repeat(char ch, std::size_t count) { return std::string(count, ch); }

// A data file whose XFDF file is about 60 KB.
std::string LargeDataFile() {
    std::string data = kDataFile;
    for (int i = 0; i < 1000; ++i) data += "\"F" + std::to_string(i) + "\" \"Zadost o vydani\"\r\n";
    return data;
}

// text with every kDir replaced by the working folder.
std::string InFolder(std::string text) {
    const std::string folder = std::filesystem::current_path().string();
    for (auto at = text.find(kDir); at != std::string::npos; at = text.find(kDir, at + folder.size()))
        text.replace(at, kDir.size(), folder);
    return text;
}

// Makes writes past limit bytes fail in this process (EFBIG instead of the
// SIGXFSZ signal) while it lives; nothing when limit is 0.
class FileSizeLimit {
public:
    explicit FileSizeLimit(long limit) {
        if (limit == 0) return;
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = m_old;
        lower.rlim_cur = static_cast<rlim_t>(limit);
        m_set = ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit() {
        if (!m_set) return;
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_set = false;
};

std::vector<Scenario> AllScenarios() {
    const Registry acrobat = AcrobatRegistry("Adobe Acrobat Document", kAcrobatCommand);
    const std::string acroLine = "\"C:\\Program Files\\Acrobat.exe\" \"" + kDir + "/out.XFDF\"";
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
         .messages = {{MessageIcon::error, kMsg149 + "data.txt"}}},
        {.name = "DataFilePathTooLong", .args = {Repeat('d', 300)},
         .messages = {{MessageIcon::error, kMsg150 + Repeat('d', 300)}}},
        {.name = "PdfFormPathTooLong", .args = {"data.txt"},
         .files = {{"data.txt", "\"out " + Repeat('p', 300) + "\"\r\n"}},
         .messages = {{MessageIcon::error, kMsg150 + Repeat('p', 300) + ".PDF"}}},
        {.name = "EmptyPdfFormCountsAsFound", .args = {"data.txt"},
         .files = {{"data.txt", kDataFile}, {"form.PDF", ""}}, .shellOpenResult = 33, .xfdfWritten = true},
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
        {.name = "NoCommandKeySaysSo", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("Adobe Acrobat", std::nullopt),
         .messages = {{MessageIcon::error, kMsg151}}, .xfdfWritten = true, .registryRead = true},
        {.name = "EmptyCommandSaysSo", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("Adobe Acrobat", ""),
         .messages = {{MessageIcon::error, kMsg151}}, .xfdfWritten = true, .registryRead = true},
        {.name = "CommandThatDoesNotStartSaysSo", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("Adobe Acrobat", "acro %1"), .commandStarts = false,
         .messages = {{MessageIcon::error, kMsg153 + "acro " + kDir + "/out.XFDF"}},
         .commandLines = {"acro " + kDir + "/out.XFDF"}, .xfdfWritten = true, .registryRead = true},
        // A save that fails opens nothing, and an old file at the path stays.
        {.name = "FailedSaveOpensNothing", .args = {"data.txt"},
         .files = {{"data.txt", LargeDataFile()}, {"form.PDF", ""}, {"out.XFDF", "old"}}, .registry = acrobat,
         .fileSizeLimit = 4096,
         .messages = {{MessageIcon::warning, "Cannot save the file \"" + kDir + "/out.XFDF\": the disk is full."}},
         .xfdfWritten = true, .shellOpened = false, .xfdfBytes = "old"},
        {.name = "TargetThatIsAFolderOpensNothing", .args = {"data.txt"},
         .files = {{"data.txt", kDataFile}, {"form.PDF", ""}, {"out.XFDF/x", ""}}, .registry = acrobat,
         .messages = {{MessageIcon::warning,
                       "Cannot save the file \"" + kDir + "/out.XFDF\": it is a folder or a device, not a file."}},
         .xfdfWritten = true, .shellOpened = false},
        {.name = "TemplateWithoutPlaceholder", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("Adobe Acrobat", "acrord32.exe /s"), .commandLines = {"acrord32.exe /s"},
         .xfdfWritten = true, .registryRead = true},
        {.name = "PlaceholderTwice", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("Adobe Acrobat", "acro %1 /t %1"),
         .commandLines = {"acro " + kDir + "/out.XFDF /t " + kDir + "/out.XFDF"}, .xfdfWritten = true,
         .registryRead = true},
        {.name = "PlaceholderAlreadyQuoted", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("Adobe Acrobat", "acro \"%1\""), .commandLines = {"acro \"" + kDir + "/out.XFDF\""},
         .xfdfWritten = true, .registryRead = true},
        {.name = "EnvironmentLeftUnexpanded", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("Adobe Acrobat", "%ProgramFiles%\\Acro.exe %1 %TEMP%"),
         .commandLines = {"%ProgramFiles%\\Acro.exe " + kDir + "/out.XFDF %TEMP%"}, .xfdfWritten = true,
         .registryRead = true},
        // Values at and over the 260-byte limits of the registry readers.
        {.name = "DisplayNameAtLimit", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry(Repeat('n', 246) + "Adobe Acrobat", "acro %1"),
         .commandLines = {"acro " + kDir + "/out.XFDF"}, .xfdfWritten = true, .registryRead = true},
        {.name = "DisplayNameOverLimit", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry(Repeat('n', 247) + "Adobe Acrobat", "acro %1"),
         .messages = {{MessageIcon::error, kMsg148}}, .xfdfWritten = true, .registryRead = true},
        {.name = "ClassName240", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("Adobe Acrobat", "acro %1", Repeat('c', 240)),
         .commandLines = {"acro " + kDir + "/out.XFDF"}, .xfdfWritten = true, .registryRead = true},
        {.name = "ClassName241SaysTooLong", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("Adobe Acrobat", "acro %1", Repeat('c', 241)),
         .messages = {{MessageIcon::error, kMsg152}}, .xfdfWritten = true, .registryRead = true},
        {.name = "ClassName259SaysTooLong", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("Adobe Acrobat", "acro %1", Repeat('c', 259)),
         .messages = {{MessageIcon::error, kMsg152}}, .xfdfWritten = true, .registryRead = true},
        {.name = "ClassNameOverLimit", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("Adobe Acrobat", "acro %1", Repeat('c', 260)),
         .messages = {{MessageIcon::error, kMsg148}}, .xfdfWritten = true, .registryRead = true},
        {.name = "CommandAtLimit", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("Adobe Acrobat", Repeat('a', 254) + " \"%1\""),
         .commandLines = {Repeat('a', 254) + " \"" + kDir + "/out.XFDF\""}, .xfdfWritten = true,
         .registryRead = true},
        {.name = "CommandOverLimitSaysTooLong", .args = {"data.txt"}, .files = DataAndForm(),
         .registry = AcrobatRegistry("Adobe Acrobat", Repeat('a', 255) + " \"%1\""),
         .messages = {{MessageIcon::error, kMsg152}}, .xfdfWritten = true, .registryRead = true},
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
    platform.commandStarts = s.commandStarts;
    for (unsigned id : s.missingStrings) platform.strings.erase(id);

    {
        FileSizeLimit limit(s.fileSizeLimit);
        EXPECT_EQ(RunPdfForm(platform), 0);
    }

    ASSERT_EQ(platform.messages.size(), s.messages.size());
    for (std::size_t i = 0; i < s.messages.size(); ++i) {
        EXPECT_EQ(platform.messages[i].text, InFolder(s.messages[i].text));
        EXPECT_EQ(platform.messages[i].icon, s.messages[i].icon);
        EXPECT_TRUE(platform.messages[i].ownedByDialog);
    }
    std::vector<std::string> started;
    for (const os::CommandLaunch& launch : platform.launches) {
        started.push_back(launch.commandLine.Str());
        EXPECT_EQ(launch.commandLine.IsEmpty(), launch.templ.IsEmpty()) << "template and line go together";
    }
    std::vector<std::string> expectedLines;
    for (const std::string& line : s.commandLines) expectedLines.push_back(InFolder(line));
    EXPECT_EQ(started, expectedLines);
    const bool anyXfdf = std::any_of(std::filesystem::directory_iterator("."), {},
                                     [](const auto& entry) { return entry.path().extension() == ".XFDF"; });
    EXPECT_EQ(anyXfdf, s.xfdfWritten);
    if (!s.xfdfBytes.empty()) {
        EXPECT_EQ(testsupport::ReadFile("out.XFDF"), s.xfdfBytes);
    }
    EXPECT_EQ(!platform.CallsStartingWith("RegOpenKey").empty(), s.registryRead);
    EXPECT_EQ(platform.CallsStartingWith("ShellOpen").size(), s.shellOpened.value_or(s.xfdfWritten) ? 1u : 0u);
    // Only the files of the scenario and the XFDF file are left.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_NE(entry.path().filename().string()[0], '.') << "left behind: " << entry.path();
    EXPECT_EQ(platform.openKeys, 0) << "every registry key is closed";
    EXPECT_EQ(platform.waitCursorDepth, 0) << "the wait cursor is ended";
    // The window is always created, shown and destroyed, in this order.
    EXPECT_EQ(platform.CallsStartingWith("CreateDialog 102").size(), 1u);
    EXPECT_EQ(platform.calls.back(), "DestroyWindow");
}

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
        FakePlatform platform;
        platform.arguments = {"data.txt"};
        platform.registry = AcrobatRegistry("Adobe Acrobat", prefix + "%1%1%1%1%1");

        RunPdfForm(platform);

        if (length == 519) {
            ASSERT_EQ(platform.launches.size(), 1u);
            EXPECT_EQ(platform.launches[0].commandLine.Str(), prefix + xfdf + xfdf + xfdf + xfdf + xfdf);
            EXPECT_TRUE(platform.messages.empty());
        } else {
            EXPECT_TRUE(platform.launches.empty());
            ASSERT_EQ(platform.messages.size(), 1u);
            EXPECT_EQ(platform.messages[0].text, kMsg152);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shell, Scenarios, ::testing::ValuesIn(AllScenarios()),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
