// pdfform-convert --pdf OUT.pdf DATAFILE: the filled form straight from a
// data file, in code page 852 and in UTF-8.

#include "tests/view/view_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using viewtest::Quoted;

const std::string kName = "Řehoř Čížek ůě 20 °C «ano»";

int Convert(const viewtest::TempDir& dir, const std::string& dataFile, std::string* output) {
    return viewtest::Run("cd " + Quoted(dir.path()) + " && " + Quoted(PDFFORM_CONVERT_EXE) + " --pdf out.pdf " +
                             Quoted(dataFile),
                         output);
}

TEST(ConvertPdf, FillsTheFormThatTheDataFileNames) {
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
        fs::copy_file(viewtest::Fixture("forms/allfields.pdf"), dir / "allfields.PDF");
        viewtest::WriteFile(dir / "data.txt", c.data);
        std::string output;
        ASSERT_EQ(Convert(dir, "data.txt", &output), 0) << output;
        EXPECT_EQ(output, "pdfform-convert: warning: field \"Neni\": not in the form\n");
        auto fields = viewtest::ReadFields(dir / "out.pdf");
        EXPECT_EQ(fields["Jmeno"].text, kName);
        EXPECT_EQ(fields["Poznamka"].text, "První řádek\nDruhý tučně konec");
        EXPECT_EQ(fields["Pohlavi"].buttonOn, (std::vector<bool>{false, true}));
        EXPECT_EQ(viewtest::Run("qpdf --check " + Quoted(dir / "out.pdf")), 0);
    }
}

TEST(ConvertPdf, FailsWithAMessageWhenTheFormCannotBeFilled) {
    viewtest::TempDir dir;
    viewtest::WriteFile(dir / "data.txt", "\"f123 nothere\"\r\n\"Jmeno\" \"Jan\"\r\n");
    std::string output;
    EXPECT_EQ(Convert(dir, "data.txt", &output), 1);
    EXPECT_EQ(output, "pdfform-convert: nothere.PDF: PDF form not found: No such file or directory\n");
    EXPECT_FALSE(fs::exists(dir / "out.pdf"));
}

}  // namespace
