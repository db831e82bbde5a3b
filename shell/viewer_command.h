// The program's own rules of the viewer launch: the name the Acrobat test
// looks for, and the making of the command line from an open command.
#pragma once

#include "framework/cstring.h"

// The placeholder of the file in an open command.
constexpr char kFilePlaceholder[] = "%1";

// What the display name of the PDF handler must contain, anywhere and in
// this capitalization, for the handler to be Acrobat.
constexpr char kAcrobatName[] = "Adobe Acrobat";

// The open command with every "%1" of templ, found left to right without
// overlap, replaced by file exactly as it stands (no quotes are added; the
// inserted text is not searched again). A template without "%1" is returned
// unchanged.
CString SubstituteFile(const CString& templ, const CString& file);
