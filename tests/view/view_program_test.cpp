// pdfform-view as the desktop runs it, without a display: private XDG
// folders, a recorder registered as the PDF viewer.

#include "tests/view/view_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>
#include <utime.h>

namespace {

namespace fs = std::filesystem;
using viewtest::Quoted;

// Multibyte UTF-8 letters, a degree sign and guillemets must reach the filled field byte for byte.
const std::string kName = "Řehoř Čížek ůě 20 °C «ano»";

// A desktop of its own: XDG folders in a temporary folder, and a recorder
// that writes the arguments it is started with into recorded.txt.
class PrivateDesktop {
public:
    // With withViewer false, the recorder script still exists, but no desktop entry or default PDF
    // application names it.
    explicit PrivateDesktop(bool withViewer = true) {
        // Every XDG folder the program is pointed at exists beforehand. "in" and "forms" hold the
        // tests' own inputs.
        for (const char* folder : {"data/applications", "config", "system-config", "cache", "in", "forms"})
            fs::create_directories(dir_ / folder);
        // printf '%s\n' "$@" appends each argument on its own line, so a launch with one file
        // records that path plus one newline.
        viewtest::WriteFile(dir_ / "recorder.sh",
                            "#!/bin/sh\nprintf '%s\\n' \"$@\" >> " + Quoted(dir_ / "recorded.txt") + "\n");
        // Without the execute bit, the desktop entry could not start the script.
        fs::permissions(dir_ / "recorder.sh", fs::perms::owner_all);
        if (!withViewer) return;
        // The %f in Exec hands the viewer a single local file path.
        viewtest::WriteFile(dir_ / "data/applications/recorder.desktop",
                            "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + dir_ / "recorder.sh" +
                                " %f\nMimeType=application/pdf;\n");
        // This makes the recorder the user's default for application/pdf, which is what the
        // program's viewer lookup finds.
        viewtest::WriteFile(dir_ / "config/mimeapps.list",
                            "[Default Applications]\napplication/pdf=recorder.desktop\n");
    }

    // Joins the name under the temporary folder, so desktop / "in/a.xfdf" reads like a path.
    std::string operator/(const std::string& name) const { return dir_ / name; }

    // Runs pdfform-view with these arguments (after environment, settings
    // of its own such as "XDG_CURRENT_DESKTOP=XFCE "); returns the exit status.
    int Run(const std::string& arguments, std::string* output, const std::string& environment = "") const {
        // The built program's folder comes first in PATH, so programs beside it are found before
        // system ones.
        const std::string folder = std::filesystem::path(PDFFORM_VIEW_EXE).parent_path();
        // Unsetting the display and session bus variables keeps the program away from any real
        // desktop. XDG_DATA_DIRS names a folder that is never created, so no system-wide
        // applications are seen.
        const std::string env = "env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS HOME=" +
                                Quoted(dir_.path()) + " XDG_DATA_HOME=" + Quoted(dir_ / "data") +
                                " XDG_CONFIG_HOME=" + Quoted(dir_ / "config") + " XDG_CACHE_HOME=" +
                                Quoted(dir_ / "cache") + " XDG_DATA_DIRS=" + Quoted(dir_ / "none") +
                                " XDG_CONFIG_DIRS=" + Quoted(dir_ / "system-config") + " PATH=" +
                                Quoted(folder + ":/usr/bin:/bin") + " " + environment;
        // The caller's environment string must end with a space to part it from the executable.
        // The output holds standard output and standard error together.
        return viewtest::Run(env + Quoted(PDFFORM_VIEW_EXE) + " " + arguments, output);
    }

    // The path of the filled copy of the XFDF file named stem.xfdf: the one
    // file "stem-XXXXXXXX.pdf" (eight hexadecimal digits) in the cache.
    std::string CopyOf(const std::string& stem) const {
        // regex_match must match the whole file name, so "f123-0123abcd.pdf" matches but
        // "xf123-0123abcd.pdf" does not.
        const std::regex name(stem + "-[0-9a-f]{8}\\.pdf");
        std::string found;
        // Through the error_code, a missing cache/pdfform folder yields no entries instead of
        // throwing, and "" is returned.
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(dir_ / "cache/pdfform", error)) {
            if (!std::regex_match(entry.path().filename().string(), name)) continue;
            // A second match fails the test, and the last match found is returned.
            EXPECT_EQ(found, "") << "two copies";
            found = entry.path().string();
        }
        return found;
    }

