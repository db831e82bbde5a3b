// pdfform-convert --pdf OUT.pdf DATAFILE: the filled form straight from a
// data file, in code page 852 and in UTF-8.

#include "tests/view/view_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using viewtest::Quoted;

// The expected name for both encodings: the code page 852 case must read back as exactly this
// UTF-8 text.
const std::string kName = "Řehoř Čížek ůě 20 °C «ano»";

// Runs the converter from inside dir, so out.pdf and the form named in the data resolve there;
// returns the exit status and fills output.
int Convert(const viewtest::TempDir& dir, const std::string& dataFile, std::string* output) {
    return viewtest::Run("cd " + Quoted(dir.path()) + " && " + Quoted(PDFFORM_CONVERT_EXE) + " --pdf out.pdf " +
                             Quoted(dataFile),
                         output);
}

TEST(ConvertPdf, FillsTheFormThatTheDataFileNames) {
    // Both cases give the same fields, one in code page 852 bytes and one after a [UTF-8] line;
    // "Neni" is not in the form, so each run gives one warning.
    const struct {
        const char* what;
        std::string data;
    } cases[] = {
        {"code page 852",
         "\"f123 allfields\"\r\n\"Jmeno\" \"\xFC" "eho\xFD \xAC\xA1\xA7" "ek \x85\xD8 20 \xF8" "C \xAE" "ano\xAF\"\r\n"
         "\"Poznamka\" \"$RichText$font-size:10pt$Prvn\xA1 \xFD\xA0" "dek~Druh\xEC $Span$font-weight:bold$tu\x9Fn\xD8"
         "$/Span$ konec\"\r\n\"Pohlavi\" \"Z\"\r\n\"Neni\" \"x\"\r\n"},
        {"UTF-8",
         "[UTF-8]\r\n\"f123 allfields\"\r\n\"Jmeno\" \"" + kName + "\"\r\n"
         "\"Poznamka\" \"$RichText$font-size:10pt$První řádek\r\nDruhý $Span$font-weight:bold$tučně$/Span$ "
         "konec\"\r\n\"Pohlavi\" \"Z\"\r\n\"Neni\" \"x\"\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        viewtest::TempDir dir;
        // The data's first line names "f123 allfields", and the converter looks for allfields.PDF,
        // upper-case extension included, in the working folder.
        fs::copy_file(viewtest::Fixture("forms/allfields.pdf"), dir / "allfields.PDF");
        viewtest::WriteFile(dir / "data.txt", c.data);
        std::string output;
        ASSERT_EQ(Convert(dir, "data.txt", &output), 0) << output;
        EXPECT_EQ(output, "pdfform-convert: warning: field \"Neni\": not in the form\n");
        auto fields = viewtest::ReadFields(dir / "out.pdf");
        EXPECT_EQ(fields["Jmeno"].text, kName);
        // The 852 data breaks the line with ~ and the UTF-8 data with CRLF; both must give one
        // newline, and the $RichText$ and $Span$ markers with their styles leave no text behind.
        EXPECT_EQ(fields["Poznamka"].text, "První řádek\nDruhý tučně konec");
        // Value Z turns on the second of Pohlavi's two buttons.
        EXPECT_EQ(fields["Pohlavi"].buttonOn, (std::vector<bool>{false, true}));
        // qpdf --check exits 0 only when it finds neither errors nor warnings.
        EXPECT_EQ(viewtest::Run("qpdf --check " + Quoted(dir / "out.pdf")), 0);
    }
}

TEST(ConvertPdf, FailsWithAMessageWhenTheFormCannotBeFilled) {
    viewtest::TempDir dir;
    // No nothere.PDF exists, so the run must end with status 1 and write no out.pdf.
    viewtest::WriteFile(dir / "data.txt", "\"f123 nothere\"\r\n\"Jmeno\" \"Jan\"\r\n");
    std::string output;
    EXPECT_EQ(Convert(dir, "data.txt", &output), 1);
    EXPECT_EQ(output, "pdfform-convert: nothere.PDF: PDF form not found: No such file or directory\n");
    EXPECT_FALSE(fs::exists(dir / "out.pdf"));
}

// --flatten: the values are part of the pages, as poppler and MuPDF draw
// them, and the copy has no fields left.
TEST(ConvertPdf, FlattenedCopyHasTheValuesOnItsPagesAndNoFields) {
    viewtest::TempDir dir;
    fs::copy_file(viewtest::Fixture("forms/allfields.pdf"), dir / "allfields.PDF");
    viewtest::WriteFile(dir / "data.txt", "[UTF-8]\r\n\"f123 allfields\"\r\n\"Jmeno\" \"" + kName +
                                              "\"\r\n\"Souhlas\" \"Ano\"\r\n\"Kraj\" \"Středočeský\"\r\n");
    std::string output;
    ASSERT_EQ(viewtest::Run("cd " + Quoted(dir.path()) + " && " + Quoted(PDFFORM_CONVERT_EXE) +
                                " --pdf out.pdf --flatten data.txt",
                            &output),
              0)
        << output;
    EXPECT_EQ(output, "");
    const std::string out = dir / "out.pdf";
    EXPECT_TRUE(viewtest::FormWidgets(out).empty());
    EXPECT_EQ(viewtest::AcroFormEntry(out, "/Fields"), "");
    // Each pair is a reader's command and what follows the file name; both write the page text to
    // standard output, and their diagnostics are dropped.
    for (const auto& [reader, after] : {std::pair{"pdftotext -layout ", " -"}, std::pair{"mutool draw -q -F txt -o - ", ""}}) {
        std::string text;
        EXPECT_EQ(viewtest::Run(reader + Quoted(out) + after + " 2>/dev/null", &text), 0) << reader;
        for (const std::string& value : {kName, std::string("Středočeský")})
            EXPECT_NE(text.find(value), std::string::npos) << reader << ": " << value << " not in\n" << text;
    }
    // The check box's tick is drawn on the page.
    const viewtest::Box box = viewtest::FieldBox(viewtest::Fixture("forms/allfields.pdf"), "Souhlas");
    // The box comes from the unfilled form, and the flattened page must have more than 5 extra
    // dark pixels there.
    EXPECT_GT(viewtest::DarkPixels(out, box, 2), viewtest::DarkPixels(viewtest::Fixture("forms/allfields.pdf"), box, 2) + 5);
    std::string mupdf;
    // grep exits 1 when no line is left once the ICC notices are dropped, so status 1 means mutool
    // printed nothing else.
    EXPECT_EQ(viewtest::Run("mutool draw -q -o /dev/null " + Quoted(out) + " 2>&1 | grep -v 'ICC support'", &mupdf), 1)
        << mupdf;
    EXPECT_EQ(viewtest::RenderWarnings(out), "");
    EXPECT_EQ(viewtest::Run("qpdf --check " + Quoted(out), &output), 0) << output;
}

TEST(ConvertPdf, FlattenNeedsPdf) {
    viewtest::TempDir dir;
    viewtest::WriteFile(dir / "data.txt", "\"f123 allfields\"\r\n");
    std::string output;
    // --flatten without --pdf must end with status 2 and name the missing option.
    EXPECT_EQ(viewtest::Run(Quoted(PDFFORM_CONVERT_EXE) + " --flatten " + Quoted(dir / "data.txt"), &output), 2);
    EXPECT_NE(output.find("option --flatten needs --pdf"), std::string::npos) << output;
}

// pdfform-convert runs the fill worker pdfform-fill where the installation
// puts it (bin/../libexec/pdfform/), or beside itself as in the build tree;
// without one it says that the form could not be filled, and the XFDF file
// is written all the same.
TEST(ConvertPdf, FindsItsFillWorkerWhereItIsInstalled) {
    const struct {
        const char* what;
        std::string worker;  // where pdfform-fill goes, under the folder; empty: nowhere
        int status;
        std::string output;
    } cases[] = {
        {"installed", "libexec/pdfform/pdfform-fill", 0, "pdfform-convert: warning: field \"Neni\": not in the form\n"},
        {"beside", "bin/pdfform-fill", 0, "pdfform-convert: warning: field \"Neni\": not in the form\n"},
        {"none", "", 1, "pdfform-convert: allfields.PDF: the form could not be filled: its worker DIR/bin/pdfform-fill is missing\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        viewtest::TempDir dir;
        fs::create_directories(dir / "bin");
        // The converter runs from a copy in dir/bin, so where it looks for the worker depends on
        // that copy's own location.
        fs::copy_file(PDFFORM_CONVERT_EXE, dir / "bin/pdfform-convert");
        if (!c.worker.empty()) {
            fs::create_directories(fs::path(dir / c.worker).parent_path());
            fs::copy_file(PDFFORM_FILL_EXE, dir / c.worker);
        }
        fs::copy_file(viewtest::Fixture("forms/allfields.pdf"), dir / "allfields.PDF");
        viewtest::WriteFile(dir / "data.txt", "\"f123 allfields\"\r\n\"Jmeno\" \"Jan\"\r\n\"Neni\" \"x\"\r\n");
        std::string output;
        EXPECT_EQ(viewtest::Run("cd " + Quoted(dir.path()) + " && bin/pdfform-convert --pdf out.pdf data.txt", &output),
                  c.status);
        std::string expected = c.output;
        if (const std::size_t at = expected.find("DIR"); at != std::string::npos)
            expected.replace(at, 3, dir.path().string());
        EXPECT_EQ(output, expected);
        // The XFDF file takes its name from the form id f123 and must be written in every case,
        // even when filling fails.
        EXPECT_TRUE(fs::exists(dir / "f123.XFDF"));
        // out.pdf exists only when the run succeeded.
        EXPECT_EQ(fs::exists(dir / "out.pdf"), c.status == 0);
    }
}

// Without --pdf, pdfform-convert loads no PDF, XML, GLib or GUI library: the
// filling runs in pdfform-fill.
TEST(ConvertPdf, TheConverterLoadsNoPdfXmlOrGlibLibrary) {
    viewtest::TempDir dir;
    viewtest::WriteFile(dir / "data.txt", "\"f123 form\"\r\n\"Jmeno\" \"Jan\"\r\n");
    std::string output;
    // LD_DEBUG=libs makes the dynamic loader print a "calling init: " line with the path of each
    // library it starts.
    ASSERT_EQ(viewtest::Run("cd " + Quoted(dir.path()) + " && LD_DEBUG=libs " + Quoted(PDFFORM_CONVERT_EXE) +
                                " data.txt",
                            &output),
              0);
    std::vector<std::string> loaded;
    for (std::size_t at = output.find("calling init: "); at != std::string::npos;
         at = output.find("calling init: ", at + 1))
        loaded.push_back(output.substr(at + 14, output.find('\n', at) - at - 14));
    EXPECT_GE(loaded.size(), 2u);  // the C library and the loader at least
    for (const std::string& library : loaded) {
        for (const char* unwanted : {"qpdf", "expat", "glib", "gio", "gtk", "gdk", "cairo", "pango", "poppler",
                                     "jpeg", "libz."})
            EXPECT_EQ(library.find(unwanted), std::string::npos) << library;
    }
}

}  // namespace
