// The Win32 calls of the Windows back end with the program's own resources
// (run under Wine with a display): the progress dialog and its messages,
// the texts, the registry reads and their limit, the text search, the wait
// cursor.
#include "platform/win32/registry_value.h"
#include "platform/win32/system_calls_windows.h"
#include "platform/win32/wait_cursor.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Reads at most 255 characters, enough for the captions and texts these tests compare.
std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// Records what the back end forwards to the dialog: how often initialisation and painting arrive,
// and whether the window was visible at initialisation. The drag icon is answered with the icon
// given at construction, so the test can see it come back.
class RecordingMessages : public win32::DialogMessages {
public:
    explicit RecordingMessages(win32::Icon icon) : m_icon(icon) {}
    bool OnInitDialog(win32::Window self) override {
        ++inits;
        visibleAtInit = IsWindowVisible(static_cast<HWND>(self)) != 0;
        return true;
    }
    void OnPaint() override { ++paints; }
    win32::Icon OnQueryDragIcon() override { return m_icon; }

    int inits = 0;
    int paints = 0;
    // Starts true, so an OnInitDialog that never arrives cannot by itself make the test's
    // EXPECT_FALSE pass.
    bool visibleAtInit = true;

private:
    win32::Icon m_icon;
};

class SystemCallsTest : public ::testing::Test {
protected:
    // Bound to this executable's module, whose resources hold the dialog template, icon and
    // strings that the tests load.
    win32::WindowsSystemCalls m_calls{GetModuleHandleW(nullptr)};
};

TEST_F(SystemCallsTest, DialogComesFromItsTemplateAndReportsToTheBackEnd) {
    win32::Icon icon = m_calls.LoadIcon(IDR_MAINFRAME);
    ASSERT_NE(icon, nullptr);
    RecordingMessages messages(icon);
    HWND dialog = static_cast<HWND>(m_calls.CreateDialog(IDD_PDFFORM_DIALOG, messages));
    ASSERT_NE(dialog, nullptr);

    EXPECT_EQ(messages.inits, 1);
    // Initialisation arrives before the dialog is shown, yet the dialog is visible once
    // CreateDialog returns.
    EXPECT_FALSE(messages.visibleAtInit);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(TextOf(dialog), L"PDF tiskopisy");
    // The WS_EX_APPWINDOW bit gives the dialog its own taskbar button.
    EXPECT_EQ(GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_APPWINDOW, WS_EX_APPWINDOW);
    const int edits[] = {IDC_DATA_FILE, IDC_XFDF_FILE, IDC_PDF_FILE};
    for (int id : edits) {
        HWND edit = GetDlgItem(dialog, id);
        ASSERT_NE(edit, nullptr) << id;
        EXPECT_EQ(ClassOf(edit), L"Edit") << id;
        // The three file edits are in the template but stay hidden; only the wait text is shown.
        EXPECT_FALSE(IsWindowVisible(edit)) << id;
    }
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDC_WAIT_TEXT)));

    // The handle must equal the icon RecordingMessages holds, which proves WM_QUERYDRAGICON
    // reaches OnQueryDragIcon.
    EXPECT_EQ(reinterpret_cast<win32::Icon>(SendMessageW(dialog, WM_QUERYDRAGICON, 0, 0)), icon);
    InvalidateRect(dialog, nullptr, TRUE);
    // UpdateWindow sends WM_PAINT at once for the invalidated area, so paints is counted before
    // the check.
    UpdateWindow(dialog);
    EXPECT_GE(messages.paints, 1);

    m_calls.DestroyWindow(dialog);
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(SystemCallsTest, CzechTextsReachTheWindowWhole) {
    RecordingMessages messages(nullptr);
    HWND dialog = static_cast<HWND>(m_calls.CreateDialog(IDD_PDFFORM_DIALOG, messages));
    ASSERT_NE(dialog, nullptr);
    m_calls.SetDlgItemText(dialog, IDC_WAIT_TEXT, m_calls.LoadString(IDS_WAIT_TEXT));
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_WAIT_TEXT)), L"Vy\u010dkejte na zobrazen\u00ed PDF tiskopisu.");
    m_calls.DestroyWindow(dialog);
}

