// Texts on their way to the screen (run under Wine): a Czech text loaded
// from the resources reaches the screen whole, whatever the ANSI code page
// lacks, and what is appended to it is read in the ANSI code page.
#include "platform/win32/screen_text.h"
#include "platform/win32/windows_api.h"

#include <gtest/gtest.h>

namespace {

// No ANSI code page has both the Czech and the Greek letter, so the ANSI
// form of these texts always loses something.
const std::wstring kCzech = L"Soubor p\u0159edan\u00fd \u03a9!\r\n\r\n";
const std::wstring kShort = L"Soubor";

TEST(ScreenTextTest, RestoresRememberedTextsAndConvertsTheRest) {
    win32::ScreenText texts;
    const std::string czech = texts.Remember(kCzech);
    const std::string shortText = texts.Remember(kShort);
    const std::string path = "C:\\data\\x.txt";
    const std::string highByte = "\xe1";  // "á" in code pages 1250 and 1252 alike
    const std::wstring highWide = win32::WideFromAnsi(highByte);

    struct Case {
        const char* what;
        std::string shown;
        std::wstring expected;
    } cases[] = {
        {"the text alone", czech, kCzech},
        {"the text and a path: the longest remembered text wins", czech + path,
         kCzech + L"C:\\data\\x.txt"},
        {"a path with a letter of the code page", czech + highByte, kCzech + highWide},
        {"a shorter remembered text", shortText + " a", kShort + L" a"},
        {"a text never loaded", path, L"C:\\data\\x.txt"},
        {"nothing", "", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(texts.ToWide(c.shown), c.expected);
    }
    EXPECT_EQ(highWide, L"\u00e1");
}

}  // namespace
