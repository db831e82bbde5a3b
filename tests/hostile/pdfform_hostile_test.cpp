// pdfform on hostile data files and desktop settings, without a display:
// what it says (on standard error), what it starts, and every file it
// writes or removes. Its exit status is always 0.

#include "res/texts.h"
#include "tests/hostile/hostile_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <regex>

namespace hostile {
namespace {

// A text of the string table as pdfform prints it without a display.
std::string Printed(const std::string& text) {
    std::string printed = "pdfform: ";
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            printed += '\n';
            ++i;
        } else {
            printed += text[i];
        }
    }
    return printed + "\n";
}

const std::string kData = "\"out form\"\r\n\"Jmeno\" \"Jan\"\r\n";
const std::string kAttack = "$(touch PWNED1) `touch PWNED2`; touch PWNED3";

// A data file of about 12 KB of XFDF.
std::string LargeData() {
    std::string data = kData;
    for (int i = 0; i < 200; ++i) data += "\"F" + std::to_string(i) + "\" \"Zadost o vydani\"\r\n";
    return data;
}

void Acrobat(const Stage& stage, const std::string& exec) {
    stage.AddApplication("acroread.desktop", "Adobe Acrobat Reader", exec, {"application/pdf"});
}

struct Case {
    const char* name;
    std::function<void(const Stage&)> setup;
    std::string command;                // the shell command line; "pdfform" is the program
    std::string err;                    // "<work>" stands for the work folder
    std::vector<std::string> recorded;  // the recorder's arguments; empty: nothing started
    std::vector<std::string> changes;   // see Changes
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::vector<Case> Cases() {
    const auto dataAndForm = [](const std::string& data) {
        return [data](const Stage& stage) {
            stage.Write("work/data.txt", data);
            stage.Write("work/form.PDF", "%PDF-1.4\n");
        };
    };
    const auto withAcrobat = [dataAndForm](const std::string& data, const std::string& exec) {
        return [dataAndForm, data, exec](const Stage& stage) {
            dataAndForm(data)(stage);
            Acrobat(stage, exec);
        };
    };
    const std::string deep = std::string(100, 'a') + "/" + std::string(100, 'b') + "/" + std::string(100, 'c');
    const std::string attackData = kAttack + "\r\nform\r\n\"Jmeno\" \"Jan\"\r\n";
    const std::vector<std::string> aliasChanges = {"+runtime/pdfform-links", "+runtime/pdfform-links/xfdf-#.XFDF",
                                                   "+work/" + kAttack + ".XFDF"};
    return {
        {"EmptyDataFile", [](const Stage& s) { s.Write("work/data.txt", ""); }, "pdfform data.txt",
         Printed(PDFFORM_TEXT_149 "data.txt"), {}, {}},
        {"DataFilePathTooLong", [](const Stage&) {}, "pdfform " + std::string(300, 'd'),
         Printed(PDFFORM_TEXT_150 + std::string(300, 'd')), {}, {}},
        // Over Windows' 260 bytes, within the system's limit.
        {"PathsOf300Bytes",
         [deep](const Stage& s) {
             s.Folder("work/" + deep);
             s.Write("work/" + deep + "/data.txt", deep + "/out\r\n" + deep + "/form\r\n\"Jmeno\" \"Jan\"\r\n");
             s.Write("work/" + deep + "/form.PDF", "%PDF-1.4\n");
             Acrobat(s, "RECORDER %f");
         },
         "pdfform " + deep + "/data.txt", "", {"<work>/" + deep + "/out.XFDF"}, {"+work/" + deep + "/out.XFDF"}},
        // A file named so that a shell would run parts of its name reaches
        // a command inside a longer argument by an alias of inert bytes,
        // however often the shell reads it: quoted, eval'd, or in a shell
        // inside the shell.
        {"ShellCommandInTheExecLineGetsAnInertAlias", withAcrobat(attackData, "sh -c \"RECORDER acro %f\""),
         "pdfform data.txt", "", {"acro", "<stage>/runtime/pdfform-links/xfdf-#.XFDF"}, aliasChanges},
        {"EvalInTheExecLineGetsAnInertAlias", withAcrobat(attackData, "sh -c \"eval RECORDER acro %f\""),
         "pdfform data.txt", "", {"acro", "<stage>/runtime/pdfform-links/xfdf-#.XFDF"}, aliasChanges},
        {"ShellInTheShellGetsAnInertAlias", withAcrobat(attackData, "sh -c \"sh -c 'RECORDER acro %f'\""),
         "pdfform data.txt", "", {"acro", "<stage>/runtime/pdfform-links/xfdf-#.XFDF"}, aliasChanges},
        {"InertNameNeedsNoAlias", withAcrobat(kData, "sh -c \"eval RECORDER acro %f\""), "pdfform data.txt", "",
         {"acro", "<work>/out.XFDF"}, {"+work/out.XFDF"}},
        {"ExecLineOverTheLimit", withAcrobat(kData, "RECORDER " + std::string(260, 'x') + " %f"),
         "pdfform data.txt", Printed(PDFFORM_TEXT_152), {}, {"+work/out.XFDF"}},
        {"UnknownFieldCode", withAcrobat(kData, "RECORDER %x %f"), "pdfform data.txt", Printed(PDFFORM_TEXT_151),
         {}, {"+work/out.XFDF"}},
        {"DoublePercentIsALiteralPercent", withAcrobat(kData, "RECORDER %%1 100%% %f"), "pdfform data.txt", "",
         {"%1", "100%", "<work>/out.XFDF"}, {"+work/out.XFDF"}},
        {"UriFieldCodeGetsAFileUri", withAcrobat(kData, "RECORDER %U"), "pdfform data.txt", "",
         {"file://<work>/out.XFDF"}, {"+work/out.XFDF"}},
        {"SubstitutionAroundTheFileStartsNothing", withAcrobat(kData, "sh -c \"RECORDER $(cat %f)\""),
         "pdfform data.txt", Printed(PDFFORM_TEXT_153 "sh -c \"<stage>/bin/recorder $(cat <work>/out.XFDF)\""),
         {}, {"+work/out.XFDF"}},
        {"ProgramThatCannotStart",
         [withAcrobat](const Stage& s) {
             withAcrobat(kData, "broken %f")(s);
             s.Write("bin/broken", "#!/no/such/interpreter\n");
             std::filesystem::permissions(s / "bin/broken", std::filesystem::perms::owner_all);
         },
         "pdfform data.txt", Printed(PDFFORM_TEXT_153 "broken <work>/out.XFDF"), {}, {"+work/out.XFDF"}},
        // The save resolves "sym/.." by name; the viewer gets the same file.
        {"DotDotAfterALink",
         [withAcrobat](const Stage& s) {
             withAcrobat("sym/../lex\r\nform\r\n", "RECORDER %f")(s);
             s.Folder("work/deep/a/b");
             s.Link("work/sym", "deep/a/b");
         },
         "pdfform data.txt", "", {"<work>/lex.XFDF"}, {"+work/lex.XFDF"}},
        {"FailedSaveKeepsTheOldFileAndOpensNothing",
         [withAcrobat](const Stage& s) {
             withAcrobat(LargeData(), "RECORDER %f")(s);
             s.Write("work/out.XFDF", "old");
         },
         // The program itself keeps SIGXFSZ from ending it.
         "ulimit -f 4; exec pdfform data.txt",
         "pdfform: Cannot save the file \"<work>/out.XFDF\": the file would be larger than the system allows this program to write.\n", {}, {}},
        // The XFDF file would replace an input: nothing is written or
        // started, and the message names both files.
        {"XfdfIsALinkToTheForm",
         [withAcrobat](const Stage& s) {
             withAcrobat(kData, "RECORDER %f")(s);
             s.Link("work/out.XFDF", "form.PDF");
         },
         "pdfform data.txt", Printed(PDFFORM_TEXT_154 "out.XFDF\r\nform.PDF"), {}, {}},
        {"XfdfIsAHardLinkToTheDataFile",
         [withAcrobat](const Stage& s) {
             withAcrobat(kData, "RECORDER %f")(s);
             std::filesystem::create_hard_link(s / "work/data.txt", s / "work/out.XFDF");
         },
         "pdfform data.txt", Printed(PDFFORM_TEXT_155 "out.XFDF\r\ndata.txt"), {}, {}},
        {"ZeroByteInTheXfdfName", withAcrobat(std::string("[UTF-8]\r\n\"o\0x form\"\r\n", 21), "RECORDER %f"),
         "pdfform data.txt", "pdfform: File error on \"o\\x00x.XFDF\": the name holds a zero byte.\n", {}, {}},
        {"PipeInTheXfdfFilesPlace",
         [withAcrobat](const Stage& s) {
             withAcrobat(kData, "RECORDER %f")(s);
             s.Fifo("work/out.XFDF");
         },
         "pdfform data.txt",
         "pdfform: Cannot save the file \"<work>/out.XFDF\": it is a folder or a device, not a file.\n", {}, {}},
    };
}

std::string Placed(std::string text, const Stage& stage) {
    const std::string work = std::filesystem::canonical(stage / "work").string();
    const std::string root = std::filesystem::canonical(stage.root()).string();
    for (const auto& [mark, path] : {std::pair{std::string("<work>"), work}, std::pair{std::string("<stage>"), root}}) {
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + path.size()))
            text.replace(at, mark.size(), path);
    }
    return text;
}