    // What the recorder was started with, waiting for it (up to a minute,
    // for a loaded machine).
    std::string Recorded() const {
        // 600 waits of 100 ms make the minute. The loop polls because the recorder runs as a
        // separate process.
        for (int i = 0; i < 600 && !fs::exists(dir_ / "recorded.txt"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return viewtest::ReadFile(dir_ / "recorded.txt");
    }

private:
    // Every file the tests write lives under this temporary folder.
    viewtest::TempDir dir_;
};

// The upper-case ".XFDF" extension and the relative href are both exercised; the href resolves
// against in/, giving forms/allfields.pdf.
TEST(ViewProgram, OpensTheFilledCopyInTheDesktopsPdfViewer) {
    PrivateDesktop desktop;
    fs::copy_file(viewtest::Fixture("forms/allfields.pdf"), desktop / "forms/allfields.pdf");
    viewtest::WriteFile(desktop / "in/f123.XFDF",
                        viewtest::XfdfOf({{"Jmeno", kName}, {"Pohlavi", "Z"}}, "../forms/allfields.pdf"));
    // An old copy of the program's own, and a file of the user's as old.
    fs::create_directories(desktop / "cache/pdfform");
    // old.pdf is listed in .pdfform-copies and users.pdf is not. Both are then dated three days
    // back, so age alone does not decide which one goes.
    viewtest::WriteFile(desktop / "cache/pdfform/old.pdf", "%PDF");
    viewtest::WriteFile(desktop / "cache/pdfform/users.pdf", "%PDF");
    viewtest::WriteFile(desktop / "cache/pdfform/.pdfform-copies", "old.pdf\n");
    // 3 * 24 * 3600 = 259200 seconds, applied to both the access time and the modification time.
    const struct utimbuf longAgo = {time(nullptr) - 3 * 24 * 3600, time(nullptr) - 3 * 24 * 3600};
    ::utime((desktop / "cache/pdfform/old.pdf").c_str(), &longAgo);
    ::utime((desktop / "cache/pdfform/users.pdf").c_str(), &longAgo);

    std::string output;
    ASSERT_EQ(desktop.Run(Quoted(desktop / "in/f123.XFDF"), &output), 0) << output;
    EXPECT_EQ(output, "");
    const std::string copy = desktop.CopyOf("f123");
    // The recorder got exactly one argument: the path of the filled copy.
    EXPECT_EQ(desktop.Recorded(), copy + "\n");
    auto fields = viewtest::ReadFields(copy);
    EXPECT_EQ(fields["Jmeno"].text, kName);
    // Pohlavi has two widgets, and the value "Z" turns on only the second.
    EXPECT_EQ(fields["Pohlavi"].buttonOn, (std::vector<bool>{false, true}));
    // Only the listed old copy is removed, and the list now names only the new copy.
    EXPECT_FALSE(fs::exists(desktop / "cache/pdfform/old.pdf"));
    EXPECT_TRUE(fs::exists(desktop / "cache/pdfform/users.pdf"));
    EXPECT_EQ(viewtest::ReadFile(desktop / "cache/pdfform/.pdfform-copies"),
              fs::path(copy).filename().string() + "\n");
    // The form itself is left byte for byte as it was.
    EXPECT_EQ(viewtest::ReadFile(desktop / "forms/allfields.pdf"),
              viewtest::ReadFile(viewtest::Fixture("forms/allfields.pdf")));
}

// Here the href is absolute. The status stays 0 and the viewer is still started. Jmeno is filled,
// so it is missing from the report.
TEST(ViewProgram, ReportsFieldsTheFormLacksAfterStartingTheViewer) {
    PrivateDesktop desktop;
    viewtest::WriteFile(desktop / "in/a.xfdf",
                        viewtest::XfdfOf({{"Neni", "x"}, {"Kraj", "Brno"}, {"Jmeno", "Jan"}},
                                         viewtest::Fixture("forms/allfields.pdf")));
    std::string output;
    ASSERT_EQ(desktop.Run(Quoted(desktop / "in/a.xfdf"), &output), 0) << output;
    EXPECT_EQ(desktop.Recorded(), desktop.CopyOf("a") + "\n");
    EXPECT_EQ(output,
              "pdfform-view: some values were not filled in:\n"
              "  field \"Neni\": not in the form\n"
              "  field \"Kraj\": cannot take the value \"Brno\"\n");
}

TEST(ViewProgram, FailuresSayWhatAndWhichFile) {
    PrivateDesktop desktop;
    viewtest::WriteFile(desktop / "in/nohref.xfdf", viewtest::XfdfOf({{"Jmeno", "Jan"}}, "missing.pdf"));
    viewtest::WriteFile(desktop / "in/bad.xfdf", "<xfdf>\r\n<fields>\r\n</xfdf>");
    const struct {
        std::string argument;
        std::string message;
    } cases[] = {
        {desktop / "in/none.xfdf", desktop / "in/none.xfdf: XFDF file not found"},
        {desktop / "in/nohref.xfdf", desktop / "in/missing.pdf: PDF form not found"},
        {desktop / "in/bad.xfdf", desktop / "in/bad.xfdf: not well-formed XML at line 3, column 3"},
    };
    for (const auto& c : cases) {
        std::string output;
        EXPECT_EQ(desktop.Run(Quoted(c.argument), &output), 1);
        // rfind(..., 0) == 0 checks only the prefix, so any reason after the message is allowed.
        EXPECT_EQ(output.rfind("pdfform-view: " + c.message, 0), 0u) << output;
    }
    // No failure may start the viewer.
    EXPECT_FALSE(fs::exists(desktop / "recorded.txt"));
}

TEST(ViewProgram, SaysSoWhenNoPdfViewerIsSetUp) {
    PrivateDesktop desktop(false);
    viewtest::WriteFile(desktop / "in/a.xfdf",
                        viewtest::XfdfOf({{"Jmeno", "Jan"}}, viewtest::Fixture("forms/allfields.pdf")));
    std::string output;
    EXPECT_EQ(desktop.Run(Quoted(desktop / "in/a.xfdf"), &output), 1);
    // The message names the copy, so the copy is written before the lookup for a PDF viewer fails.
    EXPECT_EQ(output, "pdfform-view: " + desktop.CopyOf("a") + ": no application for PDF files is set up\n");
}

// --register and --unregister on a desktop where XFDF files may already
// have an application: the status, what is said, and the lists afterwards.
TEST(ViewProgram, RegistersForXfdfUnlessAnotherApplicationIsChosen) {
    // This is exactly what a successful --register leaves in a user's list that had none: a
    // default plus an added association.
    const std::string ours = "[Default Applications]\napplication/vnd.adobe.xfdf=pdfform-view.desktop\n\n"
                             "[Added Associations]\napplication/vnd.adobe.xfdf=pdfform-view.desktop;\n";
    const std::string other = "[Default Applications]\napplication/vnd.adobe.xfdf=other.desktop\n";
    // The other application is named by the Name= line of other.desktop.
    const std::string kept = "pdfform-view: Jiný prohlížeč (other.desktop) stays the application for "
                             "application/vnd.adobe.xfdf files (pdfform-view --register --force replaces it)\n";
    const std::string done = "pdfform-view: now the application for application/vnd.adobe.xfdf files\n";
    const struct {
        const char* name;
        const char* list;         // a list of mimeapps.list that holds `other`
        const char* environment;  // before the command
        const char* arguments;
        int status;
        std::string output;
        std::string usersList;  // config/mimeapps.list afterwards ("" none)
    } cases[] = {
        {"nothing chosen", nullptr, "", "--register", 0, done, ours},
        {"quietly", nullptr, "", "--register --quiet", 0, "", ours},
        {"the user's choice", "config/mimeapps.list", "", "--register", 3, kept, other},
        {"the user's choice, forced", "config/mimeapps.list", "", "--register --force", 0, done, ours},
        {"the system's choice", "system-config/mimeapps.list", "", "--register", 3, kept, ""},
        {"the system's choice, quietly", "system-config/mimeapps.list", "", "--register --quiet", 3, "", ""},
        {"the desktop's own list", "config/xfce-mimeapps.list", "XDG_CURRENT_DESKTOP=XFCE ", "--register", 3,
         kept, ""},
        {"another desktop's list", "config/xfce-mimeapps.list", "XDG_CURRENT_DESKTOP=GNOME ", "--register", 0,
         done, ours},
        // --force writes the user's list, which the desktop's own outranks.
        {"the desktop's own list, forced", "config/xfce-mimeapps.list", "XDG_CURRENT_DESKTOP=XFCE ",
         "--register --force", 3, kept, ours},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrivateDesktop desktop;
        // The project's own desktop file is installed among the user's applications, as an
        // installed copy would be.
        fs::copy_file(PDFFORM_VIEW_DESKTOP, desktop / "data/applications/pdfform-view.desktop");
        viewtest::WriteFile(desktop / "data/applications/other.desktop",
                            "[Desktop Entry]\nType=Application\nName=Jiný prohlížeč\nExec=true %f\n");
        // The constructor's list is removed, so the only list present is the case's own, and
        // usersList compares the whole file.
        fs::remove(desktop / "config/mimeapps.list");
        if (c.list) viewtest::WriteFile(desktop / c.list, other);
        std::string output;
        EXPECT_EQ(desktop.Run(c.arguments, &output, c.environment), c.status);
        EXPECT_EQ(output, c.output);
        // An absent file counts as "".
        EXPECT_EQ(fs::exists(desktop / "config/mimeapps.list") ? viewtest::ReadFile(desktop / "config/mimeapps.list")
                                                                : "",
                  c.usersList);
    }
}

// --unregister takes out only what --register wrote: the other lines of the
// user's list stay, and a list it made alone goes, also after --register
// twice (which leaves an empty group).
TEST(ViewProgram, UnregisterRemovesOnlyWhatRegisterWrote) {
    PrivateDesktop desktop;
    fs::copy_file(PDFFORM_VIEW_DESKTOP, desktop / "data/applications/pdfform-view.desktop");
    fs::remove(desktop / "config/mimeapps.list");
    std::string output;
    // Running --register twice must still be undone by a single --unregister.
    ASSERT_EQ(desktop.Run("--register", &output), 0) << output;
    ASSERT_EQ(desktop.Run("--register", &output), 0) << output;
    EXPECT_EQ(desktop.Run("--unregister --quiet", &output), 0);
    EXPECT_EQ(output, "");
    EXPECT_FALSE(fs::exists(desktop / "config/mimeapps.list"));

    viewtest::WriteFile(desktop / "config/mimeapps.list",
                        "# mine\n[Default Applications]\napplication/pdf=recorder.desktop\n"
                        "application/vnd.adobe.xfdf=pdfform-view.desktop\n\n"
                        "[Added Associations]\napplication/vnd.adobe.xfdf=other.desktop;pdfform-view.desktop;\n");
    // Only the pdfform-view entries go; the comment, the PDF default and other.desktop stay.
    EXPECT_EQ(desktop.Run("--unregister", &output), 0);
    EXPECT_EQ(output, "pdfform-view: no longer registered for application/vnd.adobe.xfdf files in " +
                          desktop / "config/mimeapps.list" + "\n");
    // The file is written as GIO writes it: a blank line after the comment.
    EXPECT_EQ(viewtest::ReadFile(desktop / "config/mimeapps.list"),
              "# mine\n\n[Default Applications]\napplication/pdf=recorder.desktop\n\n"
              "[Added Associations]\napplication/vnd.adobe.xfdf=other.desktop;\n");
}

// Each usage error must give status 2 and the usage text: an unknown option, --force with
// --unregister, and a repeated --quiet.
TEST(ViewProgram, RegistrationUsageErrors) {
    PrivateDesktop desktop;
    for (const char* arguments : {"--register --bogus", "--unregister --force", "--register --quiet --quiet"}) {
        std::string output;
        EXPECT_EQ(desktop.Run(arguments, &output), 2) << arguments;
        EXPECT_EQ(output.rfind("Usage: pdfform-view --register", 0), 0u) << output;
    }
}

}  // namespace
