// What the system says of itself: the path of this program's executable and
// the system's own words for an error.
#pragma once

#include <string>

namespace os::win32 {

// The full path of this program's executable; empty when the system does
// not tell it.
std::wstring ModulePath();

// The system's own words for the error code (GetLastError's), without the
// line break, spaces and full stop at its end; empty when it has none.
std::wstring SystemErrorText(unsigned long error);

}  // namespace os::win32
