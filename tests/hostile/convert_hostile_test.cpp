// pdfform-convert on hostile data files, targets and forms: what it says,
// its exit status, what it writes on standard output, and every file it
// writes or removes.

#include "tests/hostile/hostile_support.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>

namespace hostile {
namespace {

namespace fs = std::filesystem;

const std::string kData = "[UTF-8]\r\n\"f form\"\r\n\"Jmeno\" \"Jan\"\r\n";
const std::string kDeviceMessage = "it is a device, a pipe or a socket, not a file";

struct Case {
    const char* name;
    std::function<void(const Stage&)> setup;
    std::string command;  // "pdfform-convert" is the program; "<work>" the work folder
    int status;
    std::string err;
    std::vector<std::string> changes;  // see Changes
    std::string outStart = "";         // what standard output begins with
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

void Run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

void DataAndForm(const Stage& stage) {
    stage.Write("work/data.txt", kData);
    fs::copy_file(FORM_PDF, stage / "work/form.PDF");
}

// The form, with a hard link and a symbolic link to it.
void Links(const Stage& stage) {
    DataAndForm(stage);
    fs::create_hard_link(stage / "work/form.PDF", stage / "work/hard.pdf");
    stage.Link("work/soft.pdf", "form.PDF");
}

std::vector<Case> Cases() {
    const std::string prefix = "pdfform-convert: ";
    const std::string longPath(5000, 'd');
    const std::string deep = std::string(100, 'a') + "/" + std::string(100, 'b') + "/" + std::string(100, 'c');
    std::string spans;
    for (int i = 0; i < 97; ++i) spans += "$Span$font-weight:bold$";
    spans += "x";  // the value fits its field, whatever the depth
    return {
        {"EmptyDataFile", [](const Stage& s) { s.Write("work/data.txt", ""); }, "pdfform-convert data.txt", 1,
         prefix + "data.txt: the data file is empty\n", {}},
        {"DataFilePathTooLong", [](const Stage&) {}, "pdfform-convert " + longPath, 1,
         prefix + "File error on \"" + longPath + "\": the path is too long.\n", {}},
        // "-": the data file comes from standard input; its names count
        // from the current folder.
        {"StandardInput", [](const Stage& s) { s.Write("work/data.txt", kData); }, "cat data.txt | pdfform-convert -",
         0, "", {"+work/f.XFDF"}},
        {"StandardInputEmpty", [](const Stage&) {}, "printf '' | pdfform-convert -", 1,
         prefix + "standard input: the data file is empty\n", {}},
        {"EmptyDataFileWithAnOutput", [](const Stage& s) { s.Write("work/data.txt", ""); },
         "pdfform-convert -o out.xfdf data.txt; printf '' | pdfform-convert -o - -; pdfform-convert -o - data.txt", 1,
         prefix + "data.txt: the data file is empty\n" + prefix + "standard input: the data file is empty\n" + prefix +
             "data.txt: the data file is empty\n",
         {}},
        {"StandardInputClosed", [](const Stage&) {}, "pdfform-convert - <&-", 1,
         prefix + "standard input: it is closed, so there is no data file to read\n", {}},
        // A name the system would cut short, or one no program gives a file
        // (a UTF-16 data file without its byte order mark makes both).
        {"ZeroByteInTheXfdfName", [](const Stage& s) { s.Write("work/data.txt", std::string("[UTF-8]\r\n\"o\0x form\"\r\n", 21)); },
         "pdfform-convert data.txt", 1, prefix + "File error on \"o\\x00x.XFDF\": the name holds a zero byte.\n", {}},
        {"ControlByteInTheXfdfName", [](const Stage& s) { s.Write("work/data.txt", "[UTF-8]\r\n\"o\x01x form\"\r\n"); },
         "pdfform-convert data.txt; pdfform-convert -o \"$(printf 'a\\tb')\" data.txt", 1,
         prefix + "Cannot save the file \"<work>/o\\x01x.XFDF\": the name holds a control character (a byte below 0x20).\n" +
             prefix + "Cannot save the file \"<work>/a\\x09b\": the name holds a control character (a byte below 0x20).\n",
         {}},
        {"ControlByteInThePdfName", DataAndForm, "pdfform-convert --pdf \"$(printf 'a\\nb')\" data.txt", 1,
         prefix + "a\\x0Ab: the name holds a control character (a byte below 0x20)\n", {}},
        {"NameTooLongForTheSystem", [](const Stage&) {}, "pdfform-convert " + std::string(300, 'd'), 1,
         prefix + "Cannot open the file \"<work>/" + std::string(300, 'd') + "\": the path is too long.\n", {}},
        // Over Windows' 260 bytes, within the system's limit.
        {"PathsOf300Bytes",
         [deep](const Stage& s) {
             s.Folder("work/" + deep);
             s.Write("work/" + deep + "/data.txt", deep + "/out\r\n" + deep + "/form\r\n\"Jmeno\" \"Jan\"\r\n");
         },
         "pdfform-convert " + deep + "/data.txt", 0, "", {"+work/" + deep + "/out.XFDF"}},
        {"DataFileIsAPipe", [](const Stage& s) { s.Fifo("work/data.txt"); }, "pdfform-convert data.txt", 1,
         prefix + "Cannot open the file \"<work>/data.txt\": it is a folder or a device, not a file.\n", {}},
        {"DeviceAsTarget", DataAndForm, "pdfform-convert -o /dev/null data.txt", 1,
         prefix + "Cannot save the file \"/dev/null\": it is a folder or a device, not a file.\n", {}},
        {"PipeAsTarget",
         [](const Stage& s) {
             DataAndForm(s);
             s.Fifo("work/f.XFDF");
         },
         "pdfform-convert data.txt", 1,
         prefix + "Cannot save the file \"<work>/f.XFDF\": it is a folder or a device, not a file.\n", {}},
        {"StandardOutputClosed", DataAndForm, "pdfform-convert -o - data.txt >&-", 1,
         prefix + "File error on \"standard output\": the file is not open.\n", {}},
        {"HelpOnAFullDevice", [](const Stage&) {}, "pdfform-convert --help >/dev/full", 1,
         prefix + "cannot write to standard output: No space left on device\n", {}},
        {"VersionOnAFullDevice", [](const Stage&) {}, "pdfform-convert --version >/dev/full", 1,
         prefix + "cannot write to standard output: No space left on device\n", {}},
        // An output that is an input, by any name or link, or the other
        // output: refused before anything is written, naming both files.
        {"PdfOverTheFormItself", DataAndForm, "pdfform-convert --pdf form.PDF data.txt", 1,
         prefix + "form.PDF: the filled copy would replace the PDF form form.PDF\n", {}},
        {"PdfOverALinkToTheForm", Links, "pdfform-convert --pdf hard.pdf data.txt; pdfform-convert --pdf soft.pdf data.txt",
         1,
         prefix + "hard.pdf: the filled copy would replace the PDF form form.PDF\n" + prefix +
             "soft.pdf: the filled copy would replace the PDF form form.PDF\n",
         {}},
        {"XfdfOverALinkToTheForm",
         [](const Stage& s) {
             Links(s);
             s.Link("work/f.XFDF", "soft.pdf");
         },
         "pdfform-convert data.txt; pdfform-convert --pdf out.pdf data.txt; cat data.txt | pdfform-convert -", 1,
         prefix + "f.XFDF: the XFDF file would replace the PDF form form.PDF\n" + prefix +
             "f.XFDF: the XFDF file would replace the PDF form form.PDF\n" + prefix +
             "f.XFDF: the XFDF file would replace the PDF form form.PDF\n",
         {}},
        {"OutputOverTheForm", Links,
         "pdfform-convert -o form.PDF --pdf out.pdf data.txt; pdfform-convert -o hard.pdf data.txt; "
         "pdfform-convert -o soft.pdf - < data.txt",
         1,
         prefix + "form.PDF: the XFDF file would replace the PDF form form.PDF\n" + prefix +
             "hard.pdf: the XFDF file would replace the PDF form form.PDF\n" + prefix +
             "soft.pdf: the XFDF file would replace the PDF form form.PDF\n",
         {}},
        {"OutputOverTheDataFile",
         [](const Stage& s) {
             DataAndForm(s);
             s.Write("work/self.XFDF", "\"self form\"\r\n\"Jmeno\" \"Jan\"\r\n");
         },
         "pdfform-convert -o data.txt data.txt; pdfform-convert --pdf ./data.txt data.txt; pdfform-convert self.XFDF",
         1,
         prefix + "data.txt: the XFDF file would replace the data file data.txt\n" + prefix +
             "./data.txt: the filled copy would replace the data file data.txt\n" + prefix +
             "self.XFDF: the XFDF file would replace the data file self.XFDF\n",
         {}},
        // Neither exists yet: the same name in the same folder.
        {"BothOutputsOneFile",
         [](const Stage& s) {
             DataAndForm(s);
             s.Folder("work/sub");
             s.Link("work/alias", "sub");
         },
         "pdfform-convert -o x --pdf x data.txt; pdfform-convert -o sub/x --pdf alias/x data.txt", 1,
         prefix + "x: the filled copy would replace the XFDF file x\n" + prefix +
             "alias/x: the filled copy would replace the XFDF file sub/x\n",
         {}},
        // The filled copy on standard output never lies in a shared folder,
        // and nothing is left when the reader stops early.
        {"PdfOnStandardOutput",
         [](const Stage& s) {
             DataAndForm(s);
             s.Folder("tmp");
         },
         // The reader that goes early may leave the program a broken pipe
         // to report (or not, when the copy fit in the pipe): only what
         // is left behind counts there.
         "export TMPDIR=$PWD/../tmp; pdfform-convert --pdf - data.txt 2>/dev/null | head -c 5; "
         "pdfform-convert --pdf - data.txt | tail -c 6",
         0, "", {"+work/f.XFDF"}, "%PDF-%%EOF\n"},
        {"BothOnStandardOutput", DataAndForm, "pdfform-convert -o - --pdf - data.txt", 2,
         prefix + "-o - and --pdf - cannot both write to standard output\nTry 'pdfform-convert --help'.\n", {}},
        {"FormIsAPipe",
         [](const Stage& s) {
             s.Write("work/data.txt", "\"f fifo\"\r\n");
             s.Fifo("work/fifo.PDF");
         },
         "pdfform-convert --pdf out.pdf data.txt", 1,
         prefix + "fifo.PDF: cannot read the PDF form: " + kDeviceMessage + "\n", {"+work/f.XFDF"}},
        {"FormIsALinkToADevice",
         [](const Stage& s) {
             s.Write("work/data.txt", "\"f zero\"\r\n");
             s.Link("work/zero.PDF", "/dev/zero");
         },
         "pdfform-convert --pdf out.pdf data.txt", 1,
         prefix + "zero.PDF: cannot read the PDF form: " + kDeviceMessage + "\n", {"+work/f.XFDF"}},
        // 97 styled runs left open in one value: the XFDF file nests them
        // 103 elements deep, and the form is filled all the same.
        {"NinetySevenOpenSpans",
         [spans](const Stage& s) {
             s.Write("work/data.txt",
                     "[UTF-8]\r\n\"f form\"\r\n\"Jmeno\" \"$RichText$font-size:10pt$" + spans + "\"\r\n");
             fs::copy_file(FORM_PDF, s / "work/form.PDF");
         },
         "pdfform-convert --pdf out.pdf data.txt", 0, "", {"+work/f.XFDF", "+work/out.pdf"}},
        {"FormLockedByAPassword",
         [](const Stage& s) {
             s.Write("work/data.txt", kData);
             Run("qpdf --encrypt secret owner 256 -- " + Quoted(FORM_PDF) + " " + Quoted(s / "work/form.PDF"));
         },
         "pdfform-convert --pdf out.pdf data.txt", 1,
         prefix + "form.PDF: the PDF form is locked by a password: form.PDF: invalid password\n", {"+work/f.XFDF"}},
        // The caller's other child still holds the data file open for
        // writing for an instant: it is waited for, not reported as in use.
        // The program starts once the file is held ("held" appears).
        {"DataFileHeldForAMoment", DataAndForm,
         "(exec 3>>data.txt; : >held; sleep 0.4) & until [ -e held ]; do sleep 0.05; done; rm held; "
         "pdfform-convert data.txt; wait",
         0, "", {"+work/f.XFDF"}},
        // Held for longer than any wait: killed once the program is done.
        {"DataFileHeldForLong", DataAndForm,
         "(exec 3>>data.txt; : >held; exec sleep 600) & until [ -e held ]; do sleep 0.05; done; rm held; "
         "pdfform-convert data.txt; s=$?; kill $!; wait; exit $s",
         1,
         prefix + "Cannot open the file \"<work>/data.txt\": the file is in use by another program.\n", {}},
    };
}

std::string Placed(std::string text, const Stage& stage) {
    const std::string work = fs::canonical(stage / "work").string();
    for (auto at = text.find("<work>"); at != std::string::npos; at = text.find("<work>", at + work.size()))
        text.replace(at, 6, work);
    return text;
}

std::string AllPrograms(std::string command) {
    for (std::string next = WithProgram(command, "pdfform-convert", PDFFORM_CONVERT_EXE); next != command;
         next = WithProgram(command, "pdfform-convert", PDFFORM_CONVERT_EXE))
        command = next;
    return command;
}

class ConvertHostile : public ::testing::TestWithParam<Case> {};

TEST_P(ConvertHostile, Run) {
    const Case& c = GetParam();
    const Stage stage;
    c.setup(stage);
    const Snapshot before = stage.Take();

    const Result result = stage.Run(AllPrograms(c.command));

    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, Placed(c.err, stage));
    EXPECT_EQ(result.out.substr(0, c.outStart.size()), c.outStart);
    if (c.outStart.empty()) {
        EXPECT_EQ(result.out, "");
    }
    EXPECT_EQ(Changes(before, stage.Take()), c.changes);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertHostile, ::testing::ValuesIn(Cases()),
                         [](const auto& row) { return std::string(row.param.name); });

// A line past the cap of 128 MB ends the reading, from a file or from
// standard input, in the header or in the body: the message names the file
// and the line, and the old XFDF file stays as it was.
TEST(ConvertHostileInput, ALineOverTheCapIsRefused) {
    const std::string longLine(std::size_t{129} << 20, 'a');
    const struct {
        std::string data;
        std::string command;
        std::string err;
    } cases[] = {
        {"\"f form\"\r\n\"Jmeno\" \"Jan\"\r\n\"Prijmeni\" \"" + longLine + "\"\r\n", "pdfform-convert data.txt",
         "Cannot open the file \"<work>/data.txt\": line 3 is longer than 128 MB.\n"},
        {"[UTF-8]\r\n\"f form\"\r\n\"Jmeno\" \"" + longLine + "\r\r\r\"\r\n", "pdfform-convert - < data.txt",
         "Cannot open the file \"standard input\": line 3 is longer than 128 MB.\n"},
        {longLine + " form\r\n", "pdfform-convert -o f.XFDF --pdf out.pdf data.txt",
         "Cannot open the file \"<work>/data.txt\": line 1 is longer than 128 MB.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const Stage stage;
        stage.Write("work/data.txt", c.data);
        stage.Write("work/f.XFDF", "old");
        const Result result = stage.Run(AllPrograms(c.command));
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, Placed("pdfform-convert: " + c.err, stage));
        EXPECT_EQ(testsupport::ReadFile(stage / "work/f.XFDF"), "old");
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(stage / "work")) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"data.txt", "f.XFDF"}));
    }
}

