// The system's side of a private folder of the program's own files (the
// filled copies of pdfform-view) and of the list of the files it wrote
// there: made and checked so that no link, no other user and no device can
// take their place. Paths are UTF-8. One implementation per platform.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pdfform {

// Makes folder ready for the copies: creates it (its parents as usual, the
// folder itself readable by the user alone) when it is not there, and takes
// from an existing one every permission of the group and others. Returns
// an empty string, or why the folder cannot be used: it is not a real
// folder (a link, or something else), it is not the user's own, or others
// may use it and that cannot be changed.
std::string PrepareCopyFolder(const std::string& folder);

// The list of copies at path as one text, when it is a plain file of the
// user's own, opened without following a link; nullopt when it is missing,
// is anything else, or cannot be read.
std::optional<std::string> ReadCopyList(const std::string& path);

// Appends text to the list at path under the same conditions. False when the
// list is missing or is not such a file, or the write failed.
bool AppendToCopyList(const std::string& path, const std::string& text);

// Holds, while it lives, the lock that every change of the folder's list
// takes, so that runs of the program at the same time never lose each
// other's entries: a lock on the folder itself on POSIX systems, on a file
// ".pdfform-copies.lock" in it on Windows. Waits while another process
// holds it; when the lock cannot be had at all (the folder is gone, the
// lock file cannot be made), the change goes on without it.
class CopyListLock {
public:
    explicit CopyListLock(const std::string& folder);
    ~CopyListLock();
    CopyListLock(const CopyListLock&) = delete;
    CopyListLock& operator=(const CopyListLock&) = delete;

private:
    std::intptr_t handle_;
};

// Removes the folder when nothing but the lock's own file is left in it
// (that file then too). Failures are ignored.
void RemoveCopyFolderIfEmpty(const std::string& folder);

}  // namespace pdfform
