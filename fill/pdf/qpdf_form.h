// The few steps every use of qpdf here shares: opening a PDF held in memory,
// writing it back to memory, and turning qpdf's exceptions into FillError.
#pragma once

#include <qpdf/QPDF.hh>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace pdfform {

// Runs work; an exception from qpdf (or any std::exception) becomes
// FillError formNotPdf for path (formPassword when a password is needed to
// open it), with qpdf's message as the detail. FillError passes unchanged.
void RunQpdf(const std::string& path, const std::function<void()>& work);

// Opens `pdf` (which must outlive document) quietly: qpdf's warnings about
// damaged files it can repair are not printed.
void OpenQpdf(QPDF& document, std::string_view pdf, const std::string& path);

// The document written out in full; unchanged streams keep their data as it
// is, object streams stay.
std::string WriteQpdf(QPDF& document);

// The entry at the end of a path of keys ({"/AP", "/N"}): null where an
// object on the way is not a dictionary or lacks the key. Reading entries
// this way never meets qpdf's type warnings, which throw for objects that
// were not read from a file.
QPDFObjectHandle Entry(QPDFObjectHandle object, std::initializer_list<const char*> path);

}  // namespace pdfform
