/*
 * Size checks for the fixed buffers declared in registry_value.h. TerminateRegValue makes the
 * bytes of a registry read into a zero-terminated text in place.
 */
#include "platform/win32/registry_value.h"

#include <cstring>

namespace win32 {

bool OpenCommandKeyFits(const char* className) {
    return std::strlen(className) + std::strlen(kOpenCommandKeySuffix) < kRegValueLimit;
}

bool TerminateRegValue(char* buffer, unsigned long limit, unsigned long stored) {
    if (stored > limit || (stored == limit && buffer[limit - 1] != '\0')) {
        buffer[0] = '\0';
        return false;
    }
    // Here stored is below limit, so buffer[stored] is inside the buffer. A stored count of 0
    // becomes an empty text.
    if (stored == 0 || buffer[stored - 1] != '\0') buffer[stored] = '\0';
    return true;
}

bool FitsCommandBuffer(const CString& command) {
    return static_cast<std::size_t>(command.GetLength()) < kCommandBufferSize;
}

}  // namespace win32