// A data file on standard input is read as it comes, as a file is: its
// size does not show in the program's memory.
TEST(ConvertHostileInput, StandardInputIsNotHeldWhole) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer keeps freed memory for a while";
#endif
    const Stage stage;
    // 120 MB of data: 120,000 lines of about a thousand bytes.
    const std::string command =
        "v=$(head -c 1000 /dev/zero | tr '\\0' x); "
        "{ printf '\"f form\"\\r\\n'; yes \"\\\"Jmeno\\\" \\\"$v\\\"$(printf '\\r')\" | head -n 120000; } | pdfform-convert -";
    const Result result = stage.Run(AllPrograms(command));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_GT(fs::file_size(stage / "work/f.XFDF"), std::uintmax_t{120'000'000});
    struct rusage usage {};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    EXPECT_LT(usage.ru_maxrss, 40L * 1024) << "kB at the peak";
}

// While the worker fills the copy meant for standard output, the copy's
// folder is open to the user alone; it goes when the fill fails too. The
// worker here only records what it finds.
TEST(ConvertHostilePdf, TheCopyForStandardOutputIsPrivate) {
    const Stage stage;
    DataAndForm(stage);
    stage.Folder("tmp");
    stage.Folder("tool");
    fs::copy_file(PDFFORM_CONVERT_EXE, stage / "tool/pdfform-convert");
    stage.Write("tool/pdfform-fill", "#!/bin/sh\nstat -c %a \"$TMPDIR\"/pdfform-* >\"$TMPDIR/../seen.txt\"\nexit 1\n");
    for (const char* tool : {"tool/pdfform-convert", "tool/pdfform-fill"})
        fs::permissions(stage / tool, fs::perms::owner_all);

    const Result result = stage.Run("TMPDIR=$PWD/../tmp ../tool/pdfform-convert --pdf - data.txt");

    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("form.PDF: the form could not be filled"), std::string::npos) << result.err;
    EXPECT_EQ(testsupport::ReadFile(stage / "seen.txt"), "700\n");
    EXPECT_TRUE(fs::is_empty(stage / "tmp"));
}

