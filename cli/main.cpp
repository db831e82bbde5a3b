// pdfform-convert: converts a data file into an XFDF file without a window.

#include "cli/convert_job.h"
#include "cli/options.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    ConvertOptions options;
    const std::string problem =
        ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options);
    if (!problem.empty()) {
        std::fprintf(stderr, "pdfform-convert: %s\nTry 'pdfform-convert --help'.\n",
                     problem.c_str());
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return kExitOk;
    }
    if (options.version) {
        std::printf("pdfform-convert %s\n", PDFFORM_VERSION);
        return kExitOk;
    }
    return RunConvertJob(options);
}
