// The order of the desktop program's steps, the hidden fields, the path
// limits and the painting of the minimized window, on the fake platform.
#include "tests/shell/shell_test_support.h"

#include "res/resource.h"
#include "res/texts.h"
#include "shell/pdfform_app.h"
#include "shell/pdfform_dlg.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::string kDataFile = "\"out form\"\r\n\"Jmeno\" \"Jan\"\r\n";

class ShellOrder : public InWorkFolder {};

TEST_F(ShellOrder, WholeRunWithAcrobatFallback) {
    WriteFile("data.txt", kDataFile);
    WriteFile("form.PDF", "");
    FakePlatform platform;
    platform.arguments = {"data.txt"};
    platform.registry = AcrobatRegistry("Adobe Acrobat", "acro \"%1\"");

    RunPdfForm(platform);

    const std::string xfdf = std::filesystem::current_path().string() + "/out.XFDF";
    const std::vector<std::string> expected = {
        "InitCommonControls",
        "LoadIcon 135",
        "CreateDialog 102",
        "SetDlgItemText 1000 ",  // the base initialization's transfer
        "SetDlgItemText 1001 ",
        "SetDlgItemText 1002 ",
        "SetIcon big app",
        "SetIcon small app",
        std::string("SetDlgItemText 145 ") + PDFFORM_TEXT_145,
        "BeginWaitCursor",  // reading the data file
        "EndWaitCursor",
        "SetDlgItemText 1000 data.txt",
        "SetDlgItemText 1001 out.XFDF",
        "SetDlgItemText 1002 form.PDF",
        "CreateDialog done",
        "ShowWindow 1",
        "BeginWaitCursor",  // writing the XFDF file
        "EndWaitCursor",
        "ShellOpen " + xfdf + " 3 (file there)",
        "RegOpenKey .pdf",
        "RegQueryDefaultValue .pdf",
        "RegCloseKey .pdf",
        "RegOpenKey AcroExch.Document",
        "RegQueryDefaultValue AcroExch.Document",
        "ContainsText Adobe Acrobat",
        "RegCloseKey AcroExch.Document",
        "RegOpenKey .pdf",
        "RegQueryDefaultValue .pdf",
        "RegCloseKey .pdf",
        "RegOpenKey AcroExch.Document\\shell\\open\\command",
        "RegQueryDefaultValue AcroExch.Document\\shell\\open\\command",
        "RegCloseKey AcroExch.Document\\shell\\open\\command",
        "BeginWaitCursor",
        "StartCommand acro \"" + xfdf + "\" 10",
        "RestoreWaitCursor",
        "EndWaitCursor",
        "DestroyWindow",
    };
    EXPECT_EQ(platform.calls, expected);
    ASSERT_EQ(platform.launches.size(), 1u);
    EXPECT_EQ(platform.launches[0].templ, "acro \"%1\"");
    EXPECT_EQ(platform.launches[0].file.Str(), xfdf);
}

TEST_F(ShellOrder, MessageOfTheChecksComesBeforeTheWindowIsShown) {
    FakePlatform platform;
    platform.arguments = {"missing.txt"};
    RunPdfForm(platform);
    const std::vector<std::string> tail(platform.calls.end() - 4, platform.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        std::string("MessageBox ") + PDFFORM_TEXT_146 + "missing.txt",
                        "CreateDialog done", "ShowWindow 1", "DestroyWindow"}));
    // The hidden fields keep the empty texts of the first transfer.
    EXPECT_EQ(platform.controls[IDC_DATA_FILE], "");
    EXPECT_EQ(platform.controls[IDC_XFDF_FILE], "");
    EXPECT_EQ(platform.controls[IDC_PDF_FILE], "");
}

TEST_F(ShellOrder, PdfFormMissingLeavesHiddenFieldsEmptyAndWritesNothing) {
    WriteFile("data.txt", kDataFile);
    FakePlatform platform;
    platform.arguments = {"data.txt"};
    RunPdfForm(platform);
    EXPECT_EQ(platform.controls[IDC_DATA_FILE], "");
    EXPECT_EQ(platform.controls[IDC_PDF_FILE], "");
    EXPECT_FALSE(std::filesystem::exists("out.XFDF"));
}

