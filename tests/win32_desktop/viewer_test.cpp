// pdfform-view.exe's back end on the recording fake of the Win32 calls:
// the cache folder, the shell's open, and the flow's statuses and boxes as
// the Windows program shows them.
#include "platform/win32/win32_viewer.h"
#include "tests/win32_desktop/fake_system_calls.h"
#include "view/show_xfdf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using viewer::OpenResult;
using win32::BoxIcon;

// Boxes are compared by their start only, so this prefix stands for the whole usage text.
const char kUsageStart[] = "pdfform-view zobrazí PDF sestavu vyplněnou hodnotami ze souboru XFDF.\r\n\r\n";
const std::string kProgram = "C:\\Program Files\\pdfform\\pdfform-view.exe";

// LOCALAPPDATA is asked first. The known folder is asked only when the variable is unset or empty.
// The name is "%LOCALAPPDATA%" in every case, and whyUnknown is set only when no path is found.
TEST(Win32Viewer, CacheFolderIsLocalAppDataOrTheShellsKnownFolder) {
    const struct {
        const char* what;
        std::optional<std::string> variable;
        std::optional<std::string> known;
        std::string path;
        std::vector<std::string> asked;
    } cases[] = {
        {"the variable", "D:\\Profily\\jana\\Local", "C:\\Users\\jana\\AppData\\Local", "D:\\Profily\\jana\\Local",
         {"GetEnvironmentVariable LOCALAPPDATA"}},
        {"not set", std::nullopt, "C:\\Users\\jana\\AppData\\Local", "C:\\Users\\jana\\AppData\\Local",
         {"GetEnvironmentVariable LOCALAPPDATA", "SHGetKnownFolderPath LocalAppData"}},
        {"set empty", "", "C:\\Users\\jana\\AppData\\Local", "C:\\Users\\jana\\AppData\\Local",
         {"GetEnvironmentVariable LOCALAPPDATA", "SHGetKnownFolderPath LocalAppData"}},
        {"neither", std::nullopt, std::nullopt, "",
         {"GetEnvironmentVariable LOCALAPPDATA", "SHGetKnownFolderPath LocalAppData"}},
    };
    for (const auto& c : cases) {
        FakeSystemCalls calls;
        // The variable is set only when the case gives a value. This way nullopt leaves it unset,
        // while "" sets it empty.
        if (c.variable) calls.environment["LOCALAPPDATA"] = *c.variable;
        calls.localAppData = c.known;
        win32::Win32Viewer viewer(calls);
        const viewer::CacheHome home = viewer.FindCacheHome();
        EXPECT_EQ(home.path, c.path) << c.what;
        EXPECT_EQ(home.name, "%LOCALAPPDATA%") << c.what;
        EXPECT_EQ(home.whyUnknown.empty(), !c.path.empty()) << c.what;
        // Comparing the whole call list also proves the known folder is not asked when the
        // variable has a value.
        EXPECT_EQ(calls.calls, c.asked) << c.what;
    }
}

// kNoAssociation maps to noViewer with the system's text. Any other error maps to failed with
// "system error N".
TEST(Win32Viewer, OpensTheCopyWithTheShellAndNamesWhatFailed) {
    const struct {
        bool starts;
        unsigned long error;
        OpenResult::Outcome outcome;
        std::string detail;
    } cases[] = {
        {true, 0, OpenResult::Outcome::started, ""},
        {false, win32::kNoAssociation, OpenResult::Outcome::noViewer,
         "No application is associated with the specified file."},
        {false, 2, OpenResult::Outcome::failed, "system error 2"},
    };
    for (const auto& c : cases) {
        FakeSystemCalls calls;
        calls.shellExecuteExStarts = c.starts;
        calls.shellExecuteExError = c.error;
        win32::Win32Viewer viewer(calls);
        const OpenResult result = viewer.OpenPdf("C:\\Users\\jana\\AppData\\Local\\pdfform\\f1-0a1b2c3d.pdf");
        EXPECT_EQ(result.outcome, c.outcome) << c.error;
        EXPECT_EQ(result.detail, c.detail) << c.error;
        EXPECT_EQ(calls.calls,
                  std::vector<std::string>{"ShellExecuteEx open C:\\Users\\jana\\AppData\\Local\\pdfform\\f1-0a1b2c3d.pdf 1"});
        // OpenPdf shows no box itself; reporting the outcome is left to its caller.
        EXPECT_TRUE(calls.messages.empty());
    }
}

struct ViewRun {
    int status;
    std::vector<FakeSystemCalls::Message> boxes;
};

// The fake is taken by value, so each run gets its own copy and the caller's fake is left as it
// was. The arguments replace any already set.
ViewRun RunView(const std::vector<CString>& arguments, FakeSystemCalls calls = {}) {
    calls.arguments = arguments;
    win32::Win32Viewer viewer(calls);
    const int status = pdfform::RunPdfformView(viewer);
    return {status, calls.messages};
}

