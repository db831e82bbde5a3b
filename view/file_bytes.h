// Whole files in and out of memory.
#pragma once

#include <string>

namespace pdfform {

// Reads the whole file at path into bytes. Returns 0, or the errno value of
// the failure (EISDIR for a folder).
int ReadFileBytes(const std::string& path, std::string& bytes);

}  // namespace pdfform
