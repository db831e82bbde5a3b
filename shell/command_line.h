// How the desktop program reads its command line: which arguments are
// options and which one names the data file.
#pragma once

#include "framework/cstring.h"
#include "framework/types.h"

#include <vector>

// The option rules of a platform.
//   windows: an argument beginning with "-" or "/" is an option.
//   posix:   only an argument beginning with "-" is an option (an absolute
//            path begins with "/"), and the argument "--" ends the options:
//            it is dropped, and every argument after it is a plain argument.
enum class OptionStyle { windows, posix };

// One argument as the parser hands it on: an option without its leading
// "-" or "/", or a plain argument as it stands.
struct CommandArgument {
    CString text;
    BOOL flag = FALSE;
};

// The arguments (program name excluded) classified by the rules of style.
std::vector<CommandArgument> ClassifyArguments(const std::vector<CString>& args,
                                               OptionStyle style);
