// The desktop around pdfform-view: message dialogs (GTK, where there is a
// display) and the launch of the PDF viewer (GIO).
#pragma once

#include "platform/file_types.h"

#include <string>

namespace pdfform {

using desktop::kPdfType;
using desktop::kXfdfType;
inline constexpr const char* kDesktopEntry = "pdfform-view.desktop";

class DesktopFront {
public:
    // hasDisplay: GTK is initialised and dialogs can be shown.
    explicit DesktopFront(bool hasDisplay) : hasDisplay_(hasDisplay) {}
    bool HasDisplay() const { return hasDisplay_; }

    // Writes english to standard error (prefixed "pdfform-view: ") and, with
    // a display, shows czech in a modal dialog with the error or warning icon.
    void ShowError(const std::string& czech, const std::string& english) const;
    void ShowWarning(const std::string& czech, const std::string& english) const;

    // Starts the desktop's application for PDF files on path and returns
    // once it has been started. Throws ViewerError missing or failed,
    // naming path.
    void OpenPdf(const std::string& path) const;

private:
    void ShowDialog(bool warning, const std::string& czech) const;

    bool hasDisplay_;
};

}  // namespace pdfform
