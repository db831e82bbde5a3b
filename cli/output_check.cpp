/*
 * FilesOf maps the options to four names and turns each "-" into an empty name, so standard input
 * and output are never compared. OutputClash then tries the pairs in a fixed order and returns the
 * first refusal, which Refusal builds with the output's name first and the input's last.
 */
#include "cli/output_check.h"

#include "framework/exceptions.h"
#include "framework/os/osfile.h"

namespace {

std::string Shown(const std::string& name) {
    return PrintableName(CString(name)).Str();
}

bool Clash(const std::string& output, const std::string& input) {
    // An empty name stands for no file, so it never clashes and os::SameFile is not asked about
    // it.
    return !output.empty() && !input.empty() && os::SameFile(output, input);
}

std::string Refusal(const std::string& output, const std::string& what, const std::string& input) {
    return Shown(output) + ": " + what + " " + Shown(input);
}

}  // namespace

ConvertFiles FilesOf(const ConvertOptions& options, const std::string& xfdfTarget,
                     const std::string& formPath) {
    ConvertFiles files;
    if (options.dataFile != "-") files.dataFile = options.dataFile;
    files.form = formPath;
    // Without -o the XFDF goes where the data file names, so that target is the name compared.
    if (options.output != "-") files.xfdf = options.hasOutput ? options.output : xfdfTarget;
    if (options.pdfOutput != "-") files.pdf = options.pdfOutput;
    return files;
}

std::string OutputClash(const ConvertFiles& files) {
    if (Clash(files.xfdf, files.dataFile))
        return Refusal(files.xfdf, "the XFDF file would replace the data file", files.dataFile);
    if (Clash(files.xfdf, files.form))
        return Refusal(files.xfdf, "the XFDF file would replace the PDF form", files.form);
    if (Clash(files.pdf, files.dataFile))
        return Refusal(files.pdf, "the filled copy would replace the data file", files.dataFile);
    if (Clash(files.pdf, files.form))
        return Refusal(files.pdf, "the filled copy would replace the PDF form", files.form);
    if (Clash(files.pdf, files.xfdf))
        return Refusal(files.pdf, "the filled copy would replace the XFDF file", files.xfdf);
    // Only the filled copy's name is checked for control bytes, and only after every clash check
    // has passed.
    if (os::NameHoldsControlByte(files.pdf))
        return Shown(files.pdf) + ": " +
               CFileException::DescribeCause(CFileException::nameHoldsControlByte).Str();
    return {};
}
