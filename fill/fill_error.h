// FillError: why the values of an XFDF document could not be filled into
// their PDF form. It keeps what failed, the file it concerns and the details
// apart, so that the programs can word the message (Czech for a person,
// English on standard error).
#pragma once

#include <stdexcept>
#include <string>

namespace pdfform {

enum class FillErrorKind {
    xfdfMissing,     // the XFDF file does not exist
    xfdfUnreadable,  // it exists but cannot be read (a folder, no permission)
    xfdfMalformed,   // not well-formed XML: line and column are set
    notXfdf,         // well-formed XML, but its root is not an xfdf element
    xfdfTooLarge,    // a field's full name, or all names and values, over the reader's caps
    noFormNamed,     // the XFDF names no PDF form (no f href)
    hrefRefused,     // the href names a form on another host, or holds a zero byte
    formMissing,     // the PDF form does not exist
    formUnreadable,  // the PDF form exists but cannot be read
    formNotPdf,      // the file is not a PDF that can be filled
    formPassword,    // the PDF form is locked by a password
    fillFailed,      // the filling broke down (crashed, ran too long, or out of memory)
    outputIsForm,    // the filled copy would be written over the form itself
    outputFailed,    // the filled copy could not be written
};
inline constexpr FillErrorKind kLastFillErrorKind = FillErrorKind::outputFailed;

class FillError : public std::runtime_error {
public:
    // detail: the library's or system's own words (may be empty).
    FillError(FillErrorKind kind, std::string file, std::string detail = {}, int line = 0,
              int column = 0);

    FillErrorKind kind() const { return kind_; }
    const std::string& file() const { return file_; }
    const std::string& detail() const { return detail_; }
    int line() const { return line_; }      // 1-based; 0 when not known
    int column() const { return column_; }  // 1-based; 0 when not known

private:
    FillErrorKind kind_;
    std::string file_;
    std::string detail_;
    int line_;
    int column_;
};

}  // namespace pdfform
