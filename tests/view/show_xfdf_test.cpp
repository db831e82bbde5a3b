// pdfform-view's flow on a fake desktop: which task it asks for, in which
// order, with which texts, and the exit status, whatever the system.
#include "tests/view/fake_viewer.h"
#include "tests/view/view_support.h"
#include "view/show_xfdf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using viewer::MessageKind;
using viewer::RegistrationOutcome;
using Tasks = std::vector<std::string>;

// The task the fake records for --version.
const std::string kVersion = std::string("version pdfform-view ") + PDFFORM_VERSION;

// Status 0 is for help, version and registration, and 2 for wrong usage, with "quietly" added when
// --quiet was given. Status 1 is for an argument taken as an XFDF path that then is missing.
// --purge is taken only once and only with --unregister, and --unregister also asks for the cache
// home so that copies can go.
TEST(ViewFlow, CommandLines) {
    // The last member is the path separator. The Windows set takes "/?", "/purge" and "/quiet" and
    // "--all-users" but not "--force"; "/register" there is still read as a path.
    const viewer::CommandLineRules linux{false, false, true, '/'};
    const viewer::CommandLineRules windows{true, true, false, '\\'};
    const struct {
        std::vector<std::string> arguments;
        viewer::CommandLineRules rules;
        int status;
        Tasks tasks;
    } cases[] = {
        {{"--help"}, linux, 0, {"usage asked"}},
        {{"-h", "x.xfdf"}, linux, 0, {"usage asked"}},
        {{"/?"}, windows, 0, {"usage asked"}},
        {{"/?"}, linux, 1, {"xfdf /?", "message error"}},  // a path there: missing
        {{"--version"}, windows, 0, {kVersion}},
        {{}, linux, 2, {"usage wrong arguments"}},
        {{"a.xfdf", "b.xfdf"}, windows, 2, {"usage wrong arguments"}},
        {{"-x"}, linux, 2, {"usage wrong arguments"}},
        {{"--quiet"}, windows, 2, {"usage wrong arguments quietly"}},
        {{"-"}, linux, 1, {"xfdf -", "message error"}},
        {{"--register"}, linux, 0, {"register"}},
        {{"--quiet", "--unregister"}, windows, 0, {"unregister", "cache home"}},
        {{"--unregister", "--purge"}, linux, 0, {"unregister", "cache home"}},
        {{"/purge", "--unregister"}, windows, 0, {"unregister", "cache home"}},
        {{"--purge"}, linux, 2, {"usage wrong registration"}},
        {{"--purge", "--quiet"}, windows, 2, {"usage wrong registration quietly"}},
        {{"--register", "--purge"}, linux, 2, {"usage wrong registration"}},
        {{"--unregister", "--purge", "--purge"}, linux, 2, {"usage wrong registration"}},
        {{"--register", "--force"}, linux, 0, {"register"}},
        {{"--register", "--force"}, windows, 2, {"usage wrong registration"}},
        {{"--unregister", "--force"}, linux, 2, {"usage wrong registration"}},
        {{"--register", "--all-users", "/quiet"}, windows, 0, {"register"}},
        {{"--register", "/quiet"}, linux, 2, {"usage wrong registration"}},
        {{"--register", "--all-users"}, linux, 2, {"usage wrong registration"}},
        {{"--register", "--quiet", "--quiet"}, windows, 2, {"usage wrong registration quietly"}},
        {{"--register", "--unregister"}, linux, 2, {"usage wrong registration"}},
        {{"/register"}, windows, 1, {"xfdf /register", "message error"}},
    };
    for (const auto& c : cases) {
        FakeViewer viewer;
        viewer.arguments = c.arguments;
        viewer.rules = c.rules;
        const std::string line = ::testing::PrintToString(c.arguments);
        EXPECT_EQ(pdfform::RunPdfformView(viewer), c.status) << line;
        EXPECT_EQ(viewer.tasks, c.tasks) << line;
        // Every run, whatever its arguments, checks for a stale registration exactly once.
        EXPECT_EQ(viewer.staleRegistrationChecks, 1) << line;
    }
}

