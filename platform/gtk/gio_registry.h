// The registry's PDF file-type entries, read only, as a view over the
// desktop's file-type associations (GIO):
//   ".pdf"                      -> the ID of the default application for
//                                  application/pdf (e.g. "acroread.desktop")
//   "<ID>"                      -> that application's display name
//   "<ID>\shell\open\command"   -> its Exec line as an open command
//                                  template, "%1" standing for the file
//                                  (see desktop::ExecToOpenTemplate)
// Any other key, and an ID of no installed application, does not exist.
// An Exec line that desktop entries do not allow leaves its command key
// without a default value.
#pragma once

#include "framework/cstring.h"
#include "platform/platform.h"

namespace gtkui {

// Opens key subKey; the key is closed with CloseRegistryKey.
long OpenRegistryKey(const CString& subKey, os::RegKey& key);
// As os::Platform::RegQueryDefaultValue.
long QueryRegistryDefaultValue(os::RegKey key, char* buffer, unsigned long& size);
void CloseRegistryKey(os::RegKey key);

}  // namespace gtkui
