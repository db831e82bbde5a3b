// The Windows back end with the program's own resources (run under Wine
// with a display): the progress dialog and its messages, the texts, the
// registry reads and their limit, the wait cursor.
#include "platform/win32/win32_platform.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// At most 255 characters plus the terminator are read; a longer title comes back cut.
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

// Counts the dialog callbacks the platform forwards, and answers WM_QUERYDRAGICON with the icon it
// was given, so the test can see that answer reach the window.
class RecordingEvents : public os::DialogEvents {
public:
    explicit RecordingEvents(os::IconHandle icon) : m_icon(icon) {}
    BOOL OnInitDialog(os::WindowHandle self) override {
        ++inits;
        // Records visibility during WM_INITDIALOG; the test expects the dialog still hidden then
        // and shown once creation returns.
        visibleAtInit = IsWindowVisible(static_cast<HWND>(self)) != 0;
        return TRUE;
    }
    void OnPaint() override { ++paints; }
    os::IconHandle OnQueryDragIcon() override { return m_icon; }

    int inits = 0;
    int paints = 0;
    bool visibleAtInit = true;

private:
    os::IconHandle m_icon;
};

class Win32PlatformTest : public ::testing::Test {
protected:
    // Resources come from the test executable's own module, so the dialog template, icon and
    // strings must be linked into it.
    win32::Win32Platform m_platform{GetModuleHandleW(nullptr)};
};

TEST_F(Win32PlatformTest, DialogComesFromTemplate102AndReportsToTheProgram) {
    os::IconHandle icon = m_platform.LoadIcon(IDR_MAINFRAME);
    ASSERT_NE(icon, nullptr);
    RecordingEvents events(icon);
    HWND dialog =
        static_cast<HWND>(m_platform.CreateDialogFromTemplate(IDD_PDFFORM_DIALOG, events));
    ASSERT_NE(dialog, nullptr);

    EXPECT_EQ(events.inits, 1);
    EXPECT_FALSE(events.visibleAtInit);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(TextOf(dialog), L"PDF tiskopisy");
    // WS_EX_APPWINDOW gives the dialog a taskbar button of its own.
    EXPECT_EQ(GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_APPWINDOW, WS_EX_APPWINDOW);
    const int edits[] = {IDC_DATA_FILE, IDC_XFDF_FILE, IDC_PDF_FILE};
    for (int id : edits) {
        HWND edit = GetDlgItem(dialog, id);
        ASSERT_NE(edit, nullptr) << id;
        EXPECT_EQ(ClassOf(edit), L"Edit") << id;
        // The three file edits exist in the template but stay hidden; of the controls checked,
        // only the wait text is shown.
        EXPECT_FALSE(IsWindowVisible(edit)) << id;
    }
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, IDC_WAIT_TEXT)));

    // The icon handle comes back as the message's LRESULT, hence the cast.
    EXPECT_EQ(reinterpret_cast<os::IconHandle>(SendMessageW(dialog, WM_QUERYDRAGICON, 0, 0)), icon);
    // InvalidateRect marks the whole client area dirty and UpdateWindow sends WM_PAINT at once, so
    // the count has risen before the check.
    InvalidateRect(dialog, nullptr, TRUE);
    UpdateWindow(dialog);
    EXPECT_GE(events.paints, 1);

    m_platform.DestroyWindow(dialog);
    EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(Win32PlatformTest, CzechTextsReachTheWindowWhole) {
    RecordingEvents events(nullptr);
    HWND dialog =
        static_cast<HWND>(m_platform.CreateDialogFromTemplate(IDD_PDFFORM_DIALOG, events));
    ASSERT_NE(dialog, nullptr);
    // The text goes from the string table into a CString and then to the window, so this checks
    // that Czech letters survive both steps whole.
    m_platform.SetDlgItemText(dialog, IDC_WAIT_TEXT, m_platform.LoadString(IDS_WAIT_TEXT));
    EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_WAIT_TEXT)),
              L"Vy\u010dkejte na zobrazen\u00ed PDF tiskopisu.");
    m_platform.DestroyWindow(dialog);
}

TEST_F(Win32PlatformTest, StringsOfTheTable) {
    EXPECT_EQ(m_platform.LoadString(IDS_ACROBAT_NOT_FOUND), CString("Acrobat nebyl nalezen!"));
    EXPECT_EQ(m_platform.LoadString(IDS_PDF_FORM_NOT_FOUND),
              CString("Soubor s PDF sestavou nebyl nalezen!\r\n\r\n"));
    // An id absent from the string table gives an empty string, not an error.
    EXPECT_TRUE(m_platform.LoadString(999).IsEmpty());
}

TEST_F(Win32PlatformTest, CaptionIsTheProgramNameWithoutExtension) {
    EXPECT_EQ(win32::ProgramName(), L"win32_backend_tests");
}