// Status 0 is for success, 2 for bad usage, and 1 for a missing or overlong file. Each --quiet or
// /quiet case gives the same status as its counterpart, just with no box.
TEST(Win32Viewer, CommandLineStatusesAndBoxes) {
    const std::string version = std::string("pdfform-view ") + PDFFORM_VERSION;
    const struct {
        std::vector<CString> arguments;
        int status;
        std::vector<std::pair<BoxIcon, std::string>> boxes;  // the start of each box's text
    } cases[] = {
        {{"/?"}, 0, {{BoxIcon::information, kUsageStart}}},
        {{"--version"}, 0, {{BoxIcon::information, version}}},
        {{"--bogus"}, 2, {{BoxIcon::error, kUsageStart}}},
        {{"--bogus", "/quiet"}, 2, {}},
        {{"a.xfdf", "b.xfdf"}, 2, {{BoxIcon::error, kUsageStart}}},
        {{"--register", "--force"}, 2, {{BoxIcon::error, kUsageStart}}},
        {{"--register", "--force", "--quiet"}, 2, {}},
        {{"--register"}, 0, {{BoxIcon::information, "Soubory XFDF nyní otevírá pdfform-view.\r\n\r\n" + kProgram}}},
        {{"--register", "--quiet"}, 0, {}},
        {{"--unregister", "--all-users"},
         0,
         {{BoxIcon::information,
           "Registrace pdfform-view pro soubory XFDF je odstraněna pro všechny uživatele.\r\n\r\n" + kProgram}}},
        {{"chybí.xfdf"},
         1,
         {{BoxIcon::error, "Soubor předaný jako parametr, nebyl nalezen!\r\n\r\nC:\\Users\\jana\\chybí.xfdf"}}},
        {{CString("C:\\" + std::string(256, 'x') + ".xfdf")}, 1,
         {{BoxIcon::error, "Cesta k souboru je příliš dlouhá!\r\n\r\nC:\\" + std::string(256, 'x') + ".xfdf"}}},
    };
    for (const auto& c : cases) {
        const ViewRun run = RunView(c.arguments);
        // Failures are labelled by their first argument, or by an empty string when there are no
        // arguments.
        const std::string line = c.arguments.empty() ? "" : c.arguments[0].Str();
        EXPECT_EQ(run.status, c.status) << line;
        ASSERT_EQ(run.boxes.size(), c.boxes.size()) << line;
        for (std::size_t i = 0; i < c.boxes.size(); ++i) {
            EXPECT_EQ(run.boxes[i].icon, c.boxes[i].first) << line;
            // rfind with position 0 finds a match only at the start, so a result of 0 means the
            // box's text begins with the expected prefix.
            EXPECT_EQ(run.boxes[i].text.rfind(c.boxes[i].second, 0), 0u) << line << ": " << run.boxes[i].text;
        }
    }
}

// The longest path that is taken: 259 UTF-16 units, a letter beyond the
// Basic Multilingual Plane counting as two.
TEST(Win32Viewer, PathLengthInUtf16Units) {
    FakeSystemCalls calls;
    win32::Win32Viewer viewer(calls);
    // "C:\" is 3 units and the 250 x's bring it to 253.
    const std::string stem = "C:\\" + std::string(250, 'x');  // 253 units
    // č is one UTF-16 unit, so 253 + 1 + 5 = 259.
    EXPECT_FALSE(viewer.XfdfPathOf(stem + "č.xfdf").tooLong);              // 259
    // Two č's give 253 + 2 + 5 = 260, one past the limit.
    EXPECT_TRUE(viewer.XfdfPathOf(stem + "čč.xfdf").tooLong);              // 260
    // This four-byte UTF-8 character lies beyond the Basic Multilingual Plane and takes two UTF-16
    // units, so again 260.
    EXPECT_TRUE(viewer.XfdfPathOf(stem + "\xF0\x9F\x93\x84.xfdf").tooLong);  // 260
}

TEST(Win32Viewer, RegistrationThatIsRefusedOrKeepsAnotherProgram) {
    FakeSystemCalls kept;
    // The keys are written directly in lower case, the form the fake looks them up in.
    kept.keys["hklm\\software\\classes\\.xfdf"][""] = "AcroExch.XFDF";
    kept.keys["hklm\\software\\classes\\acroexch.xfdf"][""] = "Adobe Acrobat XFDF File";
    const ViewRun keptRun = RunView({"--register"}, kept);
    // When another program is kept, the status is 3 and the box carries the exclamation icon, not
    // the error icon.
    EXPECT_EQ(keptRun.status, 3);
    ASSERT_EQ(keptRun.boxes.size(), 1u);
    EXPECT_EQ(keptRun.boxes[0].icon, BoxIcon::exclamation);
    EXPECT_EQ(keptRun.boxes[0].text.rfind("Soubory XFDF již otevírá jiný program, registrace se nemění!\r\n\r\n", 0), 0u);

    FakeSystemCalls denied;
    denied.deniedRoots.insert("HKLM");
    const ViewRun deniedRun = RunView({"--register", "/all-users"}, denied);
    // A refused registration for all users gives status 1.
    EXPECT_EQ(deniedRun.status, 1);
    ASSERT_EQ(deniedRun.boxes.size(), 1u);
    EXPECT_EQ(deniedRun.boxes[0].text.rfind("Registraci pro všechny uživatele může změnit jen správce počítače!\r\n\r\n", 0), 0u);
    // --quiet removes the box even when the registration is refused.
    EXPECT_EQ(RunView({"--register", "/all-users", "--quiet"}, denied).boxes.size(), 0u);
}

}  // namespace