// Nothing is ever left in /dev by a refused save there.
TEST(ConvertHostileDevices, NothingIsWrittenBesideADevice) {
    const Stage stage;
    DataAndForm(stage);
    stage.Run(AllPrograms("pdfform-convert -o /dev/null data.txt"));
    for (const auto& entry : fs::directory_iterator("/dev"))
        EXPECT_EQ(entry.path().filename().string().find(".null."), std::string::npos) << entry.path();
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
}

// Forms with one damaged byte: whatever the PDF library makes of them,
// pdfform-convert itself never crashes. It either writes the filled copy or
// says that the form could not be filled, and then writes nothing.
TEST(ConvertHostileForms, DamagedFormsNeverCrashTheProgram) {
    const std::string form = testsupport::ReadFile(FORM_PDF);
    const std::pair<std::string, std::string> damages[] = {
        {"/Subtype /Widget", "/Subt1pe /Widget"}, {"/Font << /Helv", "/Font <0 /Helv"}, {"/Kids [", "/Kids ("},
        {"/FT /Btn", "/FT /Tx "}, {"endobj", "endobk"}};
    for (const auto& [from, to] : damages) {
        SCOPED_TRACE(to);
        const Stage stage;
        std::string damaged = form;
        const auto at = damaged.find(from);
        ASSERT_NE(at, std::string::npos);
        damaged.replace(at, from.size(), to);
        stage.Write("work/form.PDF", damaged);
        stage.Write("work/data.txt", kData + "\"Souhlas\" \"Ano\"\r\n\"Pohlavi\" \"Z\"\r\n\"Mesto\" \"Brno\"\r\n");
        const Result result = stage.Run(AllPrograms("pdfform-convert --pdf out.pdf data.txt"));
        ASSERT_TRUE(result.status == 0 || result.status == 1) << result.err;
        if (result.status == 1) {
            EXPECT_TRUE(result.err.find("form.PDF: the form could not be filled") != std::string::npos ||
                        result.err.find("form.PDF: not a PDF form that can be filled") != std::string::npos)
                << result.err;
            EXPECT_FALSE(fs::exists(stage / "work/out.pdf"));
        } else {
            EXPECT_TRUE(fs::exists(stage / "work/out.pdf"));
        }
        for (const auto& entry : fs::directory_iterator(stage / "work"))
            EXPECT_NE(entry.path().filename().string()[0], '.') << "left behind: " << entry.path();
    }
}

