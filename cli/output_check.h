// The files pdfform-convert writes, checked against the files it reads and
// against each other before anything is written: an output that is an
// input (by any name, link or hard link) would destroy it, and two outputs
// that are one file would leave only the second.
#pragma once

#include "cli/options.h"

#include <string>

// The files of one conversion, named as the user or the data file gave
// them; an empty name is no file (standard input or output, or none).
struct ConvertFiles {
    std::string dataFile;
    std::string form;
    std::string xfdf;
    std::string pdf;
};

// The files of options, the XFDF target being xfdfTarget when -o does not
// name one and the form formPath.
ConvertFiles FilesOf(const ConvertOptions& options, const std::string& xfdfTarget,
                     const std::string& formPath);

// Why these outputs may not be written, as a message that names both files
// concerned; empty when they may.
std::string OutputClash(const ConvertFiles& files);
