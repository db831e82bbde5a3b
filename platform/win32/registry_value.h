// The buffers of the registry readers and of the command line, and the
// making of a registry value into a text.
#pragma once

#include "framework/cstring.h"
#include "platform/desktop.h"

#include <cstddef>

namespace win32 {

// Every registry read passes this limit, the terminating zero byte included.
constexpr unsigned long kRegValueLimit = 260;
// The command line buffer of the launch; a command must leave room for its
// terminating zero byte.
constexpr std::size_t kCommandBufferSize = 520;
static_assert(kRegValueLimit - 1 == desktop::kLongestOpenCommand);
static_assert(kCommandBufferSize - 1 == desktop::kLongestCommandLine);

// Appended to the PDF class name to name its open command key.
constexpr char kOpenCommandKeySuffix[] = "\\shell\\open\\command";

// Whether the key name of the class's open command, className followed by
// kOpenCommandKeySuffix and a zero byte, fits a buffer of kRegValueLimit
// bytes: true for a class name of up to 240 bytes.
bool OpenCommandKeyFits(const char* className);

// The value a registry read stored in a buffer of limit bytes, of which it
// reports stored bytes, made a zero-terminated text in place. A value that
// already ends in a zero byte stays as it is; one stored without it is
// terminated after its last byte. Returns false, leaving an empty text, for
// a value that fills the whole buffer without a zero byte: it may have been
// cut and is not used.
bool TerminateRegValue(char* buffer, unsigned long limit, unsigned long stored);

// Whether command fits the command buffer with its terminating zero byte.
bool FitsCommandBuffer(const CString& command);

}  // namespace win32
