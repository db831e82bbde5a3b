// The target names as the system names files: in UTF-8 where the program
// keeps file names so (Linux always; Windows programs that use its wide
// calls), with the form found whatever the case of ".pdf" on Linux, and
// the names read in the ANSI code page on Windows where only that reading
// names something.

#include "convert/encoding.h"
#include "convert/xmldoc.h"
#include "framework/os/osfile.h"

#include <string>

namespace {

CString AsFileName(const CString& path) {
    std::string name;
    AppendInForm(name, path.View(), TextForm::fileName);
    return CString(std::move(name));
}

// The folder part of path, without its last separator; "" for a name in
// the current folder.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool FolderExists(const std::string& path) {
    const std::string folder = FolderOf(path);
    return folder.empty() || os::Exists(folder);
}

}  // namespace

// Callers that wrote the system's ANSI bytes into a code page 852 data file
// (C:\Formuláře in code page 1250) keep working: where nothing is under the
// decoded name but something is under that reading, the reading is used.
void CXmlDoc::UseAnsiReadings(const CString& xfdfBytes, const CString& pdfBytes) {
    std::string reading;
    if (!os::Exists(m_strPdfPath.Str()) && os::AnsiReading(pdfBytes.Str(), reading) &&
        os::Exists(reading))
        m_strPdfPath = CString(reading);
    if (!FolderExists(m_strXfdfPath.Str()) && os::AnsiReading(xfdfBytes.Str(), reading) &&
        FolderExists(reading))
        m_strXfdfPath = CString(reading);
}

void CXmlDoc::UseSystemPaths() {
    if (m_bUtf8Paths || !os::FileNamesAreUtf8()) return;
    const CString xfdfBytes = m_strXfdfPath;
    const CString pdfBytes = m_strPdfPath;
    if (!m_bUtf8Input) {
        m_strXfdfPath = AsFileName(m_strXfdfPath);
        m_strPdfPath = AsFileName(m_strPdfPath);
    }
    std::string form;
    if (os::FindWithExtensionInOtherCase(m_strPdfPath.Str(), form)) m_strPdfPath = CString(form);
    UseAnsiReadings(xfdfBytes, pdfBytes);
    m_bUtf8Paths = TRUE;
}
