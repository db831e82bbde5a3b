// pdfform-convert: converts a data file into an XFDF file without a window.

#include "cli/convert_job.h"
#include "cli/options.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Writes text on standard output; a failure to write it is the program's
// failure, and says so.
int PrintOut(const std::string& text) {
    const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    if (written) return kExitOk;
    std::fprintf(stderr, "pdfform-convert: cannot write to standard output: %s\n", std::strerror(errno));
    return kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
    ConvertOptions options;
    const std::string problem =
        ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options);
    if (!problem.empty()) {
        std::fprintf(stderr, "pdfform-convert: %s\nTry 'pdfform-convert --help'.\n",
                     problem.c_str());
        return kExitUsage;
    }
    if (options.help) return PrintOut(UsageText());
    if (options.version) return PrintOut(std::string("pdfform-convert ") + PDFFORM_VERSION + "\n");
    return RunConvertJob(options);
}
