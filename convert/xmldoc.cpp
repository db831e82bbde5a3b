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
    try {
        CFile::Remove(m_strPathName);
    } catch (const CFileException&) {
        // No old file, or one that cannot be removed: the save replaces it.
    }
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

BOOL CXmlDoc::OnNewDocument() {
    return CDocument::OnNewDocument() ? TRUE : FALSE;
}
