// The XFDF file as pdfform-view reads it on Windows: opened by its UTF-16
// path, and with the form's path read as pdfform.exe writes it there.
#pragma once

#include "fill/xfdf/xfdf_reader.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace pdfform::win32 {

// pdfform.exe copies the form's path from the data file into the f element's
// href as it stands: bytes of the ANSI code page, although the XFDF file says
// it is UTF-8. Returns bytes with such an href (one that is not UTF-8 as a
// whole) converted from codePage to UTF-8; every other byte is kept, and a
// file that declares an encoding other than UTF-8 is returned unchanged.
std::string WithAnsiFormHref(std::string_view bytes, unsigned codePage);

// The bytes of the XFDF file at path, its href taken as above in the ANSI
// code page of the system. Throws FillError as pdfform::ReadXfdfBytes does,
// naming the file by its UTF-8 path.
std::string ReadXfdfBytes(const std::filesystem::path& path);

// The XFDF file at path read as above, parsed (ParseXfdf).
XfdfData ReadXfdf(const std::filesystem::path& path);

// The form that href names, by Windows' rules: a "file:" URL gives its path
// (one of another computer, "file://server/share/x.pdf" or
// "file:////server/share/x.pdf", its network path "\\server\share\x.pdf"),
// an absolute path, a network path included, is taken as it is, a relative
// one (also "\forms\x.pdf" without a drive) counts from the XFDF file's
// folder. An empty href gives an empty path. Throws FillError hrefRefused
// for a URL whose path holds a zero byte, and for one of another computer
// that names no share.
std::filesystem::path FormFileOf(const std::filesystem::path& xfdfPath, const std::string& href);

}  // namespace pdfform::win32
