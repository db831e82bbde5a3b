/*
 * Remember keeps a pair for each resource text whose ANSI form is not empty. ToWide can only
 * restore texts that Remember has seen before.
 */
#include "platform/win32/screen_text.h"

namespace win32 {

std::string ScreenText::Remember(std::wstring_view wide) {
    std::string ansi = AnsiFromWide(wide);
    if (!ansi.empty()) m_known.push_back({ansi, std::wstring(wide)});
    return ansi;
}

std::wstring ScreenText::ToWide(std::string_view text) const {
    const Known* best = nullptr;
    for (const Known& known : m_known) {
        const bool begins = text.substr(0, known.ansi.size()) == known.ansi;
        // If two remembered texts have the same length, the one remembered first is kept.
        if (begins && (!best || known.ansi.size() > best->ansi.size())) best = &known;
    }
    if (!best) return WideFromAnsi(text);
    return best->wide + WideFromAnsi(text.substr(best->ansi.size()));
}

}  // namespace win32
