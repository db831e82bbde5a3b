// CDocument: a document that is read from a file through a load archive
// and written to a file through a store archive.
#pragma once

#include "framework/carchive.h"
#include "framework/exceptions.h"
#include "framework/cstring.h"
#include "framework/types.h"

#include <memory>

class CDocument {
public:
    CDocument();
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;
    virtual ~CDocument();  // removes a file saved ahead and never finished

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
    // removes the new file, leaves path as it was and returns FALSE. Once
    // the new file has taken path's place the save has happened: when the
    // folder's change cannot then be committed to the disk, it returns TRUE
    // all the same, after a warning (ReportSavedNotCommitted).
    // After StartSaveAhead the new file is the one written while reading:
    // Serialize (store, with IsSavingAhead true) writes what is left, and the
    // file is committed and put in place the same way. A save to another
    // file than the one started, or after the writing ahead failed, fails
    // (the writing ahead's failure is the one reported).
    virtual BOOL OnSaveDocument(const CString& path);

    // Stores the fully qualified form of path as the document's path name.
    // Throws CFileException (and keeps the old name) when path cannot be
    // qualified or is longer than the system's limit once qualified
    // (CFile::FullPath).
    virtual void SetPathName(const CString& path, BOOL addToRecentFiles = TRUE);
    const CString& GetPathName() const { return m_strPathName; }

    void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified ? TRUE : FALSE; }
    BOOL IsModified() const { return m_bModified; }

    // Whether the document's saved form is being written while it is read
    // (StartSaveAhead succeeded); it stays so, failed or not, until the
    // document ends.
    bool IsSavingAhead() const { return m_ahead != nullptr; }

protected:
    // For a document that can write its saved form while it is being read,
    // from Serialize's load side: a store archive over a new file beside
    // the file that path will be saved to (as OnSaveDocument makes it), so
    // that the disk works while the rest is read. nullptr when no such file
    // can be made; the save then goes the ordinary way and reports its own
    // failures. The document then keeps nothing it wrote there: it can be
    // saved once, to path. A failed read removes the file (OnOpenDocument),
    // and so does the document's end when it was never saved.
    CArchive* StartSaveAhead(const CString& path);
    // Writing ahead failed (error): the file goes, nothing more is written
    // to it, and the save reports error.
    void AbandonSaveAhead(const CFileException& error);

    // Tells the user that opening (saving FALSE) or saving path failed.
    virtual void ReportSaveLoadException(const CString& path, const CException& error, BOOL saving);
    // Warns the user that path was saved, but that its folder could not be
    // committed to the disk afterwards (error).
    virtual void ReportSavedNotCommitted(const CString& path, const CFileException& error);

    CString m_strPathName;
    BOOL m_bModified = FALSE;

private:
    struct SaveAhead;

    void ReadFrom(CFile& file);
    void WriteTo(CFile& file, CArchive& ar);
    BOOL FinishSave(CFile& file, CArchive& ar, const CString& target, const CString& path);
    BOOL FinishSaveAhead(const CString& path);
    void DiscardSaveAhead();

    std::unique_ptr<SaveAhead> m_ahead;
};
