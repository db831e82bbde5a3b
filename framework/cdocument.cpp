#include "framework/cdocument.h"

#include "framework/exceptions.h"
#include "framework/os/osfile.h"
#include "framework/user_feedback.h"

#include <new>

namespace {

// Removes a file that is no longer wanted; a failure here changes nothing
// for the user, whose file is elsewhere.
void DiscardFile(const CString& path) {
    try {
        CFile::Remove(path);
    } catch (const CFileException&) {
    }
}

// What went wrong, in a few words that follow the file's name.
CString DescribeFailure(const CException& error) {
    if (const auto* fileError = dynamic_cast<const CFileException*>(&error))
        return CFileException::DescribeCause(fileError->m_cause);
    if (dynamic_cast<const CTooLargeException*>(&error)) return "it holds a record or value too large (2 GB or more)";
    if (const auto* dataError = dynamic_cast<const CDataFileException*>(&error))
        return dataError->m_strDescription;
    return "there is not enough memory";
}

}  // namespace

// The new file written while the document is read: the file, the archive
// over it, the file it is to replace, and the failure that ended it early.
struct CDocument::SaveAhead {
    CFile file;
    CArchive archive{&file, CArchive::store};
    CString target;
    CString tempPath;
    bool failed = false;
    CFileException failure;
};

CDocument::CDocument() = default;

CDocument::~CDocument() {
    DiscardSaveAhead();
}

void CDocument::SetPathName(const CString& path, BOOL /*addToRecentFiles*/) {
    m_strPathName = CFile::FullPath(path);
}

void CDocument::ReadFrom(CFile& file) {
    CArchive ar(&file, CArchive::load);
    CWaitCursor wait;
    if (file.GetLength() != 0) Serialize(ar);
    ar.Close();
    file.Close();
}

BOOL CDocument::OnOpenDocument(const CString& path) {
    CFile file;
    CFileException error;
    if (!file.OpenWhenFree(path, CFile::modeRead | CFile::shareDenyWrite, &error)) {
        ReportSaveLoadException(path, error, FALSE);
        return FALSE;
    }
    SetModifiedFlag(TRUE);
    DeleteContents();
    try {
        ReadFrom(file);
    } catch (const CException& e) {
        file.Abort();
        DiscardSaveAhead();
        ReportSaveLoadException(path, e, FALSE);
        return FALSE;
    } catch (const std::bad_alloc&) {
        file.Abort();
        DiscardSaveAhead();
        ReportSaveLoadException(path, CMemoryException(), FALSE);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::WriteTo(CFile& file, CArchive& ar) {
    CWaitCursor wait;
    Serialize(ar);
    ar.Close();
    file.Flush();
    file.Close();
}

// Writes the rest of the document through ar, commits file and puts it in
// target's place; on failure removes it and reports the failure.
BOOL CDocument::FinishSave(CFile& file, CArchive& ar, const CString& target, const CString& path) {
    const CString tempPath = file.GetFilePath();
    CFileException notCommitted;
    bool committed = true;
    try {
        WriteTo(file, ar);
        committed = CFile::Replace(tempPath, target, &notCommitted);
    } catch (const CException& e) {
        file.Abort();
        DiscardFile(tempPath);
        ReportSaveLoadException(path, e, TRUE);
        return FALSE;
    } catch (const std::bad_alloc&) {
        file.Abort();
        DiscardFile(tempPath);
        ReportSaveLoadException(path, CMemoryException(), TRUE);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    if (!committed) ReportSavedNotCommitted(path, notCommitted);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const CString& path) {
    if (m_ahead) return FinishSaveAhead(path);
    // A link keeps leading where it led: the file it names gets the new text.
    const CString target(os::SaveTarget(path.Str()));
    CFile file;
    CFileException error;
    if (!file.CreateBeside(target, &error)) {
        ReportSaveLoadException(path, error, TRUE);
        return FALSE;
    }
    CArchive ar(&file, CArchive::store);
    return FinishSave(file, ar, target, path);
}

CArchive* CDocument::StartSaveAhead(const CString& path) {
    DiscardSaveAhead();
    m_ahead.reset();
    try {
        auto ahead = std::make_unique<SaveAhead>();
        ahead->target = CString(os::SaveTarget(CFile::FullPath(path).Str()));
        if (!ahead->file.CreateBeside(ahead->target)) return nullptr;
        ahead->tempPath = ahead->file.GetFilePath();
        m_ahead = std::move(ahead);
        return &m_ahead->archive;
    } catch (const CException&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void CDocument::AbandonSaveAhead(const CFileException& error) {
    if (!m_ahead || m_ahead->failed) return;
    m_ahead->archive.Abort();
    if (m_ahead->file.IsOpen()) {
        m_ahead->file.Abort();
        DiscardFile(m_ahead->tempPath);
    }
    m_ahead->failed = true;
    m_ahead->failure = error;
}

// The file written while reading, finished where it was meant to go. The
// document kept nothing else: a second save fails.
BOOL CDocument::FinishSaveAhead(const CString& path) {
    SaveAhead& ahead = *m_ahead;
    if (ahead.target != CString(os::SaveTarget(path.Str())))
        AbandonSaveAhead(CFileException(CFileException::badPath, 0, path));  // not the file started
    if (ahead.failed) {
        ReportSaveLoadException(path, ahead.failure, TRUE);
        return FALSE;
    }
    const BOOL saved = FinishSave(ahead.file, ahead.archive, ahead.target, path);
    ahead.failed = true;
    ahead.failure = CFileException(CFileException::genericException, 0, path);
    return saved;
}

// A failed read leaves nothing behind; a save after it fails.
void CDocument::DiscardSaveAhead() {
    AbandonSaveAhead(CFileException(CFileException::genericException, 0, m_strPathName));
}

void CDocument::ReportSavedNotCommitted(const CString& path, const CFileException& error) {
    CString message = "The file \"";
    message += path;
    message += "\" was saved, but its folder could not be synced to the disk (";
    message += DescribeFailure(error);
    message += "); if the system stops before the disk catches up, the save may be lost.";
    ReportWarning(message);
}

void CDocument::ReportSaveLoadException(const CString& path, const CException& error, BOOL saving) {
    CString message = saving ? "Cannot save the file \"" : "Cannot open the file \"";
    message += PrintableName(path);
    message += "\": ";
    message += DescribeFailure(error);
    message += ".";
    ReportFailure(message);
}