// pdfform.exe's calls: texts and paths in UTF-8 reach the window whole,
// whatever the ANSI code page lacks, and registry values come back in UTF-8.
TEST_F(SystemCallsTest, Utf8TextsReachTheSystemWhole) {
    // With TextForm::utf8 the calls take and give UTF-8; the loaded string comes back with "č" as
    // C4 8D and "í" as C3 AD.
    win32::WindowsSystemCalls calls(GetModuleHandleW(nullptr), win32::WindowsSystemCalls::TextForm::utf8);
    EXPECT_EQ(calls.LoadString(IDS_WAIT_TEXT), CString("Vy\xc4\x8dkejte na zobrazen\xc3\xad PDF tiskopisu."));
    RecordingMessages messages(nullptr);
    HWND dialog = static_cast<HWND>(calls.CreateDialog(IDD_PDFFORM_DIALOG, messages));
    ASSERT_NE(dialog, nullptr);
    // A Czech and a Greek letter: no ANSI code page has both.
    calls.SetDlgItemText(dialog, IDC_PDF_FILE, CString("C:\\Formul\xc3\xa1\xc5\x99" "e\\\xce\xa9.PDF"));
    wchar_t text[64] = {};
    GetDlgItemTextW(dialog, IDC_PDF_FILE, text, 64);
    EXPECT_EQ(std::wstring(text), L"C:\\Formul\u00e1\u0159e\\\u03a9.PDF");
    calls.DestroyWindow(dialog);
    // The ASCII needle is found after a UTF-8 letter, and the search stays case-sensitive in this
    // mode.
    EXPECT_TRUE(calls.Mbsstr("Dokument aplikace Adobe Acrobat \xc4\x8d", "Adobe Acrobat"));
    EXPECT_FALSE(calls.Mbsstr("Adobe ACROBAT", "Adobe Acrobat"));
}

TEST_F(SystemCallsTest, StringsOfTheTable) {
    EXPECT_EQ(m_calls.LoadString(IDS_ACROBAT_NOT_FOUND), CString("Acrobat nebyl nalezen!"));
    EXPECT_EQ(m_calls.LoadString(IDS_PDF_FORM_NOT_FOUND), CString("Soubor s PDF sestavou nebyl nalezen!\r\n\r\n"));
    // An id the table lacks gives an empty text.
    EXPECT_TRUE(m_calls.LoadString(999).IsEmpty());
}

TEST_F(SystemCallsTest, CaptionIsTheProgramNameWithoutExtension) {
    EXPECT_EQ(win32::ProgramName(), L"win32_backend_tests");
}

// Registry values under HKEY_CLASSES_ROOT, read with the 260-byte limit and
// made texts as the back end's readers do.
class RegistryTest : public SystemCallsTest {
protected:
    static constexpr const char* kKey = "pdfformtest.limits";
    // Each test creates the key and deletes it again in TearDown, so cases start from the value
    // they store themselves.
    void SetUp() override { RegCreateKeyA(HKEY_CLASSES_ROOT, kKey, &m_key); }
    void TearDown() override {
        ::RegCloseKey(m_key);
        RegDeleteKeyA(HKEY_CLASSES_ROOT, kKey);
    }
    // Stores raw bytes of the given type as the key's default (unnamed) value, so a case can leave
    // out the terminating zero.
    void SetDefault(DWORD type, const std::string& bytes) {
        RegSetValueExA(m_key, "", 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                       static_cast<DWORD>(bytes.size()));
    }
    HKEY m_key = nullptr;
};

