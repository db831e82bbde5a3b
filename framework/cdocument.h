// CDocument: a document that is read from a file through a load archive
// and written to a file through a store archive.
#pragma once

#include "framework/carchive.h"
#include "framework/cstring.h"
#include "framework/types.h"

class CDocument {
public:
    CDocument() = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;
    virtual ~CDocument() = default;

    // Reads (load archive) or writes (store archive) the document.
    virtual void Serialize(CArchive& ar) = 0;
    // Clears the document's contents before a read; does nothing here.
    virtual void DeleteContents() {}

    // Opens path for reading (others may read it, not write it; a file in
    // use is waited for a moment, see CFile::OpenWhenFree) and, unless
    // the file is empty, runs Serialize with a load archive. Returns TRUE on
    // success; on failure it reports the failure and returns FALSE, and
    // whatever Serialize stored before the failure stays.
    virtual BOOL OnOpenDocument(const CString& path);

    // Writes the document to path through Serialize with a store archive.
    // The bytes go to a new file beside path (nobody else may open it), which
    // replaces path only once it is complete, so path never holds a partial
    // document. Returns TRUE on success; on failure it reports the failure,
    // removes the new file, leaves path as it was and returns FALSE.
    virtual BOOL OnSaveDocument(const CString& path);

    // Stores the fully qualified form of path as the document's path name.
    // Throws CFileException (and keeps the old name) when path cannot be
    // qualified or is longer than the system's limit once qualified
    // (CFile::FullPath).
    virtual void SetPathName(const CString& path, BOOL addToRecentFiles = TRUE);
    const CString& GetPathName() const { return m_strPathName; }

    void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified ? TRUE : FALSE; }
    BOOL IsModified() const { return m_bModified; }

protected:
    // Tells the user that opening (saving FALSE) or saving path failed.
    virtual void ReportSaveLoadException(const CString& path, const CException& error, BOOL saving);

    CString m_strPathName;
    BOOL m_bModified = FALSE;

private:
    void ReadFrom(CFile& file);
    void WriteTo(CFile& file);
};
