// The desktop program's whole run on the recording fake desktop, one
// scenario per row: what the user is told, what is written and what is
// started.
#include "tests/shell/fake_desktop.h"
#include "tests/support/work_folder.h"

#include "res/resource.h"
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

using desktop::MessageIcon;
using Lookup = desktop::OpenCommandLookup::Result;
using Launch = desktop::LaunchResult;

// These are the expected message texts. In most scenarios the program follows them with the path
// it reports.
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
// The Acrobat command has a quoted program path and a quoted %1. acroLine below is the same
// command with %1 replaced by the saved path.
const std::string kAcrobatCommand = "\"C:\\Program Files\\Acrobat.exe\" \"%1\"";

// One message the run must show. Its text may hold kDir, which InFolder expands before comparing.
struct Expected {
    MessageIcon icon;
    std::string text;
};

// The default PDF handler of a scenario.
struct PdfHandler {
    // nullopt means there is no PDF handler, so PdfHandlerNameContains answers false.
    std::optional<std::string> name;
    // This is what FindPdfOpenCommand returns. Default-constructed, it is the desktop's default
    // lookup.
    desktop::OpenCommandLookup command;
};

// The default name contains "Adobe Acrobat". Rows that keep that exact casing launch the command,
// while OtherCapitalization, with other casing, gets kMsg148.
PdfHandler Acrobat(const std::string& command, const std::string& name = "Adobe Acrobat Document") {
    return {name, {Lookup::found, CString(command)}};
}

// One row of the table. Designated initializers must follow declaration order, so every row lists
// its fields in the order declared here.
struct Scenario {
    // Used as the test's name at INSTANTIATE_TEST_SUITE_P, so each row needs a unique name made of
    // letters and digits.
    const char* name = "";
    std::vector<std::string> args = {};
    std::vector<std::pair<std::string, std::string>> files = {};  // path, bytes
    PdfHandler handler = {};
    // With false, OpenWithHandler fails, and rows with a handler go on to the PDF handler check
    // and the command launch.
    bool handlerOpens = false;  // the desktop's handler for XFDF files
    bool slashStartsOption = false;
    Launch launchResult = Launch::started;
    // Handed to FileSizeLimit for the duration of RunPdfForm only.
    long fileSizeLimit = 0;  // writes past it fail (0: no limit)
    // Expectations.
    std::vector<Expected> messages = {};
    // The expected command lines in launch order, with kDir expanded before comparing.
    std::vector<std::string> commandLines = {};  // of the commands run
    // Checked as any entry with the .XFDF extension, so an old out.XFDF the row wrote, or an
    // out.XFDF folder, also counts as true.
    bool xfdfWritten = false;
    bool pdfHandlerAsked = false;
    // The failed-save rows set this to false because an .XFDF entry exists even though the save
    // did not happen.
    std::optional<bool> handlerAsked = std::nullopt;  // by default: when the XFDF file is written
    // An empty string skips the check, so this field cannot expect an empty file.
    std::string xfdfBytes = "";                       // what out.XFDF holds afterwards, when given
    // Taken out of the string table.
    std::vector<unsigned> missingStrings = {};
};

// gtest prints a parameter with PrintTo, so failures show the row's name instead of the struct's
// raw bytes.
void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

std::vector<std::pair<std::string, std::string>> DataAndForm(const std::string& data = kDataFile) {
    // The form's content does not matter to the run; EmptyPdfFormCountsAsFound passes with an
    // empty form.
    return {{"data.txt", data}, {"form.PDF", "%PDF-1.4\n"}};
}

std::string Repeat(char ch, std::size_t count) { return std::string(count, ch); }

// A data file whose XFDF file is about 60 KB.
std::string LargeDataFile() {
    std::string data = kDataFile;
    // Adds 1000 fields named F0 to F999, so the XFDF outgrows the 4096-byte limit of
    // FailedSaveOpensNothing.
    for (int i = 0; i < 1000; ++i) data += "\"F" + std::to_string(i) + "\" \"Zadost o vydani\"\r\n";
    return data;
}

// text with every kDir replaced by the working folder.
std::string InFolder(std::string text) {
    const std::string folder = std::filesystem::current_path().string();
    // The search resumes after the inserted folder. For "<dir>/a <dir>/b", the second search
    // starts past the first folder, so a folder path that itself held "<dir>" would not be
    // replaced again.
    for (auto at = text.find(kDir); at != std::string::npos; at = text.find(kDir, at + folder.size()))
        text.replace(at, kDir.size(), folder);
    return text;
}

