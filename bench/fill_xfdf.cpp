// pdfform-fill-xfdf XFDF OUT.pdf: fills the PDF form that the XFDF file names
// with its values and writes the copy to OUT.pdf, as pdfform-view does but
// without a desktop. The filling benchmark (bench/fill.sh) runs it side by
// side with pdftk on the same XFDF files.

#include "fill/fill_form.h"
#include "fill/fill_messages.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("Usage: pdfform-fill-xfdf XFDF OUT.pdf\n", stderr);
        return 2;
    }
    try {
        const pdfform::XfdfData xfdf = pdfform::ReadXfdfFile(argv[1]);
        const auto problems = pdfform::FillForm(pdfform::FormPathOf(argv[1], xfdf), xfdf.fields, argv[2]);
        for (const std::string& line : pdfform::EnglishProblems(problems))
            std::fprintf(stderr, "pdfform-fill-xfdf: warning: %s\n", line.c_str());
    } catch (const pdfform::FillError& error) {
        std::fprintf(stderr, "pdfform-fill-xfdf: %s\n", pdfform::EnglishMessage(error).c_str());
        return 1;
    }
    return 0;
}
