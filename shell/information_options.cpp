/*
 * Checks the leading options for --help, -h or --version and returns the text to print.
 * PrintInformation writes that text on standard output and turns a failed write into exit status
 * 1.
 */
#include "shell/information_options.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kUsage =
    "Usage: pdfform DATAFILE\n"
    "Shows a filled-in PDF form: writes the XFDF file that the data file names,\n"
    "with the data file's fields and values, and opens it in the PDF viewer.\n"
    "Messages are shown in windows (on standard error without a display); the\n"
    "exit status is always 0. For scripts and servers, see pdfform-convert.\n"
    "\n"
    "  -h, --help  show this help and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Other arguments that begin with \"-\" are skipped; put \"--\" before a data\n"
    "file whose name begins with \"-\".\n";

}  // namespace

std::optional<std::string> InformationAskedFor(const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") return std::string(kUsage);
        if (arg == "--version") return std::string("pdfform ") + PDFFORM_VERSION + "\n";
        // The scan stops at "--", at an empty argument or at the first plain argument. For
        // example, {"data.xml", "--help"} asks for nothing, while {"-x", "--version"} gives the
        // version, because unknown options are passed over.
        if (arg == "--" || arg.empty() || arg[0] != '-') break;
    }
    return std::nullopt;
}

int PrintInformation(const std::string& text) {
    // The flush is checked as well, so that a failure in the buffered write is reported now
    // instead of being lost at exit.
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
    std::fprintf(stderr, "pdfform: cannot write to standard output: %s\n", std::strerror(errno));
    return 1;
}
