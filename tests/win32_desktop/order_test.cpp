// The Windows back end under the desktop program, on the recording fake of
// the Win32 calls: the calls and their order, from the common controls to
// the destroyed dialog, and the painting of the minimized window.
#include "tests/support/work_folder.h"
#include "tests/win32_desktop/fake_system_calls.h"

#include "platform/win32/win32_desktop.h"
#include "res/resource.h"
#include "res/texts.h"
#include "shell/pdfform_app.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The expected calls show where this data ends up: the two quoted words of the first line become
// out.XFDF and form.PDF in fields 1001 and 1002. Every line ends in CRLF.
const std::string kDataFile = "\"out form\"\r\n\"Jmeno\" \"Jan\"\r\n";

// This builds the fake registry as a map from key path to default value. The expected list reads
// it in two passes. In the first, .pdf gives the ProgID, and the ProgID's name is searched with
// _mbsstr. In the second, .pdf is read again and then the ProgID's open command is read.
std::map<std::string, std::optional<std::string>> AcrobatRegistry(const std::string& command) {
    return {{".pdf", "AcroExch.Document"},
            {"AcroExch.Document", "Adobe Acrobat"},
            {"AcroExch.Document\\shell\\open\\command", command}};
}

// Each test runs inside the fixture's work folder, so relative files such as data.txt are written
// there, and the expected XFDF path below is built from the current folder.
class Win32Order : public InWorkFolder {};

TEST_F(Win32Order, WholeRunWithAcrobatFallback) {
    WriteFile("data.txt", kDataFile);
    // form.PDF is created empty, and the run still names it in field 1002.
    WriteFile("form.PDF", "");
    FakeSystemCalls calls;
    calls.arguments = {"data.txt"};
    // The command keeps %1 in quotes. The WinExec line expects %1 to be replaced by the XFDF path,
    // and the quotes to stay around it.
    calls.registry = AcrobatRegistry("acro \"%1\"");

    {
        // The inner block ends the desktop's life before the comparison. This means any call made
        // while it is torn down is already recorded.
        win32::Win32Desktop desktop(calls);
        RunPdfForm(desktop);
    }

    // This is the path that ShellExecute and WinExec receive: the current folder joined with a
    // forward slash to the output name.
    const std::string xfdf = std::filesystem::current_path().string() + "/out.XFDF";
    // The dialog's three fields are set empty once, before the icons and text 145, and are filled
    // only after the data file is read. The XFDF is first handed to ShellExecute. After that the
    // registry is walked twice, and then WinExec gets the Acrobat command.
    const std::vector<std::string> expected = {
        "InitCommonControls",
        "LoadIcon 135",
        "CreateDialog 102",
        "SetDlgItemText 1000 ",  // the base initialization's transfer
        "SetDlgItemText 1001 ",
        "SetDlgItemText 1002 ",
        "SetIcon big app",
        "SetIcon small app",
        "LoadString 145",
        std::string("SetDlgItemText 145 ") + PDFFORM_TEXT_145,
        "SetCursor wait",  // reading the data file
        "SetCursor arrow",
        "SetDlgItemText 1000 data.txt",
        "SetDlgItemText 1001 out.XFDF",
        "SetDlgItemText 1002 form.PDF",
        "CreateDialog done",
        "ShowWindow 1",
        "UpdateWindow",
        "SetCursor wait",  // writing the XFDF file
        "SetCursor arrow",
        "ShellExecute open " + xfdf + " 3 (file there)",
        "RegOpenKey .pdf",
        "RegQueryValueEx .pdf",
        "RegCloseKey .pdf",
        "RegOpenKey AcroExch.Document",
        "RegQueryValueEx AcroExch.Document",
        "_mbsstr Adobe Acrobat",
        "RegCloseKey AcroExch.Document",
        "RegOpenKey .pdf",
        "RegQueryValueEx .pdf",
        "RegCloseKey .pdf",
        "RegOpenKey AcroExch.Document\\shell\\open\\command",
        "RegQueryValueEx AcroExch.Document\\shell\\open\\command",
        "RegCloseKey AcroExch.Document\\shell\\open\\command",
        "SetCursor wait",
        "WinExec acro \"" + xfdf + "\" 10",
        "SetCursor wait",  // restored after the call
        "SetCursor arrow",
        "DestroyWindow",
    };
    // The whole vector is compared, so the order is checked as well as the content. A call that is
    // added, dropped or moved fails the test.
    EXPECT_EQ(calls.calls, expected);
}

