// pdfform-convert: converts a data file into an XFDF file without a window.

#include "cli/convert_job.h"
#include "cli/options.h"
#include "cli/pdf_option.h"
#include "cli/process_io.h"
#include "framework/os/process_signals.h"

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
    PrintErrorLine(std::string("pdfform-convert: cannot write to standard output: ") + std::strerror(errno));
    return kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
    os::IgnoreSignalsOfFailedWrites();
    ConvertOptions options;
    std::string problem = ParseOptions(PrepareProcess(argc, argv), options);
    // Refused before anything is written, as every other wrong option.
    if (problem.empty() && !options.pdfOutput.empty() && !PdfOptionAvailable())
        problem = "--pdf is not available: built without PDF support";
    if (!problem.empty()) {
        PrintErrorLine("pdfform-convert: " + problem + "\nTry 'pdfform-convert --help'.");
        return kExitUsage;
    }
    if (options.help) return PrintOut(UsageText());
    if (options.version) return PrintOut(std::string("pdfform-convert ") + PDFFORM_VERSION + "\n");
    return RunConvertJob(options);
}
