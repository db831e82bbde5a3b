/*
 * Builds a FillError whose message is the file name, followed by ": " and the detail when the
 * detail is not empty.
 */
#include "fill/fill_error.h"

#include <utility>

namespace pdfform {

FillError::FillError(FillErrorKind kind, std::string file, std::string detail, int line,
                     int column)
    : std::runtime_error(file + (detail.empty() ? "" : ": " + detail)),
      kind_(kind),
      file_(std::move(file)),
      detail_(std::move(detail)),
      line_(line),
      column_(column) {}

}  // namespace pdfform