// Each outcome maps to its own status: done 0, keptOther 3, failed 1. The command handed on
// carries the flags parsed, "/all-users" included.
TEST(ViewFlow, RegistrationCommandAndStatus) {
    const struct {
        RegistrationOutcome outcome;
        int status;
    } outcomes[] = {{RegistrationOutcome::done, 0}, {RegistrationOutcome::keptOther, 3},
                    {RegistrationOutcome::failed, 1}};
    for (const auto& o : outcomes) {
        FakeViewer viewer;
        viewer.rules = {true, true, false, '\\'};
        viewer.arguments = {"/all-users", "--register", "--quiet"};
        viewer.registrationOutcome = o.outcome;
        EXPECT_EQ(pdfform::RunPdfformView(viewer), o.status);
        ASSERT_EQ(viewer.registrations.size(), 1u);
        const viewer::RegistrationCommand& command = viewer.registrations[0];
        EXPECT_FALSE(command.unregister);
        EXPECT_TRUE(command.allUsers);
        EXPECT_TRUE(command.quiet);
        EXPECT_FALSE(command.force);
    }
}

// A desktop with an XFDF file naming the test form, and a cache folder.
class ViewFlowShow : public ::testing::Test {
public:
    // The form sits in forms/ and the XFDF in out/, so the default href "../forms/allfields.pdf"
    // reaches it. The cache home gives the folder, the name shown in messages, and a failure text
    // (filled in only in the "no cache folder known" case). Copies land in cache/pdfform.
    void SetUp() override {
        fs::create_directories(dir.path() / "forms");
        fs::create_directories(dir.path() / "out");
        fs::copy_file(viewtest::Fixture("forms/allfields.pdf"), dir / "forms/allfields.pdf");
        viewer.cacheHome = {dir / "cache", "$XDG_CACHE_HOME", {}};
        fs::create_directories(dir.path() / "cache");
    }
    // Writes out/f1.xfdf and makes it the only argument.
    std::string WriteXfdf(const std::vector<std::pair<std::string, std::string>>& fields,
                          const std::string& href = "../forms/allfields.pdf") {
        viewtest::WriteFile(dir / "out/f1.xfdf", viewtest::XfdfOf(fields, href));
        viewer.arguments = {dir / "out/f1.xfdf"};
        return dir / "out/f1.xfdf";
    }
    // The copy is found by its "f1-" start because the hash in its name is not worked out here;
    // empty when none was written.
    std::string CopyPath() const {
        for (const std::string& name : viewtest::TempDir::NamesIn(dir.path() / "cache/pdfform"))
            if (name.starts_with("f1-")) return dir / ("cache/pdfform/" + name);
        return {};
    }

    viewtest::TempDir dir;
    FakeViewer viewer;
};

// Order: read the XFDF, ask for the cache home, show progress with the form's name, then open the
// copy, whose field holds the value.
TEST_F(ViewFlowShow, FillsTheCopyShowingProgressThenOpensIt) {
    const std::string xfdf = WriteXfdf({{"Jmeno", "Jana Nováková"}});
    ASSERT_EQ(pdfform::RunPdfformView(viewer), 0);
    const std::string copy = CopyPath();
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(viewer.tasks, (Tasks{"xfdf " + xfdf, "cache home", "progress Vyplňuji PDF tiskopis… allfields.pdf",
                                   "open " + copy}));
    EXPECT_EQ(viewtest::ReadFields(copy)["Jmeno"].text, "Jana Nováková");
}

// The warning comes only after the viewer was opened, as the fifth task. English lists the
// problems as indented lines after its first words.
TEST_F(ViewFlowShow, ValuesNotFilledInAreListedAfterTheViewerStarted) {
    WriteXfdf({{"Jmeno", "Jana"}, {"Neni", "x"}});
    ASSERT_EQ(pdfform::RunPdfformView(viewer), 0);
    ASSERT_EQ(viewer.tasks.size(), 5u);
    EXPECT_EQ(viewer.tasks[3].rfind("open ", 0), 0u);
    EXPECT_EQ(viewer.tasks[4], "message warning");
    EXPECT_EQ(viewer.messages[0].czech,
              "Některé hodnoty nebyly do PDF sestavy vyplněny!\r\n\r\nPole „Neni“ v PDF sestavě není.");
    EXPECT_EQ(viewer.messages[0].english.rfind("some values were not filled in:\n  ", 0), 0u);
    EXPECT_NE(viewer.messages[0].english.find("Neni"), std::string::npos);
}