// Registry values under HKEY_CLASSES_ROOT, read with the 260-byte limit.
class RegistryTest : public Win32PlatformTest {
protected:
    // The key is created in SetUp and deleted in TearDown; RegDeleteKeyA removes it only while it
    // has no subkeys.
    static constexpr const char* kKey = "pdfformtest.limits";
    void SetUp() override { RegCreateKeyA(HKEY_CLASSES_ROOT, kKey, &m_key); }
    void TearDown() override {
        RegCloseKey(m_key);
        RegDeleteKeyA(HKEY_CLASSES_ROOT, kKey);
    }
    // Writes the key's unnamed default value with the given type, storing the bytes exactly as
    // given, with or without a zero byte.
    void SetDefault(DWORD type, const std::string& bytes) {
        RegSetValueExA(m_key, "", 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                       static_cast<DWORD>(bytes.size()));
    }
    HKEY m_key = nullptr;
};

TEST_F(RegistryTest, DefaultValueWithinTheLimit) {
    struct Case {
        const char* what;
        DWORD type;
        std::string stored;
        long result;
        std::string read;  // with its zero byte
    } cases[] = {
        {"a text", REG_SZ, std::string("Adobe Acrobat\0", 14), os::kRegSuccess,
         std::string("Adobe Acrobat\0", 14)},
        {"259 characters: fits", REG_SZ, std::string(259, 'x') + '\0', os::kRegSuccess,
         std::string(259, 'x') + '\0'},
        {"260 characters: does not fit", REG_SZ, std::string(260, 'x') + '\0', os::kRegMoreData,
         ""},
        {"no zero byte: one is added", REG_BINARY, "abc", os::kRegSuccess, std::string("abc\0", 4)},
        {"260 bytes, no zero byte: does not fit", REG_BINARY, std::string(260, 'x'),
         os::kRegMoreData, ""},
    };
    // A value fits only if it and its zero byte fit in the 260-byte buffer: 259 characters plus
    // zero is 260 bytes and fits, but 260 plus zero is 261 and gives kRegMoreData. Three
    // REG_BINARY bytes read back as four because a zero is added, and 260 bytes leave no room for
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetDefault(c.type, c.stored);
        os::RegKey key = nullptr;
        ASSERT_EQ(m_platform.RegOpenKey(kKey, key), os::kRegSuccess);
        char buffer[260];
        // size goes in as the buffer's capacity and comes back as the count of bytes read, zero
        // byte included.
        unsigned long size = sizeof buffer;
        EXPECT_EQ(m_platform.RegQueryDefaultValue(key, buffer, size), c.result);
        if (c.result == os::kRegSuccess) {
            EXPECT_EQ(std::string(buffer, size), c.read);
        }
        // The key is reopened and closed in each round, so every case reads the value just
        // written.
        m_platform.RegCloseKey(key);
    }
}

TEST_F(RegistryTest, MissingKeysAreNotFound) {
    os::RegKey key = nullptr;
    EXPECT_EQ(m_platform.RegOpenKey("pdfformtest.none", key), os::kRegNotFound);
    // The name carries an embedded zero after "pdfformtest.limits". Cut there, it would open the
    // key made in SetUp, so kRegNotFound shows the whole 20 bytes are looked up.
    EXPECT_EQ(m_platform.RegOpenKey(CString("pdfformtest.limits\0x", 20), key), os::kRegNotFound);
}

// The search is the run-time library's _mbsstr. (Wine's compares bytes, so
// its handling of double-byte characters cannot be seen here.)
TEST_F(Win32PlatformTest, TextSearchIsExactAndCaseSensitive) {
    // The cases cover an exact match, a match inside longer text, a case difference, a doubled
    // space and empty text.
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
        EXPECT_EQ(m_platform.ContainsText(c.text, "Adobe Acrobat"), c.found) << c.text;
    }
}

TEST_F(Win32PlatformTest, WaitCursorEndsWhereItBegan) {
    HCURSOR arrow = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    HCURSOR wait = LoadCursorW(nullptr, MAKEINTRESOURCEW(32514));   // IDC_WAIT
    SetCursor(arrow);
    // Wait-cursor calls nest. The second Begin adds a level, and RestoreWaitCursor puts the wait
    // cursor back after SetCursor replaced it. The first End leaves the wait cursor since one
    // level remains, and only the second brings back the arrow set before the first Begin.
    m_platform.BeginWaitCursor();
    EXPECT_EQ(GetCursor(), wait);
    m_platform.BeginWaitCursor();
    SetCursor(arrow);
    m_platform.RestoreWaitCursor();
    EXPECT_EQ(GetCursor(), wait);
    m_platform.EndWaitCursor();
    EXPECT_EQ(GetCursor(), wait);
    m_platform.EndWaitCursor();
    EXPECT_EQ(GetCursor(), arrow);
}

}  // namespace
