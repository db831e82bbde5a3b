// The system layer's Windows helpers (run under Wine): text conversions, the
// program's own path, the system's error texts and the owners of handles.
#include "framework/os/win32/handles.h"
#include "framework/os/win32/system_text.h"
#include "framework/os/win32/wide_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace os::win32;

namespace {

// Each case feeds the same bytes to both decoders. The lenient decoder puts U+FFFD in place of
// what is not UTF-8, while the strict one returns an empty string for the whole input. An empty
// strict result therefore stands for both rejection and empty input.
TEST(Win32Helpers, ConversionsKeepTextAndMarkWhatIsNoText) {
    struct Case {
        const char* what;
        std::string bytes;
        std::wstring lenient;  // WideFromUtf8
        std::wstring strict;   // WideFromStrictUtf8
    } cases[] = {
        {"Czech and astral", "Žluťoučký kůň \xF0\x9F\x93\x84",
         L"\u017Dlu\u0165ou\u010Dk\u00FD k\u016F\u0148 \U0001F4C4",
         L"\u017Dlu\u0165ou\u010Dk\u00FD k\u016F\u0148 \U0001F4C4"},
        {"a byte of code page 852", "Nov\xA0k", L"Nov\uFFFDk", L""},
        {"a cut sequence at the end", "x\xC5", L"x\uFFFD", L""},
        {"nothing", "", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(WideFromUtf8(c.bytes), c.lenient);
        EXPECT_EQ(WideFromStrictUtf8(c.bytes), c.strict);
        // Only text the strict decoder accepted is encoded back, since a lenient result holding
        // U+FFFD would not give the original bytes.
        if (!c.strict.empty()) {
            EXPECT_EQ(Utf8FromWide(c.strict), c.bytes);
        }
    }
    EXPECT_EQ(Utf8OfCodePage("\xE8\x9A", 1250), "čš");
    // A lone high surrogate is no character; the encoder writes the three bytes of U+FFFD for it
    // instead of failing.
    EXPECT_EQ(Utf8FromWide(std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
}

TEST(Win32Helpers, ModulePathNamesThisProgram) {
    const std::wstring path = ModulePath();
    ASSERT_GT(path.size(), 3u);
    EXPECT_EQ(path[1], L':');
    // This matches the test executable's own file name, so renaming the test target breaks this
    // check.
    EXPECT_NE(path.find(L"win32_backend_tests.exe"), std::wstring::npos) << Utf8FromWide(path);
}

TEST(Win32Helpers, SystemErrorTextEndsWithoutBreakOrStop) {
    const std::wstring words = SystemErrorText(ERROR_FILE_NOT_FOUND);
    ASSERT_FALSE(words.empty());
    // The last character must be none of space, full stop, carriage return or line feed, so the
    // system text can sit inside a sentence.
    EXPECT_EQ(std::wstring(L" .\r\n").find(words.back()), std::wstring::npos)
        << Utf8FromWide(words);
    // A code the system has no message for gives an empty text.
    EXPECT_TRUE(SystemErrorText(0x2FFFFFFFu).empty());
}

// GetHandleInformation fails on a closed handle, which makes it a probe for whether an owner has
// closed what it held.
bool IsOpen(HANDLE handle) {
    DWORD flags = 0;
    return ::GetHandleInformation(handle, &flags) != 0;
}

TEST(Win32Helpers, OwnersGiveBackWhatTheyHoldOnce) {
    HANDLE raw = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(raw, nullptr);
    {
        UniqueHandle first(raw);
        // After the move, first is empty and second alone holds the event, closing it once when
        // the block ends.
        UniqueHandle second(std::move(first));
        EXPECT_FALSE(first);
        EXPECT_TRUE(second);
        EXPECT_TRUE(IsOpen(raw));
    }
    EXPECT_FALSE(IsOpen(raw));

    HANDLE kept = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    {
        UniqueHandle owner(kept);
        // Release hands back the handle and gives up ownership, so the event is still open after
        // owner goes out of scope and is closed by hand.
        EXPECT_EQ(owner.Release(), kept);
    }
    EXPECT_TRUE(IsOpen(kept));
    ::CloseHandle(kept);

    // INVALID_HANDLE_VALUE counts as empty, just as null does.
    UniqueHandle none(INVALID_HANDLE_VALUE);  // as CreateFile fails
    EXPECT_FALSE(none);

    UniqueKey key;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, key.Put()),
              ERROR_SUCCESS);
    const HKEY opened = key.Get();
    // Reset closes the key, so a query on the raw value kept from it must fail.
    key.Reset();
    EXPECT_NE(::RegQueryInfoKeyW(opened, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                 nullptr, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);

    WIN32_FIND_DATAW found;
    const UniqueFind search(::FindFirstFileW(L"C:\\*", &found));
    EXPECT_TRUE(search);
    // FindFirstFileW returns INVALID_HANDLE_VALUE when nothing matches, and UniqueFind reads that
    // as empty.
    const UniqueFind nothing(::FindFirstFileW(L"C:\\no-such-folder-here\\*", &found));
    EXPECT_FALSE(nothing);

    LocalMemory<wchar_t> text;
    ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, ERROR_ACCESS_DENIED, 0, reinterpret_cast<wchar_t*>(text.Put()), 0, nullptr);
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and writes its address
    // through Put, so text holds it afterwards.
    EXPECT_TRUE(text);
}

}  // namespace
