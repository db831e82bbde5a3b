#include "convert/xmldoc.h"

#include "framework/cfile.h"
#include "framework/exceptions.h"

CXmlDoc::CXmlDoc()
    : m_lstRecords(10),
      m_bInValue(FALSE),
      m_bValueEnds(FALSE),
      m_bSkipRecord(FALSE),
      m_bValueMiddle(FALSE),
      m_bUtf8Input(FALSE),
      m_bRichText(FALSE),
      m_nOpenRuns(0),
      m_bUtf8Paths(FALSE) {}

CXmlDoc::~CXmlDoc() {
    m_lstRecords.RemoveAll();
}

BOOL CXmlDoc::OpenDataFile() {
    const BOOL opened = OnOpenDocument(m_strPathName);
    UseSystemPaths();
    return opened;
}

BOOL CXmlDoc::SaveXfdf() {
    // An old file at the path is not removed first: the save puts the new
    // file in its place in one step once it is complete, and leaves the old
    // one as it was when the save fails.
    SetModifiedFlag(TRUE);
    OnSaveDocument(m_strPathName);
    return TRUE;
}

void CXmlDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        WriteXfdf(ar);
    else
        ReadDataFile(ar);
}
