// pdfform-view on hostile XFDF files, forms and cache folders, without a
// display: what it says, its exit status, what it starts, and every file it
// writes or removes.

#include "tests/hostile/hostile_support.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <utime.h>

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <ostream>
#include <regex>
#include <sstream>

namespace hostile {
namespace {

namespace fs = std::filesystem;

const std::string kDeviceMessage = "it is a device, a pipe or a socket, not a file";
// Three folders of 100 bytes: a path of over 300 bytes.
const std::string kDeep = std::string(100, 'a') + "/" + std::string(100, 'b') + "/" + std::string(100, 'c');
const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xfdf>\n<fields>\n";

std::string Xfdf(const std::string& fields, const std::string& href) {
    return kHead + fields + "</fields>\n<f href=\"" + href + "\"/>\n</xfdf>\n";
}

std::string Field(const std::string& name, const std::string& value) {
    return "<field name=\"" + name + "\"><value>" + value + "</value></field>\n";
}

// One value of n styled runs left open, as pdfform writes it.
std::string NestedSpans(int n) {
    std::string value = "<field name=\"Jmeno\">\n<value-richtext\n><body xmlns=\"http://www.w3.org/1999/xhtml\" "
                        "style=\"font-size:10pt\"\n><p\n>";
    // Text only at the bottom: the value must fit its field, whatever the depth.
    for (int i = 0; i < n; ++i) value += "<span style=\"font-weight:bold\">";
    value += "x";
    for (int i = 0; i < n; ++i) value += "</span\n>";
    return value + "</p\n></body\n></value-richtext>\n</field>\n";
}

// A 3 MB file whose entity references expand to 290 MB of text: within the
// XML parser's limit on amplification (at most 100 times the file).
std::string EntityBomb() {
    std::string refs;
    for (int i = 0; i < 1000000; ++i) refs += "&e;";
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE xfdf [<!ENTITY e \"" + std::string(290, 'x') +
           "\">]>\n<xfdf>\n<fields><field name=\"Jmeno\"><value>" + refs +
           "</value></field></fields>\n<f href=\"form.pdf\"/>\n</xfdf>\n";
}

void Shell(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

void MakeOld(const std::string& path) {
    const struct utimbuf longAgo = {std::time(nullptr) - 3 * 24 * 3600, std::time(nullptr) - 3 * 24 * 3600};
    ::utime(path.c_str(), &longAgo);
}

// The text with the hash in the names of filled copies ("a-0123abcd.pdf")
// written as "#" ("a-#.pdf"): it depends on the stage's folder.
std::string Hashless(const std::string& text) {
    static const std::regex hash("-[0-9a-f]{8}(\\.filled)?\\.pdf");
    return std::regex_replace(text, hash, "-#$1.pdf");
}

std::vector<std::string> Hashless(std::vector<std::string> lines) {
    for (std::string& line : lines) line = Hashless(line);
    return lines;
}

// The filled copy of the XFDF file stem.xfdf in folder ("stem-#.pdf"), or
// the name it would have when there is none.
std::string CopyIn(const std::string& folder, const std::string& stem) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (Hashless(entry.path().filename().string()) == stem + "-#.pdf") return entry.path().string();
    return folder + "/" + stem + "-#.pdf";
}

// A cache folder of copies: unlisted ones and listed ones (on the list),
// all made old when old is set.
void Cache(const Stage& stage, const std::vector<std::string>& unlisted, const std::vector<std::string>& listed,
           bool old) {
    std::string list;
    for (const std::string& name : listed) list += name + "\n";
    if (!listed.empty()) stage.Write("home/cache/pdfform/.pdfform-copies", list);
    for (const auto* names : {&unlisted, &listed}) {
        for (const std::string& name : *names) {
            stage.Write("home/cache/pdfform/" + name, "%PDF-1.7\n");
            if (old) MakeOld(stage / ("home/cache/pdfform/" + name));
        }
    }
}

// The stage's desktop: the recorder is the PDF viewer; the form is there.
void Desktop(const Stage& stage) {
    stage.AddApplication("recorder.desktop", "Recorder", "RECORDER %f", {"application/pdf"});
    fs::copy_file(FORM_PDF, stage / "work/form.pdf");
}

struct Case {
    const char* name;
    std::function<void(const Stage&)> setup;
    std::string command;  // "pdfform-view" is the program; "<work>", "<home>" the folders
    int status;
    std::string err;
    std::vector<std::string> recorded;  // the viewer's arguments; empty: not started
    std::vector<std::string> changes;   // see Changes
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::vector<Case> Cases() {
    const std::string prefix = "pdfform-view: ";
    std::string deep;
    for (int i = 0; i < 30000; ++i) deep += "<field name=\"n\">";
    std::string lacking;
    for (int i = 0; i < 40; ++i) lacking += Field("Neni" + std::to_string(i), "x");
    std::string lackingErr = prefix + "some values were not filled in:\n";
    for (int i = 0; i < 30; ++i) lackingErr += "  field \"Neni" + std::to_string(i) + "\": not in the form\n";
    lackingErr += "  and 10 more values not filled in\n";
    std::string longNames;
    for (int i = 0; i < 10; ++i) longNames += "<field name=\"" + std::string(10240, 'n') + "\">";
    longNames += "<value>x</value>";
    for (int i = 0; i < 10; ++i) longNames += "</field>";
    const std::vector<std::string> aCopy = {"+home/cache/pdfform", "+home/cache/pdfform/.pdfform-copies",
                                            "+home/cache/pdfform/a-#.pdf"};
    return {
        {"XfdfIsAPipe",
         [](const Stage& s) {
             Desktop(s);
             s.Fifo("work/a.xfdf");
         },
         "pdfform-view a.xfdf", 1, prefix + "<work>/a.xfdf: cannot read the XFDF file: " + kDeviceMessage + "\n",
         {}, {}},
        {"XfdfIsALinkToADevice",
         [](const Stage& s) {
             Desktop(s);
             s.Link("work/a.xfdf", "/dev/zero");
         },
         "pdfform-view a.xfdf", 1, prefix + "<work>/a.xfdf: cannot read the XFDF file: " + kDeviceMessage + "\n",
         {}, {}},
        {"FormIsAPipe",
         [](const Stage& s) {
             Desktop(s);
             s.Fifo("work/fifo.pdf");
             s.Write("work/a.xfdf", Xfdf(Field("Jmeno", "Jan"), "fifo.pdf"));
         },
         "pdfform-view a.xfdf", 1, prefix + "<work>/fifo.pdf: cannot read the PDF form: " + kDeviceMessage + "\n",
         {}, {"+home/cache/pdfform", "+home/cache/pdfform/.pdfform-copies"}},
        {"FormOfAnotherComputer",
         [](const Stage& s) {
             Desktop(s);
             s.Write("work/a.xfdf", Xfdf(Field("Jmeno", "Jan"), "file://otherhost/work/form.pdf"));
         },
         "pdfform-view a.xfdf", 1,
         prefix + "file://otherhost/work/form.pdf: the XFDF file names its PDF form by an address that cannot be "
                  "opened here: it names another computer\n",
         {}, {}},
        {"FormAddressWithAZeroByte",
         [](const Stage& s) {
             Desktop(s);
             s.Write("work/a.xfdf", Xfdf(Field("Jmeno", "Jan"), "file://" + s / "work/form.pdf%00junk"));
         },
         "pdfform-view a.xfdf", 1,
         prefix + "file://<work>/form.pdf%00junk: the XFDF file names its PDF form by an address that cannot be "
                  "opened here: its path holds a zero byte\n",
         {}, {}},
        // A cache folder that leads to the user's documents is not used, and
        // nothing there is removed, whatever a list in it says.
        {"CacheFolderIsALink",
         [](const Stage& s) {
             Desktop(s);
             s.Write("work/a.xfdf", Xfdf(Field("Jmeno", "Jan"), "form.pdf"));
             s.Write("home/documents/report.pdf", "%PDF");
             s.Write("home/documents/.pdfform-copies", "report.pdf\n");
             MakeOld(s / "home/documents/report.pdf");
             s.Link("home/cache/pdfform", "../documents");
         },
         "pdfform-view a.xfdf", 1,
         prefix + "<home>/cache/pdfform: cannot write the filled PDF: it is a link, not a folder of its own\n", {},
         {}},
        // The XFDF file given lies in the cache folder, as old as the copy the
        // program wrote there before: only that copy goes, and the user's file
        // stays.
        {"XfdfInTheCacheFolder",
         [](const Stage& s) {
             Desktop(s);
             s.Write("home/cache/pdfform/x.xfdf", Xfdf(Field("Jmeno", "Jan"), s / "work/form.pdf"));
             s.Write("home/cache/pdfform/old.pdf", "%PDF");
             s.Write("home/cache/pdfform/users.pdf", "%PDF");
             s.Write("home/cache/pdfform/.pdfform-copies", "old.pdf\n");
             for (const char* name : {"x.xfdf", "old.pdf", "users.pdf"}) MakeOld(s / ("home/cache/pdfform/" + std::string(name)));
         },
         "pdfform-view ../home/cache/pdfform/x.xfdf", 0, "", {"<home>/cache/pdfform/x-#.pdf"},
         {"~home/cache/pdfform/.pdfform-copies", "-home/cache/pdfform/old.pdf", "+home/cache/pdfform/x-#.pdf"}},
        {"FieldsNestedThirtyThousandDeep",
         [deep](const Stage& s) {
             Desktop(s);
             s.Write("work/a.xfdf", Xfdf(deep, "form.pdf"));
         },
         "pdfform-view a.xfdf", 1,
         prefix + "<work>/a.xfdf: not well-formed XML at line 4, column 1569: elements nested more than 100 deep\n",
         {}, {}},
        {"FortyFieldsTheFormLacks",
         [lacking](const Stage& s) {
             Desktop(s);
             s.Write("work/a.xfdf", Xfdf(lacking, "form.pdf"));
         },
         "pdfform-view a.xfdf", 0, lackingErr, {"<home>/cache/pdfform/a-#.pdf"}, aCopy},
        // Over Windows' 260 bytes, within the system's limit.
        {"PathsOf300Bytes",
         [](const Stage& s) {
             Desktop(s);
             s.Folder("work/" + kDeep);
             fs::copy_file(FORM_PDF, s / ("work/" + kDeep + "/form.pdf"));
             s.Write("work/" + kDeep + "/a.xfdf", Xfdf(Field("Jmeno", "Jan"), "form.pdf"));
         },
         "pdfform-view " + kDeep + "/a.xfdf", 0, "", {"<home>/cache/pdfform/a-#.pdf"}, aCopy},
        // Names that nest to 70 KB, and entity references that expand to more
        // than 256 MB of text, are refused by the worker with a message: at
        // the seventh field (column 6 * 10255 + 1), and at the reference
        // whose 290 bytes pass 256 MiB, the 925,640th (column 36 + 3 * 925639).
        {"NestedNamesOverTheCap",
         [longNames](const Stage& s) {
             Desktop(s);
             s.Write("work/a.xfdf", Xfdf(longNames, "form.pdf"));
         },
         "pdfform-view a.xfdf", 1,
         prefix + "<work>/a.xfdf: the XFDF file holds more than can be filled at line 4, column 61531: a field's "
                  "full name is longer than 65536 bytes\n",
         {}, {}},
        {"EntitiesOverTheTextCap",
         [](const Stage& s) {
             Desktop(s);
             s.Write("work/a.xfdf", EntityBomb());
         },
         "pdfform-view a.xfdf", 1,
         prefix + "<work>/a.xfdf: the XFDF file holds more than can be filled at line 4, "
                  "column 2776953: its names and values hold more than 256 MB of text\n",
         {}, {}},
        // pdfform writes 97 styled runs left open in a value as spans nested
        // 103 elements deep; they are read as the value's text.
        {"NinetySevenOpenSpans",
         [](const Stage& s) {
             Desktop(s);
             s.Write("work/a.xfdf", Xfdf(NestedSpans(97), "form.pdf"));
         },
         "pdfform-view a.xfdf", 0, "", {"<home>/cache/pdfform/a-#.pdf"}, aCopy},
        {"FormLockedByAPassword",
         [](const Stage& s) {
             Desktop(s);
             fs::remove(s / "work/form.pdf");
             Shell("qpdf --encrypt secret owner 256 -- " + Quoted(FORM_PDF) + " " + Quoted(s / "work/form.pdf"));
             s.Write("work/a.xfdf", Xfdf(Field("Jmeno", "Jan"), "form.pdf"));
         },
         "pdfform-view a.xfdf", 1,
         prefix + "<work>/form.pdf: the PDF form is locked by a password: <work>/form.pdf: invalid password\n",
         {}, {"+home/cache/pdfform", "+home/cache/pdfform/.pdfform-copies"}},
        // A list planted as a link in a folder that others could write to:
        // the folder is made private (see CacheFolderOfOthersIsMadePrivate),
        // the link is replaced by a list of the program's own, and the
        // file it led to stays as it was.
        {"ListPlantedAsALink",
         [](const Stage& s) {
             Desktop(s);
             s.Write("work/a.xfdf", Xfdf(Field("Jmeno", "Jan"), "form.pdf"));
             s.Write("home/.profile", "PATH=/usr/bin\n");
             s.Folder("home/cache/pdfform");
             s.Link("home/cache/pdfform/.pdfform-copies", "../../.profile");
         },
         "pdfform-view a.xfdf", 0, "", {"<home>/cache/pdfform/a-#.pdf"},
         {"~home/cache/pdfform/.pdfform-copies", "+home/cache/pdfform/a-#.pdf"}},
        {"HelpOnAFullDevice", [](const Stage&) {}, "pdfform-view --help >/dev/full", 1,
         prefix + "cannot write to standard output: No space left on device\n", {}, {}},
        {"RegisteredEntryButNotOnPath",
         [](const Stage& s) { fs::copy_file(PDFFORM_VIEW_DESKTOP, s / "home/data/applications/pdfform-view.desktop"); },
         "pdfform-view --register", 1,
         prefix + "the desktop entry pdfform-view.desktop is installed, but pdfform-view is not on PATH\n", {}, {}},
        {"RegisterWithoutTheEntry", [](const Stage&) {}, "pdfform-view --register", 1,
         prefix + "the desktop entry pdfform-view.desktop is not installed\n", {}, {}},
        // The list lost an old copy: it goes all the same. A file of
        // another name and a link of the copies' naming stay.
        {"OldCopyTheListLostIsRemoved",
         [](const Stage& s) {
             Desktop(s);
             s.Write("work/a.xfdf", Xfdf(Field("Jmeno", "Jan"), "form.pdf"));
             Cache(s, {"lost-0123abcd.pdf", "notes.pdf"}, {}, true);
             s.Link("home/cache/pdfform/link-0123abcd.pdf", "../../../work/form.pdf");
         },
         "pdfform-view a.xfdf", 0, "", {"<home>/cache/pdfform/a-#.pdf"},
         {"+home/cache/pdfform/.pdfform-copies", "+home/cache/pdfform/a-#.pdf", "-home/cache/pdfform/lost-#.pdf"}},
        // --unregister takes the user's copies along, new or old: the listed
        // ones and the list; with --purge also those the list lost, and then
        // the folder, once nothing else is left.
        {"UnregisterRemovesTheListedCopies",
         [](const Stage& s) { Cache(s, {"lost-0123abcd.pdf", "notes.pdf"}, {"a-0123abcd.pdf"}, false); },
         "pdfform-view --unregister --quiet", 0, "", {},
         {"-home/cache/pdfform/.pdfform-copies", "-home/cache/pdfform/a-#.pdf"}},
        {"UnregisterPurgeRemovesEveryCopy",
         [](const Stage& s) { Cache(s, {"lost-0123abcd.pdf", "notes.pdf"}, {"a-0123abcd.pdf"}, false); },
         "pdfform-view --purge --unregister --quiet", 0, "", {},
         {"-home/cache/pdfform/.pdfform-copies", "-home/cache/pdfform/a-#.pdf", "-home/cache/pdfform/lost-#.pdf"}},
        {"UnregisterPurgeRemovesTheEmptiedFolder",
         [](const Stage& s) { Cache(s, {"lost-0123abcd.filled.pdf"}, {"a-0123abcd.pdf"}, true); },
         "pdfform-view --unregister --purge --quiet", 0, "", {},
         {"-home/cache/pdfform", "-home/cache/pdfform/.pdfform-copies", "-home/cache/pdfform/a-#.pdf",
          "-home/cache/pdfform/lost-#.filled.pdf"}},
        {"UnregisterNeverFollowsALinkedCacheFolder",
         [](const Stage& s) {
             s.Write("work/copies/a-0123abcd.pdf", "%PDF");
             s.Write("work/copies/.pdfform-copies", "a-0123abcd.pdf\n");
             s.Link("home/cache/pdfform", "../../work/copies");
         },
         "pdfform-view --unregister --purge", 1,
         prefix + "<home>/cache/pdfform: it is a link, not a folder of its own\n", {}, {}},
        {"PurgeAloneIsAWrongCommandLine", [](const Stage&) {}, "pdfform-view --purge", 2,
         "Usage: pdfform-view --register [--force] [--quiet]\n"
         "       pdfform-view --unregister [--purge] [--quiet]\n", {}, {}},
    };
}

std::string Placed(std::string text, const Stage& stage) {
    for (const auto& [mark, folder] : {std::pair{std::string("<work>"), std::string("work")},
                                       std::pair{std::string("<home>"), std::string("home")}}) {
        const std::string path = fs::canonical(stage / folder).string();
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + path.size()))
            text.replace(at, mark.size(), path);
    }
    return text;
}

class ViewHostile : public ::testing::TestWithParam<Case> {};

TEST_P(ViewHostile, Run) {
    const Case& c = GetParam();
    const Stage stage;
    c.setup(stage);
    const Snapshot before = stage.Take();

    const Result result = stage.Run(WithProgram(c.command, "pdfform-view", PDFFORM_VIEW_EXE));

    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(Hashless(result.err), Placed(c.err, stage));
    std::vector<std::string> expected;
    for (const std::string& arg : c.recorded) expected.push_back(Placed(arg, stage));
    EXPECT_EQ(Hashless(stage.Recorded(!expected.empty())), expected);
    EXPECT_EQ(Hashless(Changes(before, stage.Take())), c.changes);
}

INSTANTIATE_TEST_SUITE_P(Cases, ViewHostile, ::testing::ValuesIn(Cases()),
                         [](const auto& row) { return std::string(row.param.name); });

// Forms with one damaged byte: pdfform-view itself never crashes. It opens
// the filled copy, or says that the form could not be filled and opens
// nothing.
TEST(ViewHostileForms, DamagedFormsNeverCrashTheProgram) {
    const std::string form = testsupport::ReadFile(FORM_PDF);
    const std::pair<std::string, std::string> damages[] = {{"/Subtype /Widget", "/Subt1pe /Widget"},
                                                           {"/Font << /Helv", "/Font <0 /Helv"},
                                                           {"/Kids [", "/Kids ("},
                                                           {"/FT /Btn", "/FT /Tx "}};
    for (const auto& [from, to] : damages) {
        SCOPED_TRACE(to);
        const Stage stage;
        stage.AddApplication("recorder.desktop", "Recorder", "RECORDER %f", {"application/pdf"});
        std::string damaged = form;
        damaged.replace(damaged.find(from), from.size(), to);
        stage.Write("work/form.pdf", damaged);
        stage.Write("work/a.xfdf", Xfdf(Field("Jmeno", "Jan") + Field("Souhlas", "Ano") + Field("Pohlavi", "Z"),
                                        "form.pdf"));
        const Result result = stage.Run(WithProgram("pdfform-view a.xfdf", "pdfform-view", PDFFORM_VIEW_EXE));
        ASSERT_TRUE(result.status == 0 || result.status == 1) << result.err;
        const std::string copy = CopyIn(stage / "home/cache/pdfform", "a");
        if (result.status == 1) {
            EXPECT_TRUE(result.err.find("form.pdf: the form could not be filled") != std::string::npos ||
                        result.err.find("form.pdf: not a PDF form that can be filled") != std::string::npos)
                << result.err;
            EXPECT_FALSE(fs::exists(copy));
            EXPECT_TRUE(stage.Recorded(false).empty());
        } else {
            EXPECT_EQ(stage.Recorded(), std::vector<std::string>{fs::canonical(copy).string()});
        }
        for (const auto& entry : fs::directory_iterator(stage / "home/cache/pdfform")) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == ".pdfform-copies" || name[0] != '.') << "left behind: " << entry.path();
        }
    }
}

}  // namespace
}  // namespace hostile