#ifdef PDFFORM_TEST_PYTHON
// A form whose font for the field is hostile: a program that inflates to
// 256 MB, or glyphs cut to their header or marked composite with a part the
// font lacks. The value is filled all the same, drawn in DejaVu Sans, and
// shows; the too large program is named on standard error.
TEST(ConvertHostileForms, FormFontsTooLargeOrDamaged) {
    const std::string python = PDFFORM_TEST_PYTHON;
    const std::string font = std::string(PDFFORM_TEST_DATA) + "/forms/dejavu-sans-subset.ttf";
    const std::string makeForm = python + " " + Quoted(std::string(PDFFORM_TEST_SOURCE) + "/hostile/font_form.py");
    const std::string damage = python + " " + Quoted(std::string(PDFFORM_TEST_SOURCE) + "/fill/damage_font.py");
    const std::string tooLarge = "pdfform-convert: warning: field \"Jmeno\": the form's font \"ABCDEF+Pismo\" is "
                                 "too large to use (over 32 MB); drawn in DejaVu Sans\n";
    const std::pair<std::string, std::string> cases[] = {
        {makeForm + " form.PDF --zeros 256 " + Quoted(font), tooLarge},
        {damage + " " + Quoted(font) + " cut.ttf cut Č && " + makeForm + " form.PDF cut.ttf && rm cut.ttf", ""},
        {damage + " " + Quoted(font) + " part.ttf composite Č && " + makeForm + " form.PDF part.ttf && rm part.ttf",
         ""},
    };
    for (const auto& [make, err] : cases) {
        SCOPED_TRACE(make);
        const Stage stage;
        stage.Write("work/data.txt", "[UTF-8]\r\n\"f form\"\r\n\"Jmeno\" \"Čížek\"\r\n");
        hostile::Run("cd " + Quoted(stage / "work") + " && " + make);
        const Result result = stage.Run(AllPrograms("pdfform-convert --pdf out.pdf data.txt"));
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, err);
        std::string fonts;
        const std::string out = stage / "work/out.pdf";
        EXPECT_EQ(std::system(("pdffonts " + Quoted(out) + " | grep -q 'PDFFRM+DejaVuSans '").c_str()), 0);
        // Its ink: the rendered page is not blank where the field is.
        const std::string ppm = stage / "work/page";
        hostile::Run("pdftoppm -r 72 -gray -x 10 -y 140 -W 280 -H 50 " + Quoted(out) + " " + Quoted(ppm));
        const std::string pixels = testsupport::ReadFile(ppm + "-1.pgm");
        std::size_t dark = 0;
        for (std::size_t i = pixels.size() - 280 * 50; i < pixels.size(); ++i)
            dark += static_cast<unsigned char>(pixels[i]) < 128 ? 1 : 0;
        EXPECT_GT(dark, 20u);
    }
}
#endif

}  // namespace
}  // namespace hostile
