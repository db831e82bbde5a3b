#include "cli/pdf_option.h"

#include "cli/convert_job.h"
#include "convert/xmldoc.h"
#include "framework/carchive.h"
#include "framework/cfile.h"
#include "framework/exceptions.h"
#include "view/pdfform_fill.h"
#include "view/view_messages.h"

#include <cstdio>
#include <string>

namespace {

// The XFDF document of the data file, as pdfform-convert writes it.
std::string XfdfOfDataFile(const std::string& dataFile, std::string& formPath) {
    CXmlDoc doc;
    doc.SetPathName(CString(dataFile), FALSE);
    doc.OpenDataFile();
    CMemFile memory;
    CArchive archive(&memory, CArchive::store);
    doc.Serialize(archive);
    archive.Close();
    formPath.assign(doc.m_strPdfPath.GetString(), static_cast<std::size_t>(doc.m_strPdfPath.GetLength()));
    return memory.Data();
}

}  // namespace

int WriteFilledPdf(const ConvertOptions& options) {
    try {
        std::string formPath;
        const std::string xfdf = XfdfOfDataFile(options.dataFile, formPath);
        const pdfform::XfdfData data = pdfform::ParseXfdf(xfdf, options.dataFile);
        const auto problems = pdfform::FillForm(formPath, data.fields, options.pdfOutput);
        for (const std::string& line : pdfform::EnglishProblems(problems))
            std::fprintf(stderr, "pdfform-convert: warning: %s\n", line.c_str());
        return kExitOk;
    } catch (const pdfform::ViewError& error) {
        std::fprintf(stderr, "pdfform-convert: %s\n", pdfform::EnglishMessage(error).c_str());
    } catch (const CException& error) {
        std::fprintf(stderr, "pdfform-convert: %s\n", error.GetErrorMessage().GetString());
    }
    return kExitFailed;
}