namespace hostile {
namespace {

std::string ViewCommand(const std::string& arguments) {
    return WithProgram("pdfform-view " + arguments, "pdfform-view", PDFFORM_VIEW_EXE);
}

// A cache folder that the group and others could write to is made the
// user's alone before anything is written in it.
TEST(ViewHostileCache, FolderOfOthersIsMadePrivate) {
    const Stage stage;
    Desktop(stage);
    stage.Write("work/a.xfdf", Xfdf(Field("Jmeno", "Jan"), "form.pdf"));
    stage.Folder("home/cache/pdfform");
    fs::permissions(stage / "home/cache/pdfform", fs::perms::all);
    EXPECT_EQ(stage.Run(ViewCommand("a.xfdf")).status, 0);
    EXPECT_EQ(fs::status(stage / "home/cache/pdfform").permissions(), fs::perms::owner_all);
}

// Two XFDF files of one name in two folders get a copy each: the second
// never replaces the first, which a viewer may still show.
TEST(ViewHostileCache, SameNameInTwoFoldersGivesTwoCopies) {
    const Stage stage;
    Desktop(stage);
    stage.Write("work/a/f123.XFDF", Xfdf(Field("Jmeno", "Anna"), "../form.pdf"));
    stage.Write("work/b/f123.XFDF", Xfdf(Field("Jmeno", "Bedřich"), "../form.pdf"));
    ASSERT_EQ(stage.Run(ViewCommand("a/f123.XFDF")).status, 0);
    const std::vector<std::string> first = stage.Recorded();
    fs::remove(stage / "recorded");
    ASSERT_EQ(stage.Run(ViewCommand("b/f123.XFDF")).status, 0);
    const std::vector<std::string> second = stage.Recorded();
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(first[0], second[0]);
    EXPECT_EQ(Hashless(first[0]), fs::canonical(stage / "home/cache/pdfform").string() + "/f123-#.pdf");
    EXPECT_EQ(Hashless(second[0]), Hashless(first[0]));
    EXPECT_TRUE(fs::exists(first[0]));
    const std::string list = testsupport::ReadFile(stage / "home/cache/pdfform/.pdfform-copies");
    EXPECT_EQ(list, fs::path(first[0]).filename().string() + "\n" + fs::path(second[0]).filename().string() + "\n");
}

// Runs at the same time into a fresh cache folder: every copy is on the
// list (they would all be removed in time), none twice.
TEST(ViewHostileCache, RunsAtTheSameTimeListEveryCopy) {
    const Stage stage;
    Desktop(stage);
    constexpr int kRuns = 20;
    std::string script;
    for (int i = 0; i < kRuns; ++i) {
        const std::string name = "f" + std::to_string(i) + ".xfdf";
        stage.Write("work/" + name, Xfdf(Field("Jmeno", "Jan"), "form.pdf"));
        script += ViewCommand(name) + " & pids=\"$pids $!\"\n";
    }
    script += "status=0; for pid in $pids; do wait $pid || status=1; done; exit $status\n";
    const Result result = stage.Run(script);
    EXPECT_EQ(result.status, 0) << result.err;
    std::vector<std::string> listed, copies;
    std::istringstream list(testsupport::ReadFile(stage / "home/cache/pdfform/.pdfform-copies"));
    for (std::string line; std::getline(list, line);) listed.push_back(Hashless(line));
    for (const auto& entry : fs::directory_iterator(stage / "home/cache/pdfform"))
        if (entry.path().extension() == ".pdf") copies.push_back(Hashless(entry.path().filename().string()));
    std::sort(listed.begin(), listed.end());
    std::sort(copies.begin(), copies.end());
    EXPECT_EQ(copies.size(), std::size_t{kRuns});
    EXPECT_EQ(listed, copies);
}

// pdfform-view stopped while its worker fills a large value (several
// seconds): the worker ends with it and writes no copy, and the copy's name
// was on the list before the worker started.
TEST(ViewHostileWorker, EndsWithItsParentAndWritesNothing) {
    const Stage stage;
    Desktop(stage);
    std::string words;
    for (int i = 0; i < 2000000; ++i) words += "slovo ";
    stage.Write("work/a.xfdf", Xfdf(Field("Jmeno", words), "form.pdf"));
    const std::string script =
        ViewCommand("a.xfdf") + " & view=$!\n"
        "for i in $(seq 1200); do [ -s ../home/cache/pdfform/.pdfform-copies ] && break; sleep 0.05; done\n"
        "for i in $(seq 1200); do worker=$(pgrep -P $view) && break; sleep 0.05; done\n"
        "sleep 1\n"  // the worker has its request and fills
        "kill -TERM $view; wait $view\n"
        "alive() { state=$(ps -o stat= -p \"$1\") && [ \"${state#Z}\" = \"$state\" ]; }\n"
        "for i in $(seq 1200); do alive $worker || break; sleep 0.05; done\n"
        "[ -n \"$worker\" ] && ! alive $worker && echo gone\n";
    const Snapshot before = stage.Take();
    const Result result = stage.Run(script);
    EXPECT_EQ(result.out, "gone\n") << result.err;
    const std::vector<std::string> changes = Hashless(Changes(before, stage.Take()));
    EXPECT_EQ(changes, (std::vector<std::string>{"+home/cache/pdfform", "+home/cache/pdfform/.pdfform-copies"}));
    EXPECT_EQ(Hashless(testsupport::ReadFile(stage / "home/cache/pdfform/.pdfform-copies")), "a-#.pdf\n");
}

}  // namespace
}  // namespace hostile
