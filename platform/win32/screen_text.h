// Text on its way to the screen. The program holds text as bytes of the
// ANSI code page, but its Czech texts come from the resources as Unicode and
// need not fit that code page (a Western Windows has no "č"). So each text
// loaded from the string table is remembered in both forms, and a text that
// begins with one gets it back in Unicode; the rest of the text (a path
// appended to it, say) is converted from the ANSI code page.
#pragma once

#include "framework/os/win32/wide_text.h"

#include <string>
#include <string_view>
#include <vector>

namespace win32 {

// The conversions of the system's layer, by the names the back end uses.
using os::win32::AnsiFromWide;
using os::win32::Utf8FromWide;
using os::win32::WideFromAnsi;
using os::win32::WideFromUtf8;

class ScreenText {
public:
    // Remembers the Unicode form of a text and returns its ANSI form.
    std::string Remember(std::wstring_view wide);
    // The Unicode form of text: the longest remembered text that text
    // begins with, in its Unicode form, followed by the rest converted from
    // the ANSI code page.
    std::wstring ToWide(std::string_view text) const;

private:
    struct Known {
        std::string ansi;
        std::wstring wide;
    };
    std::vector<Known> m_known;
};

}  // namespace win32
