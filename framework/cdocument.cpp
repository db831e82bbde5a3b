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
    return "there is not enough memory";
}

}  // namespace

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
        ReportSaveLoadException(path, e, FALSE);
        return FALSE;
    } catch (const std::bad_alloc&) {
        file.Abort();
        ReportSaveLoadException(path, CMemoryException(), FALSE);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::WriteTo(CFile& file) {
    CArchive ar(&file, CArchive::store);
    CWaitCursor wait;
    Serialize(ar);
    ar.Close();
    file.Flush();
    file.Close();
}

BOOL CDocument::OnSaveDocument(const CString& path) {
    // A link keeps leading where it led: the file it names gets the new text.
    const CString target(os::SaveTarget(path.Str()));
    CFile file;
    CFileException error;
    if (!file.CreateBeside(target, &error)) {
        ReportSaveLoadException(path, error, TRUE);
        return FALSE;
    }
    const CString tempPath = file.GetFilePath();
    try {
        WriteTo(file);
        CFile::Replace(tempPath, target);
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
    return TRUE;
}

void CDocument::ReportSaveLoadException(const CString& path, const CException& error, BOOL saving) {
    CString message = saving ? "Cannot save the file \"" : "Cannot open the file \"";
    message += path;
    message += "\": ";
    message += DescribeFailure(error);
    message += ".";
    ReportFailure(message);
}
