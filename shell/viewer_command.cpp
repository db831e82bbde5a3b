#include "shell/viewer_command.h"

#include <cstring>

bool OpenCommandKeyFits(const char* className) {
    return std::strlen(className) + std::strlen(kOpenCommandKeySuffix) < kRegValueLimit;
}

bool TerminateRegValue(char* buffer, unsigned long limit, unsigned long stored) {
    if (stored > limit || (stored == limit && buffer[limit - 1] != '\0')) {
        buffer[0] = '\0';
        return false;
    }
    if (stored == 0 || buffer[stored - 1] != '\0') buffer[stored] = '\0';
    return true;
}

CString SubstituteFile(const CString& templ, const CString& file) {
    CString command = templ;
    command.Replace(kFilePlaceholder, file.View());
    return command;
}

bool FitsCommandBuffer(const CString& command) {
    return static_cast<std::size_t>(command.GetLength()) < kCommandBufferSize;
}