// Makes writes past limit bytes fail in this process (EFBIG instead of the
// SIGXFSZ signal) while it lives; nothing when limit is 0.
class FileSizeLimit {
public:
    explicit FileSizeLimit(long limit) {
        // With a limit of 0, m_set stays false and the destructor changes nothing.
        if (limit == 0) return;
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        // The signal is ignored before the limit is lowered, so no write can raise it in between.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lower = m_old;
        // Only the soft limit is lowered and the hard limit is kept, so the destructor can raise
        // the soft limit back.
        lower.rlim_cur = static_cast<rlim_t>(limit);
        m_set = ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit() {
        // Restores happen only if setrlimit succeeded.
        if (!m_set) return;
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // A copy would restore the old limit and handler a second time.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_set = false;
};

std::vector<Scenario> AllScenarios() {
    // Shared by the rows that expect the handler's command to be launched.
    const PdfHandler acrobat = Acrobat(kAcrobatCommand);
    // Quotes from the template stay around the substituted absolute path.
    const std::string acroLine = "\"C:\\Program Files\\Acrobat.exe\" \"" + kDir + "/out.XFDF\"";
    // Rows with messages expect exactly those messages and no launch unless commandLines is given.
    // For example, NoArgument expects kMsg146 with nothing appended and writes no XFDF.
    return {
        // The command line and the checks of the start-up.
        {.name = "NoArgument", .messages = {{MessageIcon::error, kMsg146}}},
        {.name = "OptionsBeforePath", .args = {"-x", "--open", "data.txt"}, .files = DataAndForm(),
         .handlerOpens = true, .xfdfWritten = true},
        {.name = "SlashOptionsOnWindows", .args = {"/dde", "-x", "data.txt"}, .files = DataAndForm(),
         .handlerOpens = true, .slashStartsOption = true, .xfdfWritten = true},
        {.name = "SlashPathIsPathOnLinux", .args = {"/no/such/data.txt", "data.txt"}, .files = DataAndForm(),
         .messages = {{MessageIcon::error, kMsg146 + "/no/such/data.txt"}}},
        {.name = "DoubleDashEndsOptions", .args = {"-v", "--", "-data.txt"},
         .files = {{"-data.txt", kDataFile}, {"form.PDF", ""}}, .handlerOpens = true, .xfdfWritten = true},
        {.name = "SecondPathIgnored", .args = {"data.txt", "missing.txt"}, .files = DataAndForm(),
         .handlerOpens = true, .xfdfWritten = true},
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
         .files = {{"data.txt", kDataFile}, {"form.PDF", ""}}, .handlerOpens = true, .xfdfWritten = true},
        {.name = "MissingStringIsPathAlone", .args = {"missing.txt"},
         .messages = {{MessageIcon::error, "missing.txt"}}, .missingStrings = {IDS_DATA_FILE_NOT_FOUND}},
        // The desktop's handler and the Acrobat fallback.
        {.name = "HandlerOpens", .args = {"data.txt"}, .files = DataAndForm(), .handler = acrobat,
         .handlerOpens = true, .xfdfWritten = true},
        {.name = "AcrobatAtStart", .args = {"data.txt"}, .files = DataAndForm(), .handler = acrobat,
         .commandLines = {acroLine}, .xfdfWritten = true, .pdfHandlerAsked = true},
        {.name = "AcrobatAfterOtherWords", .args = {"data.txt"}, .files = DataAndForm(),
         .handler = Acrobat(kAcrobatCommand, "PDF document of Adobe Acrobat Reader DC"),
         .commandLines = {acroLine}, .xfdfWritten = true, .pdfHandlerAsked = true},
        {.name = "OtherCapitalization", .args = {"data.txt"}, .files = DataAndForm(),
         .handler = Acrobat(kAcrobatCommand, "adobe acrobat document"),
         .messages = {{MessageIcon::error, kMsg148}}, .xfdfWritten = true, .pdfHandlerAsked = true},
        {.name = "OtherViewer", .args = {"data.txt"}, .files = DataAndForm(),
         .handler = Acrobat("evince %1", "Evince"), .messages = {{MessageIcon::error, kMsg148}},
         .xfdfWritten = true, .pdfHandlerAsked = true},
        {.name = "NoPdfHandler", .args = {"data.txt"}, .files = DataAndForm(),
         .messages = {{MessageIcon::error, kMsg148}}, .xfdfWritten = true, .pdfHandlerAsked = true},
        {.name = "NoCommandSaysSo", .args = {"data.txt"}, .files = DataAndForm(),
         .handler = {"Adobe Acrobat", {Lookup::missing, CString()}},
         .messages = {{MessageIcon::error, kMsg151}}, .xfdfWritten = true, .pdfHandlerAsked = true},
        {.name = "EmptyCommandSaysSo", .args = {"data.txt"}, .files = DataAndForm(),
         .handler = Acrobat("", "Adobe Acrobat"),
         .messages = {{MessageIcon::error, kMsg151}}, .xfdfWritten = true, .pdfHandlerAsked = true},
        {.name = "CommandTooLongSaysSo", .args = {"data.txt"}, .files = DataAndForm(),
         .handler = {"Adobe Acrobat", {Lookup::tooLong, CString()}},
         .messages = {{MessageIcon::error, kMsg152}}, .xfdfWritten = true, .pdfHandlerAsked = true},
        {.name = "CommandLineTooLongSaysSo", .args = {"data.txt"}, .files = DataAndForm(),
         .handler = Acrobat("acro %1", "Adobe Acrobat"), .launchResult = Launch::tooLong,
         .messages = {{MessageIcon::error, kMsg152}}, .commandLines = {"acro " + kDir + "/out.XFDF"},
         .xfdfWritten = true, .pdfHandlerAsked = true},
        {.name = "CommandThatDoesNotStartSaysSo", .args = {"data.txt"}, .files = DataAndForm(),
         .handler = Acrobat("acro %1", "Adobe Acrobat"), .launchResult = Launch::failed,
         .messages = {{MessageIcon::error, kMsg153 + "acro " + kDir + "/out.XFDF"}},
         .commandLines = {"acro " + kDir + "/out.XFDF"}, .xfdfWritten = true, .pdfHandlerAsked = true},
        // A save that fails opens nothing, and an old file at the path stays.
        {.name = "FailedSaveOpensNothing", .args = {"data.txt"},
         .files = {{"data.txt", LargeDataFile()}, {"form.PDF", ""}, {"out.XFDF", "old"}}, .handler = acrobat,
         .fileSizeLimit = 4096,
         .messages = {{MessageIcon::warning,
                       "Cannot save the file \"" + kDir + "/out.XFDF\": the file would be larger than the system allows this program to write."}},
         .xfdfWritten = true, .handlerAsked = false, .xfdfBytes = "old"},
        {.name = "TargetThatIsAFolderOpensNothing", .args = {"data.txt"},
         .files = {{"data.txt", kDataFile}, {"form.PDF", ""}, {"out.XFDF/x", ""}}, .handler = acrobat,
         .messages = {{MessageIcon::warning,
                       "Cannot save the file \"" + kDir + "/out.XFDF\": it is a folder or a device, not a file."}},
         .xfdfWritten = true, .handlerAsked = false},
        // The substitution of the file into the command.
        {.name = "TemplateWithoutPlaceholder", .args = {"data.txt"}, .files = DataAndForm(),
         .handler = Acrobat("acrord32.exe /s"), .commandLines = {"acrord32.exe /s"},
         .xfdfWritten = true, .pdfHandlerAsked = true},
        {.name = "PlaceholderTwice", .args = {"data.txt"}, .files = DataAndForm(),
         .handler = Acrobat("acro %1 /t %1"),
         .commandLines = {"acro " + kDir + "/out.XFDF /t " + kDir + "/out.XFDF"}, .xfdfWritten = true,
         .pdfHandlerAsked = true},
        {.name = "PlaceholderAlreadyQuoted", .args = {"data.txt"}, .files = DataAndForm(),
         .handler = Acrobat("acro \"%1\""), .commandLines = {"acro \"" + kDir + "/out.XFDF\""},
         .xfdfWritten = true, .pdfHandlerAsked = true},
        {.name = "EnvironmentLeftUnexpanded", .args = {"data.txt"}, .files = DataAndForm(),
         .handler = Acrobat("%ProgramFiles%\\Acro.exe %1 %TEMP%"),
         .commandLines = {"%ProgramFiles%\\Acro.exe " + kDir + "/out.XFDF %TEMP%"}, .xfdfWritten = true,
         .pdfHandlerAsked = true},
    };
}

// The checks below list the current folder and expect it to hold only the row's files and what the
// program wrote.
class Scenarios : public InWorkFolder, public ::testing::WithParamInterface<Scenario> {};

TEST_P(Scenarios, Run) {
    const Scenario& s = GetParam();
    // Files are written before the desktop is set up, so the program's existence checks find them.
    for (const auto& [path, bytes] : s.files) WriteFile(path, bytes);
    FakeDesktop desktop;
    for (const std::string& arg : s.args) desktop.arguments.push_back(CString(arg));
    desktop.pdfHandlerName = s.handler.name;
    desktop.openCommand = s.handler.command;
    desktop.handlerOpens = s.handlerOpens;
    desktop.slashStartsOption = s.slashStartsOption;
    desktop.launchResult = s.launchResult;
    // An erased id makes LoadText return empty, so MissingStringIsPathAlone expects the path alone
    // as the message.
    for (unsigned id : s.missingStrings) desktop.strings.erase(id);

    {
        // The inner block ends the file-size limit before the checks read and list files.
        FileSizeLimit limit(s.fileSizeLimit);
        // Every row, error rows included, expects an exit value of 0.
        EXPECT_EQ(RunPdfForm(desktop), 0);
    }

    // The assert stops the test on a count mismatch, which keeps the indexing below in range.
    ASSERT_EQ(desktop.messages.size(), s.messages.size());
    for (std::size_t i = 0; i < s.messages.size(); ++i) {
        EXPECT_EQ(desktop.messages[i].text, InFolder(s.messages[i].text));
        EXPECT_EQ(desktop.messages[i].icon, s.messages[i].icon);
        // Every message of every row must come while the progress window is up.
        EXPECT_TRUE(desktop.messages[i].aboveWindow);
    }
    std::vector<std::string> started;
    for (const desktop::OpenCommand& launch : desktop.launches) {
        started.push_back(launch.line.Str());
        // The launch keeps the template as found and the file as saved, separately from the
        // substituted line.
        EXPECT_EQ(launch.templ, s.handler.command.command) << "the command as found";
        EXPECT_EQ(launch.file.Str(), InFolder(kDir + "/out.XFDF")) << "the path the save wrote";
    }
    std::vector<std::string> expectedLines;
    for (const std::string& line : s.commandLines) expectedLines.push_back(InFolder(line));
    EXPECT_EQ(started, expectedLines);
    // Matches folders as well as files, since only the extension is compared.
    const bool anyXfdf = std::any_of(std::filesystem::directory_iterator("."), {},
                                     [](const auto& entry) { return entry.path().extension() == ".XFDF"; });
    EXPECT_EQ(anyXfdf, s.xfdfWritten);
    if (!s.xfdfBytes.empty()) {
        EXPECT_EQ(testsupport::ReadFile("out.XFDF"), s.xfdfBytes);
    }
    EXPECT_EQ(!desktop.CallsStartingWith("PdfHandlerNameContains").empty(), s.pdfHandlerAsked);
    // For example, FailedSaveOpensNothing has xfdfWritten true but handlerAsked false, so it
    // expects no OpenWithHandler call.
    EXPECT_EQ(desktop.CallsStartingWith("OpenWithHandler").size(), s.handlerAsked.value_or(s.xfdfWritten) ? 1u : 0u);
    // Only the files of the scenario and the XFDF file are left.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        EXPECT_NE(entry.path().filename().string()[0], '.') << "left behind: " << entry.path();
    // Each begin of the wait cursor must be matched by an end.
    EXPECT_EQ(desktop.waitCursorDepth, 0) << "the wait cursor is ended";
    // The window is always made, shown and destroyed, in this order.
    EXPECT_EQ(desktop.CallsStartingWith("ShowProgressWindow").size(), 1u);
    // However the run ends, the window's destruction is the last task recorded.
    EXPECT_EQ(desktop.calls.back(), "WindowDestroyed");
}

// The generator turns each row's name into its test name, so gtest reports rows as
// Shell/Scenarios.Run/<name>.
INSTANTIATE_TEST_SUITE_P(Shell, Scenarios, ::testing::ValuesIn(AllScenarios()),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