// The text with the hash in the names of aliases ("xfdf-0123456789abcdef")
// written as "#": it depends on the stage's folder.
std::vector<std::string> Hashless(std::vector<std::string> lines) {
    static const std::regex hash("xfdf-[0-9a-f]{16}");
    for (std::string& line : lines) line = std::regex_replace(line, hash, "xfdf-#");
    return lines;
}

class PdfformHostile : public ::testing::TestWithParam<Case> {};

TEST_P(PdfformHostile, Run) {
    const Case& c = GetParam();
    const Stage stage;
    c.setup(stage);
    const Snapshot before = stage.Take();

    const Result result = stage.Run(WithProgram(c.command, "pdfform", PDFFORM_EXE));

    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, Placed(c.err, stage));
    std::vector<std::string> expected;
    for (const std::string& arg : c.recorded) expected.push_back(Placed(arg, stage));
    EXPECT_EQ(Hashless(stage.Recorded(!expected.empty())), expected);
    const Snapshot after = stage.Take();
    EXPECT_EQ(Hashless(Changes(before, after)), c.changes);
    for (const auto& [path, what] : after) {
        if (!path.starts_with("runtime/pdfform-links/")) continue;
        EXPECT_EQ(what, "link:" + std::filesystem::canonical(stage / "work").string() + "/" + kAttack + ".XFDF");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PdfformHostile, ::testing::ValuesIn(Cases()),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace hostile

namespace hostile {
namespace {

// --help and --version are answered on standard output, without a display
// and without looking for a data file; after "--" or a data file they are
// arguments like any other.
TEST(PdfformInformation, HelpAndVersion) {
    const struct {
        std::string command;
        int status;
        std::string outStart;
        std::string err;
    } cases[] = {
        {"pdfform --version", 0, "pdfform " PDFFORM_VERSION "\n", ""},
        {"pdfform --help", 0, "Usage: pdfform DATAFILE\n", ""},
        {"pdfform -h", 0, "Usage: pdfform DATAFILE\n", ""},
        {"pdfform -x --version", 0, "pdfform " PDFFORM_VERSION "\n", ""},
        {"pdfform --version >/dev/full", 1, "", "pdfform: cannot write to standard output: No space left on device\n"},
        {"pdfform -- --version", 0, "", Printed(PDFFORM_TEXT_146 "--version")},
        {"pdfform nothing.txt --version", 0, "", Printed(PDFFORM_TEXT_146 "nothing.txt")},
    };
    for (const auto& c : cases) {
        const Stage stage;
        const Result result = stage.Run(WithProgram(c.command, "pdfform", PDFFORM_EXE));
        EXPECT_EQ(result.status, c.status) << c.command;
        EXPECT_EQ(result.out.substr(0, c.outStart.size()), c.outStart) << c.command;
        EXPECT_EQ(result.err, c.err) << c.command;
    }
}

}  // namespace
}  // namespace hostile
