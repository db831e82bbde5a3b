// Target names as Linux names files: a code page 852 data file's paths are
// converted to UTF-8 before they are used, and a form named with ".pdf" in
// another case is found when ".PDF" is missing. Through the document, and
// end to end through pdfform-convert.
#include "convert/xmldoc.h"
#include "tests/support/message_log.h"
#include "tests/support/test_files.h"
#include "tests/support/xfdf_pieces.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

// Folder and file names with Czech letters, in UTF-8 as on disk and in
// code page 852 as the data file holds them.
const std::string kForms =
    "Formul\xC3\xA1\xC5\x99"
    "e";  // Formuláře
const std::string kForms852 =
    "Formul\xA0\xFD"
    "e";
const std::string kTax = "da\xC5\x88";  // daň
const std::string kTax852 = "da\xE5";
const std::string kRequests =
    "\xC5\xBD\xC3\xA1"
    "dosti";  // Žádosti
const std::string kRequests852 =
    "\xA6\xA0"
    "dosti";

struct Opened {
    std::string xfdfPath;
    std::string pdfPath;
};

// Opens a data file holding the target line "XFDFBASE PDFBASE" (in the
// folder dir), after the marker line when there is one.
Opened Open(const TempDir& dir, const std::string& marker, const std::string& xfdfBase,
            const std::string& pdfBase) {
    const std::string data = dir / "data.txt";
    WriteFile(data, marker + "\"" + xfdfBase + " " + pdfBase + "\"\r\n\"A\" \"1\"\r\n");
    MessageLog log;
    CXmlDoc doc;
    doc.SetPathName(CString(data), FALSE);
    EXPECT_EQ(doc.OpenDataFile(), TRUE);
    EXPECT_TRUE(log.messages().empty());
    return {doc.m_strXfdfPath.Str(), doc.m_strPdfPath.Str()};
}

TEST(SystemPathsTest, CodePage852PathsBecomeUtf8) {
    TempDir dir;
    const Opened opened =
        Open(dir, "", dir / (kRequests852 + "/f1"), dir / (kForms852 + "/" + kTax852));
    EXPECT_EQ(opened.xfdfPath, dir / (kRequests + "/f1.XFDF"));
    EXPECT_EQ(opened.pdfPath, dir / (kForms + "/" + kTax + ".PDF"));
    // A UTF-8 file's paths are UTF-8 already.
    const Opened utf8 = Open(dir, "[UTF-8]\r\n", dir / (kRequests + "/f1"), dir / (kForms + "/x"));
    EXPECT_EQ(utf8.xfdfPath, dir / (kRequests + "/f1.XFDF"));
    EXPECT_EQ(utf8.pdfPath, dir / (kForms + "/x.PDF"));
}

// The files in the form's folder, and the PDF path that opening gives.
struct FormCase {
    const char* what;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    std::string form;  // the name of the form's file that the path ends in
};

TEST(SystemPathsTest, FormNamedWithTheExtensionInAnotherCase) {
    const std::string tax = kTax;
    const FormCase cases[] = {
        {"only .pdf", {tax + ".pdf"}, {}, tax + ".pdf"},
        {"only .Pdf", {tax + ".Pdf"}, {}, tax + ".Pdf"},
        {".PDF is there", {tax + ".PDF", tax + ".pdf"}, {}, tax + ".PDF"},
        {"two other cases", {tax + ".pdf", tax + ".pDf"}, {}, tax + ".PDF"},
        {"the name in another case", {"DA\xC5\x87.pdf", "Da\xC5\x88.pdf"}, {}, tax + ".PDF"},
        {"other extensions", {tax + ".pdfx", tax + ".pd", tax + "pdf"}, {}, tax + ".PDF"},
        {"a folder named .pdf", {}, {tax + ".pdf"}, tax + ".PDF"},
        {"a folder and a file", {tax + ".Pdf"}, {tax + ".pdf"}, tax + ".Pdf"},
        {"nothing", {}, {}, tax + ".PDF"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        fs::create_directory(dir / kForms);
        for (const auto& name : c.files) WriteFile(dir / (kForms + "/" + name), "%PDF-1.4\n");
        for (const auto& name : c.folders) fs::create_directory(dir / (kForms + "/" + name));
        const std::string folder = dir / kForms;
        EXPECT_EQ(Open(dir, "", dir / "out", dir / (kForms852 + "/" + kTax852)).pdfPath,
                  folder + "/" + c.form)
            << c.what;
        EXPECT_EQ(Open(dir, "[UTF-8]\r\n", dir / "out", folder + "/" + kTax).pdfPath,
                  folder + "/" + c.form)
            << c.what << " (UTF-8)";
    }
}

// A relative path keeps its form: the folder as the data file names it.
TEST(SystemPathsTest, RelativeFormPathIsLookedUpFromTheCurrentFolder) {
    TempDir dir;
    fs::create_directory(dir / kForms);
    WriteFile(dir / (kForms + "/tax.pdf"), "%PDF-1.4\n");
    WriteFile(dir / "top.pdf", "%PDF-1.4\n");
    const fs::path old = fs::current_path();
    fs::current_path(dir.path());
    const Opened nested = Open(dir, "", "out", kForms852 + "/tax");
    const Opened top = Open(dir, "", "out", "top");
    fs::current_path(old);
    EXPECT_EQ(nested.pdfPath, kForms + "/tax.pdf");
    EXPECT_EQ(top.pdfPath, "top.pdf");
}

// pdfform-convert, run from a folder holding the folders that a code page
// 852 data file names: the XFDF is written where the UTF-8 name says, and
// its href names the form as it is on disk.
TEST(ConvertProgramTest, CzechFoldersAndAFormNamedPdf) {
    if (std::string(PDFFORM_CONVERT).empty()) GTEST_SKIP() << "pdfform-convert is not built";
    TempDir dir;
    fs::create_directory(dir / kRequests);
    fs::create_directory(dir / kForms);
    WriteFile(dir / (kForms + "/" + kTax + ".pdf"), "%PDF-1.4\n");
    WriteFile(dir / "data.txt", "\"" + kRequests852 + "/f1 " + kForms852 + "/" + kTax852 +
                                    "\"\r\n\"J\x82no\" \"Ji\xFD\xA1 & V\xD8ra\"\r\n");
    const std::string command = "cd '" + dir.path().string() + "' && '" + PDFFORM_CONVERT +
                                "' data.txt 2>'" + (dir / "stderr") + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(dir / "stderr");
    EXPECT_EQ(ReadFile(dir / (kRequests + "/f1.XFDF")),
              kHeader + FieldStart("J\xC3\xA9no") + kPlainStart +
                  "Ji\xC5\x99\xC3\xAD &amp; V\xC4\x9Bra" + kPlainEnd +
                  Footer(kForms + "/" + kTax + ".pdf"));
}

}  // namespace
