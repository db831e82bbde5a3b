// Where pdfform-view keeps the filled copies of forms: one folder in the
// user's cache, private to the user, one file per XFDF file name. The
// program keeps a list of the copies it wrote there, and removes a copy
// only when it is on that list and older than a day: nothing else in the
// folder is ever removed.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace pdfform {

// How long a filled copy is kept.
inline constexpr std::chrono::hours kFilledCopyLifetime{24};

// The folder of the filled copies under the user's cache folder.
std::string FilledCopyFolder(const std::string& cacheHome);

// Makes folder ready for the copies: creates it (its parents as usual, the
// folder itself readable by the user alone) when it is not there. Returns
// an empty string, or why the folder cannot be used: it is not a real
// folder (a link, or something else), or it is not the user's own. One
// implementation per platform.
std::string PrepareCopyFolder(const std::string& folder);

// The filled copy for the XFDF file at xfdfPath: its name without the
// ".xfdf" ending (any case), with ".pdf", in folder. Control bytes of the
// name become "_". When that would be the form itself, ".filled.pdf" is used
// instead.
std::string FilledCopyPath(const std::string& folder, const std::string& xfdfPath,
                           const std::string& formPath);

// Adds the copy at path (a file in folder) to the folder's list of the
// copies this program wrote. Failures are ignored: the copy then stays.
void RecordCopy(const std::string& folder, const std::string& path);

// Removes the copies on the folder's list whose last change is older than
// maxAge, except the files in keep (the XFDF file and the form, should they
// lie there), and drops the entries whose file is gone. Only a plain file
// (never a link) whose name is that of a copy (ending in ".pdf") is removed.
// Failures are ignored.
void RemoveOldCopies(const std::string& folder, std::chrono::seconds maxAge,
                     const std::vector<std::string>& keep);

}  // namespace pdfform
