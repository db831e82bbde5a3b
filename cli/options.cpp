/*
 * Turns the argument list into ConvertOptions in one pass. TakeValue pulls an option's value from
 * the same argument or the next one, and every argument that is not an option is collected as a
 * possible data file. Only after the loop are the combinations checked and the single data file
 * stored. Help and version skip those checks, so "--help" alone succeeds with no data file.
 */
#include "cli/options.h"

namespace {

// Takes the value of an option that needs one, from "-oVALUE", "--opt=VALUE"
// or the next argument.
bool TakeValue(const std::vector<std::string>& args, std::size_t& i, std::size_t prefixLength,
               std::string& value) {
    const std::string& arg = args[i];
    // prefixLength counts the characters before the value: "-ofile" with 2 gives "file", and
    // "--output=x" with 9 gives "x". An argument no longer than its prefix takes the next argument
    // as it is, even "-" or one starting with "-", and moves i past it. It returns false only when
    // no argument is left.
    if (arg.size() > prefixLength) {
        value = arg.substr(prefixLength);
        return true;
    }
    if (i + 1 >= args.size()) return false;
    value = args[++i];
    return true;
}

}  // namespace

std::string ParseOptions(const std::vector<std::string>& args, ConvertOptions& options) {
    bool optionsEnded = false;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "-" alone and an empty argument count as data file names, as does everything after "--",
        // so "-- -q" names a data file "-q".
        if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
            paths.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--quiet" || arg == "-q") {
            options.quiet = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg.rfind("-o", 0) == 0 || arg.rfind("--output=", 0) == 0 || arg == "--output") {
            // "-o" and "-oOUT" give 2, "--output" gives 8 so its value comes from the next
            // argument, and "--output=OUT" gives 9.
            const std::size_t prefix = arg[1] == 'o' ? 2 : arg == "--output" ? 8 : 9;
            // An empty value is refused, so an empty output keeps meaning the path that the data
            // file names.
            if (!TakeValue(args, i, prefix, options.output) || options.output.empty())
                return "option -o needs a file name (or - for standard output)";
            options.hasOutput = true;
        } else if (arg == "--flatten") {
            options.flatten = true;
        } else if (arg == "--pdf" || arg.rfind("--pdf=", 0) == 0) {
            if (!TakeValue(args, i, arg == "--pdf" ? 5 : 6, options.pdfOutput) ||
                options.pdfOutput.empty())
                return "option --pdf needs a file name";
        } else {
            return "unknown option " + arg;
        }
    }
    if (options.help || options.version) return {};
    // These combinations are checked only after every argument is read, so option order does not
    // matter; an unknown option has already returned before any of them.
    if (options.output == "-" && options.pdfOutput == "-")
        return "-o - and --pdf - cannot both write to standard output";
    if (options.flatten && options.pdfOutput.empty()) return "option --flatten needs --pdf";
    if (paths.empty()) return "no data file given";
    if (paths.size() > 1) return "only one data file can be given";
    options.dataFile = paths[0];
    return {};
}

std::string UsageText() {
    return "Usage: pdfform-convert [-q] [-o OUT] [--pdf OUT.pdf [--flatten]] DATAFILE\n"
           "Converts a pdfform data file into an XFDF file, without any window.\n"
           "DATAFILE \"-\" reads the data file from standard input.\n"
           "\n"
           "  -o OUT, --output=OUT  write the XFDF to OUT instead of the path the data\n"
           "                        file names; \"-o -\" writes it to standard output\n"
           "  --pdf OUT.pdf         also write a filled copy of the PDF form to OUT.pdf\n"
           "                        (\"--pdf -\" writes it to standard output), where\n"
           "                        pdfform-convert was built with PDF support; never\n"
           "                        over the form itself\n"
           "  --flatten             with --pdf: the values become part of the pages and\n"
           "                        the copy has no fields left, for printing and\n"
           "                        archiving\n"
           "  -q, --quiet           no warnings about a data file that looks wrong (lines\n"
           "                        ended by LF alone, another code page, values of a\n"
           "                        UTF-8 file that are not XML text)\n"
           "  -h, --help            show this help and exit\n"
           "      --version         show the version and exit\n"
           "\n"
           "Exit status: 0 when the XFDF was written, 1 when the data file could not be\n"
           "read or the XFDF not written, 2 for a usage error.\n";
}
