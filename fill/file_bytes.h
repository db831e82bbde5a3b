// Whole files in and out of memory.
#pragma once

#include <cstdint>
#include <string>

namespace pdfform {

// The most that a form or an XFDF file may hold: 256 MB.
inline constexpr std::uint64_t kMaxFileBytes = std::uint64_t{256} << 20;

// Reads the whole file at path into bytes. Returns 0, or the errno value of
// the failure: EISDIR for a folder, ENODEV for anything else that is not a
// plain file (a device, a pipe, a socket, or a link to one), which is never
// read or waited on, and EFBIG for a file of more than limit bytes, which is
// not read either.
int ReadFileBytes(const std::string& path, std::string& bytes, std::uint64_t limit = kMaxFileBytes);

// Whether ReadFileBytes would take the file at path, without reading it:
// 0, or the errno value for which it would refuse it.
int CheckFileBytes(const std::string& path, std::uint64_t limit = kMaxFileBytes);

// What a failure of ReadFileBytes means, in a few English words: ENODEV and
// EFBIG in the words of this program, the others in the system's.
std::string FileBytesProblem(int error, std::uint64_t limit = kMaxFileBytes);

}  // namespace pdfform
