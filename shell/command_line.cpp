/*
 * Splits the arguments into options and plain arguments by the platform's option style, keeping
 * their order.
 */
#include "shell/command_line.h"

namespace {

bool StartsOption(const CString& arg, OptionStyle style) {
    const char first = arg.GetAt(0);
    return first == '-' || (first == '/' && style == OptionStyle::windows);
}

}  // namespace

std::vector<CommandArgument> ClassifyArguments(const std::vector<CString>& args,
                                               OptionStyle style) {
    std::vector<CommandArgument> result;
    bool optionsEnded = false;
    for (const CString& arg : args) {
        // After "--", an argument such as "-x" is plain too.
        if (optionsEnded || !StartsOption(arg, style)) {
            result.push_back({arg, FALSE});
        } else if (style == OptionStyle::posix && arg == "--") {
            optionsEnded = true;
        } else {
            // "/p" on Windows gives "p" as an option, and "--" on Windows gives the option "-".
            result.push_back({arg.Mid(1), TRUE});
        }
    }
    return result;
}
