// The pure steps of the viewer launch: the name the Acrobat test looks for,
// the buffer limits of the registry readers, and the making of the command
// line from the registered open command.
#pragma once

#include "framework/cstring.h"

#include <cstddef>

// Every registry read passes this limit, the terminating zero byte included.
constexpr unsigned long kRegValueLimit = 260;
// The command line buffer of the launch; a command must leave room for its
// terminating zero byte.
constexpr std::size_t kCommandBufferSize = 520;
// Appended to the PDF class name to name its open command key.
constexpr char kOpenCommandKeySuffix[] = "\\shell\\open\\command";
// The placeholder of the file in an open command.
constexpr char kFilePlaceholder[] = "%1";

// What the display name of the PDF class must contain, anywhere and in this
// capitalization, for the handler to be Acrobat.
constexpr char kAcrobatName[] = "Adobe Acrobat";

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

// The open command with every "%1" of templ, found left to right without
// overlap, replaced by file exactly as it stands (no quotes are added; the
// inserted text is not searched again). A template without "%1" is returned
// unchanged.
CString SubstituteFile(const CString& templ, const CString& file);

// Whether command fits the command buffer with its terminating zero byte.
bool FitsCommandBuffer(const CString& command);