// --unregister takes the copies along whatever the registration's outcome;
// a folder it must not use is said (unless quiet) and makes the status 1.
TEST_F(ViewFlowShow, UnregisterRemovesTheUsersCopies) {
    WriteXfdf({{"Jmeno", "Jana"}});
    ASSERT_EQ(pdfform::RunPdfformView(viewer), 0);
    ASSERT_FALSE(CopyPath().empty());
    viewer.arguments = {"--unregister"};
    // The copy is removed and so is the folder it leaves empty.
    EXPECT_EQ(pdfform::RunPdfformView(viewer), 0);
    EXPECT_FALSE(fs::exists(dir.path() / "cache/pdfform"));

    // The cache folder is now a link to a folder holding a file of the copies' naming; it is
    // refused with a warning and status 1.
    fs::create_directories(dir.path() / "elsewhere");
    viewtest::WriteFile(dir / "elsewhere/f1-0123abcd.pdf", "%PDF");
    fs::create_directory_symlink(dir.path() / "elsewhere", dir.path() / "cache/pdfform");
    viewer.messages.clear();
    EXPECT_EQ(pdfform::RunPdfformView(viewer), 1);
    ASSERT_EQ(viewer.messages.size(), 1u);
    EXPECT_EQ(viewer.messages[0].kind, MessageKind::warning);
    EXPECT_EQ(viewer.messages[0].czech,
              "Některé vyplněné PDF sestavy nelze smazat!\r\n\r\n" + dir / "cache/pdfform");
    EXPECT_EQ(viewer.messages[0].english, dir / "cache/pdfform" + ": it is a link, not a folder of its own");
    // Purging quietly still gives status 1 but no message, and the file behind the link stays.
    viewer.arguments = {"--unregister", "--purge", "--quiet"};
    viewer.messages.clear();
    EXPECT_EQ(pdfform::RunPdfformView(viewer), 1);
    EXPECT_TRUE(viewer.messages.empty());
    EXPECT_TRUE(fs::exists(dir / "elsewhere/f1-0123abcd.pdf"));
}

// Each case expects status 1 and a single error message as the last task. Only the start of the
// Czech text is compared, since a copy's name ends in a hash.
TEST_F(ViewFlowShow, FailuresEndInOneMessageAndStatusOne) {
    const std::string missing = dir / "out/chybí.xfdf";
    const struct {
        const char* what;
        std::function<void(ViewFlowShow&)> arrange;
        std::string czech;  // its start
    } cases[] = {
        {"missing XFDF file", [&](ViewFlowShow& t) { t.viewer.arguments = {missing}; },
         "Soubor předaný jako parametr, nebyl nalezen!\r\n\r\n" + missing},
        {"path too long", [&](ViewFlowShow& t) { t.viewer.arguments = {missing}; t.viewer.tooLong = true; },
         "Cesta k souboru je příliš dlouhá!\r\n\r\n" + missing},
        {"no cache folder known",
         [](ViewFlowShow& t) { t.WriteXfdf({{"Jmeno", "J"}}); t.viewer.cacheHome = {{}, "%LOCALAPPDATA%", "unknown"}; },
         "Vyplněnou PDF sestavu nelze uložit!\r\n\r\n%LOCALAPPDATA%"},
        {"no PDF viewer",
         [](ViewFlowShow& t) { t.WriteXfdf({{"Jmeno", "J"}}); t.viewer.openResult = {viewer::OpenResult::Outcome::noViewer, {}}; },
         "Prohlížeč PDF nebyl nalezen!\r\n\r\n" + dir / "cache/pdfform/f1-"},
        {"viewer failed",
         [](ViewFlowShow& t) { t.WriteXfdf({{"Jmeno", "J"}}); t.viewer.openResult = {viewer::OpenResult::Outcome::failed, "gone"}; },
         "Prohlížeč PDF nelze spustit!\r\n\r\n" + dir / "cache/pdfform/f1-"},
        {"no form named", [](ViewFlowShow& t) { t.WriteXfdf({{"Jmeno", "J"}}, ""); },
         "Soubor XFDF neuvádí PDF sestavu!\r\n\r\n" + dir / "out/f1.xfdf"},
    };
    // Kept before the loop because each case starts from a fresh FakeViewer and puts the fixture's
    // cache home back.
    const viewer::CacheHome cacheHome = viewer.cacheHome;
    for (const auto& c : cases) {
        viewer = FakeViewer();
        viewer.cacheHome = cacheHome;
        c.arrange(*this);
        EXPECT_EQ(pdfform::RunPdfformView(viewer), 1) << c.what;
        ASSERT_EQ(viewer.messages.size(), 1u) << c.what;
        EXPECT_EQ(viewer.messages[0].kind, MessageKind::error) << c.what;
        // rfind at position 0 returning 0 means the message starts with the expected text.
        EXPECT_EQ(viewer.messages[0].czech.rfind(c.czech, 0), 0u) << c.what << ": " << viewer.messages[0].czech;
        EXPECT_EQ(viewer.tasks.back(), "message error") << c.what;
    }
}

}  // namespace