TEST_F(Win32Order, MessageOfTheChecksIsOwnedByTheDialogBeforeItIsShown) {
    FakeSystemCalls calls;
    // missing.txt is never written, so the check of the data file fails and a box names the file.
    calls.arguments = {"missing.txt"};
    {
        win32::Win32Desktop desktop(calls);
        RunPdfForm(desktop);
    }
    // The slice needs at least five recorded calls, or end() - 5 would fall before begin().
    const std::vector<std::string> tail(calls.calls.end() - 5, calls.calls.end());
    // The box comes before "CreateDialog done" and ShowWindow, so the error shows while the dialog
    // exists but is not yet visible. ownedByDialog below confirms that the box belongs to it.
    EXPECT_EQ(tail, (std::vector<std::string>{std::string("MessageBox ") + PDFFORM_TEXT_146 + "missing.txt",
                                              "CreateDialog done", "ShowWindow 1", "UpdateWindow",
                                              "DestroyWindow"}));
    ASSERT_EQ(calls.messages.size(), 1u);
    EXPECT_EQ(calls.messages[0].icon, win32::BoxIcon::error);
    EXPECT_TRUE(calls.messages[0].ownedByDialog);
    // The hidden fields keep the empty texts of the first transfer.
    EXPECT_EQ(calls.controls[IDC_DATA_FILE], "");
    EXPECT_EQ(calls.controls[IDC_XFDF_FILE], "");
    EXPECT_EQ(calls.controls[IDC_PDF_FILE], "");
}

// The framework's messages carry the exclamation icon; after the dialog is
// gone a message has no owner.
TEST(Win32Messages, IconAndOwner) {
    FakeSystemCalls calls;
    win32::Win32Desktop desktop(calls);
    // Nothing here creates a dialog, so the box has nothing to belong to. The warning icon maps to
    // exclamation.
    desktop.ShowMessage("x", desktop::MessageIcon::warning);
    ASSERT_EQ(calls.messages.size(), 1u);
    EXPECT_EQ(calls.messages[0].icon, win32::BoxIcon::exclamation);
    EXPECT_FALSE(calls.messages[0].ownedByDialog);
}

// A dialog the program keeps up while the test paints it.
class PaintEvents : public desktop::ProgressEvents {
public:
    // The fake is held by reference, so it must outlive these events.
    explicit PaintEvents(FakeSystemCalls& calls) : m_calls(calls) {}
    void OnCreated(desktop::ProgressWindow&) override {}
    void OnShown() override {
        // Clearing first drops every creation call, so painted holds only what OnPaint records.
        m_calls.calls.clear();
        // dialog is dereferenced without a check. This relies on OnShown running only while the
        // fake holds a created dialog.
        m_calls.dialog->OnPaint();
        painted = m_calls.calls;
        dragIcon = m_calls.dialog->OnQueryDragIcon();
    }
    std::vector<std::string> painted;
    // dragIcon stays nullptr unless OnShown ran during ShowProgressWindow.
    win32::Icon dragIcon = nullptr;

private:
    FakeSystemCalls& m_calls;
};

// The expected offsets match (size - 32 + 1) / 2 in integer division. For 318 by 58 that gives
// 287/2 = 143 and 27/2 = 13. For 101 by 33 it gives 35 and 1. For 20 by 10 it gives -11/2 = -5 and
// -21/2 = -10, where flooring would give -6 and -11.
TEST(Win32Paint, MinimizedWindowShowsTheIconCentred) {
    struct PaintCase {
        int clientWidth, clientHeight;
        std::string drawn;
    };
    // Icons are 32 x 32; the offset is truncated toward zero.
    const std::vector<PaintCase> cases = {
        {318, 58, "DrawIcon 143 13 app"},
        {101, 33, "DrawIcon 35 1 app"},
        {20, 10, "DrawIcon -5 -10 app"},
    };
    for (const PaintCase& c : cases) {
        FakeSystemCalls calls;
        // iconic makes the fake report the window as minimized, which selects the icon-drawing
        // branch of OnPaint.
        calls.iconic = true;
        calls.clientRect = {0, 0, c.clientWidth, c.clientHeight};
        win32::Win32Desktop desktop(calls);
        PaintEvents events(calls);
        // painted is checked after this returns, which relies on OnShown having been called during
        // it.
        desktop.ShowProgressWindow(events);
        EXPECT_EQ(events.painted,
                  (std::vector<std::string>{"BeginPaint", "IconEraseBackground dc", c.drawn, "EndPaint dc"}));
    }
}

TEST(Win32Paint, NormalWindowIsPaintedAsADialogAndDragIconIsTheAppIcon) {
    FakeSystemCalls calls;
    win32::Win32Desktop desktop(calls);
    PaintEvents events(calls);
    desktop.ShowProgressWindow(events);
    // A window that is not minimized records only BeginPaint and EndPaint, with no background
    // erase or icon.
    EXPECT_EQ(events.painted, (std::vector<std::string>{"BeginPaint", "EndPaint dc"}));
    // The drag icon is the fake's icon object itself, the same one the app icon resolves to.
    EXPECT_EQ(events.dragIcon, &calls.icon);
}

}  // namespace