TEST_F(RegistryTest, DefaultValueWithinTheLimit) {
    // A REG_SZ of 259 letters plus its zero is 260 bytes and fits, while 260 letters plus a zero
    // do not. Binary data of 259 bytes fits once a zero is added, but 260 bytes do not.
    struct Case {
        const char* what;
        DWORD type;
        std::string stored;
        std::optional<std::string> text;  // nullopt: refused as too long
    } cases[] = {
        {"a text", REG_SZ, std::string("Adobe Acrobat\0", 14), "Adobe Acrobat"},
        {"259 characters: fits", REG_SZ, std::string(259, 'x') + '\0', std::string(259, 'x')},
        {"260 characters: does not fit", REG_SZ, std::string(260, 'x') + '\0', std::nullopt},
        {"no zero byte: one is added", REG_BINARY, "abc", "abc"},
        {"259 bytes, no zero byte: one is added", REG_BINARY, std::string(259, 'x'), std::string(259, 'x')},
        {"260 bytes, no zero byte: does not fit", REG_BINARY, std::string(260, 'x'), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetDefault(c.type, c.stored);
        win32::RegKey key = nullptr;
        ASSERT_EQ(m_calls.RegOpenKey(kKey, key), win32::kRegSuccess);
        char buffer[win32::kRegValueLimit + 1];
        // size is set to the limit, not to the buffer's length, so the query itself keeps to the
        // limit; the buffer has one byte more.
        unsigned long size = win32::kRegValueLimit;
        const long result = m_calls.RegQueryDefaultValue(key, buffer, size);
        // A value counts as read only when the query succeeds and TerminateRegValue accepts the
        // returned size.
        const bool read = result == win32::kRegSuccess &&
                          win32::TerminateRegValue(buffer, win32::kRegValueLimit, size);
        if (c.text) {
            EXPECT_TRUE(read);
            EXPECT_EQ(std::string(buffer), *c.text);
        } else {
            EXPECT_FALSE(read);
        }
        m_calls.RegCloseKey(key);
    }
}

// With UTF-8 texts the limit stays in bytes of the ANSI code page, and the
// value must fit the buffer in UTF-8 too.
TEST_F(RegistryTest, Utf8ValuesWithinTheLimit) {
    win32::WindowsSystemCalls calls(GetModuleHandleW(nullptr), win32::WindowsSystemCalls::TextForm::utf8);
    // The byte E1 becomes two UTF-8 bytes, so 200 of them make 400 bytes. That is too long even
    // though the 201 stored bytes fit the ANSI limit.
    struct Case {
        const char* what;
        std::string stored;
        std::optional<std::string> text;
    } cases[] = {
        {"a letter of the ANSI code page", std::string("Adobe \xe1\0", 8), "Adobe \xc3\xa1"},
        {"200 such letters: 400 bytes in UTF-8", std::string(200, '\xe1') + '\0', std::nullopt},
        {"ASCII up to the limit", std::string(259, 'x') + '\0', std::string(259, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetDefault(REG_SZ, c.stored);
        win32::RegKey key = nullptr;
        ASSERT_EQ(calls.RegOpenKey(kKey, key), win32::kRegSuccess);
        char buffer[win32::kRegValueLimit + 1];
        unsigned long size = win32::kRegValueLimit;
        const long result = calls.RegQueryDefaultValue(key, buffer, size);
        const bool read = result == win32::kRegSuccess &&
                          win32::TerminateRegValue(buffer, win32::kRegValueLimit, size);
        EXPECT_EQ(read, c.text.has_value());
        // The content is compared only when the value was read, so a refusal is not reported a
        // second time as wrong text.
        if (c.text && read) {
            EXPECT_EQ(std::string(buffer), *c.text);
        }
        calls.RegCloseKey(key);
    }
}

TEST_F(RegistryTest, MissingKeysAreNotFound) {
    win32::RegKey key = nullptr;
    EXPECT_EQ(m_calls.RegOpenKey("pdfformtest.none", key), win32::kRegNotFound);
}

// The search is the run-time library's _mbsstr. (Wine's compares bytes, so
// its handling of double-byte characters cannot be seen here.)
TEST_F(SystemCallsTest, TextSearchIsExactAndCaseSensitive) {
    // The needle must appear exactly: a different case or a doubled space misses it, and an empty
    // text never contains it.
    struct Case {
        const char* text;
        bool found;
    } cases[] = {
        {"Adobe Acrobat Document", true},
        {"Dokument aplikace Adobe Acrobat", true},
        {"Adobe ACROBAT Document", false},
        {"Adobe  Acrobat", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_calls.Mbsstr(c.text, "Adobe Acrobat"), c.found) << c.text;
    }
}

TEST_F(SystemCallsTest, WaitCursorEndsWhereItBegan) {
    HCURSOR arrow = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    HCURSOR wait = LoadCursorW(nullptr, MAKEINTRESOURCEW(32514));   // IDC_WAIT
    // Begin calls nest. Only the End that closes the first Begin brings back the cursor that was
    // shown when that Begin ran, and Restore shows the wait cursor again after something else
    // changed it.
    win32::WaitCursor cursor(m_calls);
    ::SetCursor(arrow);
    cursor.Begin();
    EXPECT_EQ(GetCursor(), wait);
    cursor.Begin();
    ::SetCursor(arrow);
    cursor.Restore();
    EXPECT_EQ(GetCursor(), wait);
    cursor.End();
    // After the first End, one Begin is still open, so the wait cursor stays.
    EXPECT_EQ(GetCursor(), wait);
    cursor.End();
    // The outer End brings back the arrow that was shown when the first Begin ran.
    EXPECT_EQ(GetCursor(), arrow);
}

}  // namespace
