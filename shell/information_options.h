// --help and --version of the desktop program where options begin with "-"
// (Linux), answered on standard output without a window, as the other
// programs of pdfform answer them. (On Windows every option is skipped, as
// it always was.)
#pragma once

#include <optional>
#include <string>
#include <vector>

// The text that args (program name excluded) ask for: the usage text for
// --help or -h, the version for --version, when one of them comes before
// "--" and before the data file; nothing otherwise, and the program goes on
// with its job.
std::optional<std::string> InformationAskedFor(const std::vector<std::string>& args);

// Prints text on standard output. Returns the exit status: 0, or 1 (with
// the reason on standard error) when it could not be written.
int PrintInformation(const std::string& text);
