// Writing the filled copy of a form.
#pragma once

#include <string>

namespace pdfform {

// Writes bytes as the file at path: to a new file beside it first, which
// then takes its place, so that a failure leaves no half-written file and
// any old file as it was. Throws FillError outputFailed naming path.
void WriteCopy(const std::string& bytes, const std::string& path);

}  // namespace pdfform
