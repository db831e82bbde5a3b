// The command line of pdfform-convert.
#pragma once

#include <string>
#include <vector>

// Exit statuses of pdfform-convert.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

struct ConvertOptions {
    std::string dataFile;  // "-": standard input
    std::string output;  // empty: the path the data file names; "-": standard output
    bool hasOutput = false;
    std::string pdfOutput;  // --pdf OUT.pdf: also write the filled form there ("-": standard output)
    bool flatten = false;   // --flatten: that copy without fields, its values part of the pages
    bool quiet = false;  // --quiet: no warnings about the data file
    bool help = false;
    bool version = false;
};

// Parses the arguments (program name excluded). Returns an empty string on
// success, or what is wrong with them.
std::string ParseOptions(const std::vector<std::string>& args, ConvertOptions& options);

// The usage text of --help.
std::string UsageText();
