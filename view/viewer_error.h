// ViewerError: the filled copy is written, but the PDF viewer that should
// show it is not there or would not start.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace pdfform {

class ViewerError : public std::runtime_error {
public:
    enum class Kind {
        missing,  // the desktop has no application for PDF files
        failed,   // the PDF application could not be started
    };

    // file: the filled copy; detail: the system's own words (may be empty).
    ViewerError(Kind kind, std::string file, std::string detail = {})
        : std::runtime_error(file + (detail.empty() ? "" : ": " + detail)),
          kind_(kind),
          file_(std::move(file)),
          detail_(std::move(detail)) {}

    Kind kind() const { return kind_; }
    const std::string& file() const { return file_; }
    const std::string& detail() const { return detail_; }

private:
    Kind kind_;
    std::string file_;
    std::string detail_;
};

}  // namespace pdfform
