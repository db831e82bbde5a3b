// Where pdfform-view keeps the filled copies of forms: one folder in the
// user's cache, private to the user, one file per XFDF file. The
// program keeps a list of the copies it wrote there, and removes a copy
// only when it is on that list and older than a day: nothing else in the
// folder is ever removed.
#pragma once

#include "fill/fill_problem.h"
#include "fill/isolated_fill.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace pdfform {

// How long a filled copy is kept.
inline constexpr std::chrono::hours kFilledCopyLifetime{24};

// The folder of the filled copies under the user's cache folder.
std::string FilledCopyFolder(const std::string& cacheHome);

// Makes folder ready for the copies: creates it (its parents as usual, the
// folder itself readable by the user alone) when it is not there, and takes
// from an existing one every permission of the group and others. Returns
// an empty string, or why the folder cannot be used: it is not a real
// folder (a link, or something else), it is not the user's own, or others
// may use it and that cannot be changed. One implementation per platform.
std::string PrepareCopyFolder(const std::string& folder);

// The list of copies at path as one text, when it is a plain file of the
// user's own, opened without following a link; nullopt when it is missing,
// is anything else, or cannot be read. One implementation per platform.
std::optional<std::string> ReadCopyList(const std::string& path);

// Appends text to the list at path under the same conditions. False when the
// list is missing or is not such a file, or the write failed.
bool AppendToCopyList(const std::string& path, const std::string& text);

// The filled copy for the XFDF file at xfdfPath, in folder: the XFDF file's
// name without the ".xfdf" ending (any case; cut to 200 bytes), "-", eight
// hexadecimal digits of a hash of the full xfdfPath, and ".pdf", so that
// XFDF files of one name in different folders get copies of their own.
// Control bytes of the name become "_". When that would be the form itself,
// ".filled.pdf" is used in place of ".pdf".
std::string FilledCopyPath(const std::string& folder, const std::string& xfdfPath,
                           const std::string& formPath);

// Adds the copy at path (a file in folder) to the folder's list of the
// copies this program wrote. A list that is not a plain file of the user's
// own is replaced by a new one. Other failures are ignored: the copy then
// stays.
void RecordCopy(const std::string& folder, const std::string& path);

// Fills the copy at request.outPath, which the caller has put on the list
// with RecordCopy before, so that a copy is never in place unlisted. When
// the fill fails, whatever lies at request.outPath (a copy of an earlier
// fill, a part written) is removed, unless it is the form itself, and the
// FillError of FillFormIsolated passes on.
std::vector<FieldProblem> FillListedCopy(const FillRequest& request);

// Removes the copies on the folder's list whose last change is older than
// maxAge, except the files in keep (the XFDF file and the form, should they
// lie there), and drops the entries whose file is gone. Only a plain file
// (never a link) whose name is that of a copy (ending in ".pdf") is removed.
// Failures are ignored.
void RemoveOldCopies(const std::string& folder, std::chrono::seconds maxAge,
                     const std::vector<std::string>& keep);

}  // namespace pdfform
