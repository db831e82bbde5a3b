// The target names as the system names files: on Linux file names are
// UTF-8, and a form is often named with ".pdf" in lower case.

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

}  // namespace

void CXmlDoc::UseSystemPaths() {
    if (m_bUtf8Paths || !os::FileNamesAreUtf8()) return;
    if (!m_bUtf8Input) {
        m_strXfdfPath = AsFileName(m_strXfdfPath);
        m_strPdfPath = AsFileName(m_strPdfPath);
    }
    std::string form;
    if (os::FindWithExtensionInOtherCase(m_strPdfPath.Str(), form)) m_strPdfPath = CString(form);
    m_bUtf8Paths = TRUE;
}
