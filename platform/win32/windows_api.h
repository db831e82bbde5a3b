// The Windows headers, as the Windows back end uses them.
//
// <windows.h> defines macros such as LoadString and MessageBox that would
// rename the members of win32::SystemCalls (system_calls.h); they are undone
// here, and the code calls the byte (A) or Unicode (W) form of each function
// by its full name.
#pragma once

#include "framework/os/win32/windows_headers.h"

#undef LoadString
#undef LoadIcon
#undef MessageBox
#undef RegOpenKey
#undef RegDeleteKey
#undef RegDeleteTree
#undef SetDlgItemText
#undef CreateDialog
