// The Windows desktop around pdfform-view.exe: message boxes and the launch
// of the user's PDF viewer through the shell.
#pragma once

#include "platform/win32/system_calls.h"

#include <filesystem>
#include <string>

namespace pdfform::win32 {

using ::win32::BoxIcon;

// Writes english to standard error (prefixed "pdfform-view: "), where there
// is one, and shows czech (UTF-8) in a modal message box captioned
// "pdfform-view" with the icon and an OK button.
void ShowMessage(BoxIcon icon, const std::string& czech, const std::string& english);

// The system's calls of the program's windows and registry, with UTF-8
// texts: one for the whole run.
::win32::SystemCalls& DesktopCalls();

// Opens path with the shell's "open" verb: the program registered for its
// type (the user's PDF viewer) starts, maximized or as it likes; returns once
// it has been started. Throws ViewerError missing when no program is
// registered for the type, failed when it could not be started.
void OpenPdf(const std::filesystem::path& path);

}  // namespace pdfform::win32