// An XFDF path that cannot be made absolute within 260 characters: the
// framework's message for it, owned by the dialog, and nothing written or
// started.
TEST_F(ShellOrder, RefusedXfdfPathIsReportedAndNothingIsLaunched) {
    const std::string base(300, 'x');
    WriteFile("data.txt", "\"" + base + " form\"\r\n");
    WriteFile("form.PDF", "");
    FakePlatform platform;
    platform.arguments = {"data.txt"};
    platform.registry = AcrobatRegistry("Adobe Acrobat", "acro %1");

    EXPECT_EQ(RunPdfForm(platform), 0);

    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].icon, os::MessageIcon::warning);
    EXPECT_TRUE(platform.messages[0].ownedByDialog);
    EXPECT_NE(platform.messages[0].text.find(base + ".XFDF"), std::string::npos)
        << platform.messages[0].text;
    EXPECT_TRUE(platform.CallsStartingWith("ShellOpen").empty());
    EXPECT_TRUE(platform.CallsStartingWith("RegOpenKey").empty());
    EXPECT_TRUE(platform.launches.empty());
    EXPECT_EQ(platform.calls.back(), "DestroyWindow");
}

// A data file path whose absolute form has 259 characters is found; one of
// 260 is too long, and the message says so.
TEST_F(ShellOrder, DataFilePathLimit) {
    for (const std::size_t length : {259u, 260u}) {
        const std::size_t folderLength = std::filesystem::current_path().string().size() + 1;
        std::string relative;
        std::size_t left = length - folderLength;
        while (left > 120) {
            relative += std::string(100, 'd') + "/";
            left -= 101;
        }
        relative += std::string(left, 'f');
        ASSERT_EQ(std::filesystem::absolute(relative).string().size(), length);
        WriteFile(relative, kDataFile);
        WriteFile("form.PDF", "");
        FakePlatform platform;
        platform.arguments = {CString(relative)};
        platform.shellOpenResult = 33;

        RunPdfForm(platform);

        if (length == 259) {
            EXPECT_TRUE(platform.messages.empty()) << platform.messages[0].text;
            EXPECT_TRUE(std::filesystem::exists("out.XFDF"));
        } else {
            ASSERT_EQ(platform.messages.size(), 1u);
            EXPECT_EQ(platform.messages[0].text, PDFFORM_TEXT_150 + relative);
        }
        std::filesystem::remove_all(std::string(100, 'd'));
    }
}

struct PaintCase {
    int clientWidth, clientHeight;
    std::string drawn;
};

TEST(ShellPaint, MinimizedWindowShowsTheIconCentred) {
    // Icons are 32 x 32; the offset is truncated toward zero.
    const std::vector<PaintCase> cases = {
        {318, 58, "DrawIcon 143 13 app"},
        {101, 33, "DrawIcon 35 1 app"},
        {20, 10, "DrawIcon -5 -10 app"},
    };
    for (const PaintCase& c : cases) {
        FakePlatform platform;
        CWinApp app(platform);
        CPdfFormDlg dlg(platform);
        dlg.Create(IDD_PDFFORM_DIALOG);
        platform.iconic = true;
        platform.clientRect = {0, 0, c.clientWidth, c.clientHeight};
        platform.calls.clear();
        platform.events->OnPaint();
        EXPECT_EQ(platform.calls, (std::vector<std::string>{"BeginPaint", "IconEraseBackground dc",
                                                            c.drawn, "EndPaint"}));
    }
}

TEST(ShellPaint, NormalWindowIsPaintedByTheDialogAndDragIconIsTheAppIcon) {
    FakePlatform platform;
    CWinApp app(platform);
    CPdfFormDlg dlg(platform);
    dlg.Create(IDD_PDFFORM_DIALOG);
    platform.calls.clear();
    platform.events->OnPaint();
    EXPECT_EQ(platform.calls, std::vector<std::string>{"DefaultPaint"});
    EXPECT_EQ(platform.events->OnQueryDragIcon(), &platform.icon);
}

}  // namespace
