// The registry's PDF file-type entries, read only, under HKEY_CLASSES_ROOT:
//   ".pdf"                            the class name of PDF files
//   "<class>"                         the class's display name
//   "<class>\shell\open\command"      the command line that opens a PDF
//                                     file, "%1" standing for the file
// Each reader opens the keys it needs, reads their default values into a
// buffer of kRegValueLimit bytes on the heap, and closes every key and
// frees the buffer on every path out.
#pragma once

#include "platform/win32/system_calls.h"

namespace win32 {

class PdfRegistry {
public:
    explicit PdfRegistry(SystemCalls& calls) : m_calls(calls) {}

    // Whether the display name of the PDF class contains name (searched
    // with _mbsstr, while the class key is open); false on every failure
    // to read the registry: a missing key or value, or one over the limit.
    bool DisplayNameContains(const char* name);

    // Fills buffer (at least kRegValueLimit bytes) with the PDF class's open
    // command, the class name being read afresh. Leaves it empty when a step
    // fails, and tells why: kRegSuccess when the command was read (it may be
    // empty), kRegMoreData when a value or the key name is over its limit
    // (a class name over 240 bytes), another result when a key or value is
    // missing.
    long GetPdfOpenCommand(char* buffer);

private:
    long ReadDefaultValue(RegKey key, char* buffer);

    SystemCalls& m_calls;
};

}  // namespace win32
