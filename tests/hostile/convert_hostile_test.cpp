// pdfform-convert on hostile data files, targets and forms: what it says,
// its exit status, what it writes on standard output, and every file it
// writes or removes.

#include "tests/hostile/hostile_support.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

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
        {"PdfOverTheFormItself", DataAndForm, "pdfform-convert --pdf form.PDF data.txt", 1,
         prefix + "form.PDF: the filled copy would replace the PDF form itself\n", {"+work/f.XFDF"}},
        {"PdfOverALinkToTheForm",
         [](const Stage& s) {
             DataAndForm(s);
             fs::create_hard_link(s / "work/form.PDF", s / "work/hard.pdf");
             s.Link("work/soft.pdf", "form.PDF");
         },
         "pdfform-convert --pdf hard.pdf data.txt; pdfform-convert --pdf soft.pdf data.txt", 1,
         prefix + "hard.pdf: the filled copy would replace the PDF form itself\n" + prefix +
             "soft.pdf: the filled copy would replace the PDF form itself\n",
         {"+work/f.XFDF"}},
        {"PdfOnStandardOutput", DataAndForm, "pdfform-convert --pdf - data.txt", 0, "", {"+work/f.XFDF"}, "%PDF-"},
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
        {"DataFileHeldForAMoment", DataAndForm,
         "(exec 3>>data.txt; sleep 0.4) & sleep 0.1; pdfform-convert data.txt; wait", 0, "", {"+work/f.XFDF"}},
        {"DataFileHeldForLong", DataAndForm,
         "(exec 3>>data.txt; sleep 3) & sleep 0.1; pdfform-convert data.txt; s=$?; wait; exit $s", 1,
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
