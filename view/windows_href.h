// The form's path in an XFDF file as the Windows programs write and read it:
// plain text rules, so that they run on every system (and in its tests).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pdfform {

// Bytes of the system's ANSI code page as UTF-8, or nothing.
using AnsiToUtf8 = std::function<std::optional<std::string>(std::string_view)>;

// pdfform.exe copies the form's path from the data file into the f element's
// href as it stands: bytes of the ANSI code page, although the XFDF file says
// it is UTF-8. Returns bytes with such an href (one that is not UTF-8 as a
// whole) converted by toUtf8; every other byte is kept, and a file that
// declares an encoding other than UTF-8 is returned unchanged, as is an href
// that toUtf8 does not convert.
std::string WithAnsiFormHref(std::string_view bytes, const AnsiToUtf8& toUtf8);

// The form that href names, by Windows' rules, for the XFDF file at xfdfPath
// (a Windows path, "\" or "/" between folders): a "file:" URL gives its path
// (one of another computer, "file://server/share/x.pdf" or
// "file:////server/share/x.pdf", its network path "\\server\share\x.pdf"),
// an absolute path, a network path included, is taken as it is, one from
// the root ("\forms\x.pdf") takes the drive or share of the XFDF file, a
// relative one counts from the XFDF file's folder. The result has "\"
// between its folders. An empty href gives an empty path. Throws FillError
// hrefRefused for a URL whose path holds a zero byte, and for one of another
// computer that names no share.
std::string FormFileByWindowsRules(const std::string& xfdfPath, const std::string& href);

}  // namespace pdfform
