// Where pdfform-view keeps the filled copies of forms: one folder in the
// user's cache, private to the user, one file per XFDF file. The
// program keeps a list of the copies it wrote there, and removes a copy
// when it is older than a day and on that list, or of the program's own
// naming (the list may have lost it): nothing else in the folder is ever
// removed, except on the user's request (RemoveAllCopies). The folder's own system calls are in
// framework/os/copy_folder.h.
#pragma once

#include "fill/fill_problem.h"
#include "fill/process/isolated_fill.h"
#include "framework/os/copy_folder.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace pdfform {

// How long a filled copy is kept.
inline constexpr std::chrono::hours kFilledCopyLifetime{24};

// The folder of the filled copies under the user's cache folder.
std::string FilledCopyFolder(const std::string& cacheHome);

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

// Drops the copy at path (a file in folder) from the list when no file is
// there: the fill that was to write it failed.
void ForgetCopy(const std::string& folder, const std::string& path);

// Fills the copy at request.outPath, which the caller has put on the list
// with RecordCopy before, so that a copy is never in place unlisted. When
// the fill fails, whatever lies at request.outPath (a copy of an earlier
// fill, a part written) is removed, unless it is the form itself, and the
// FillError of FillFormIsolated passes on.
std::vector<FieldProblem> FillListedCopy(const FillRequest& request);

// Removes the copies on the folder's list whose last change is older than
// maxAge, except the files in keep (the XFDF file and the form, should they
// lie there). An entry whose file is not there stays: another run may have
// listed it and be filling it now (ForgetCopy drops a failed fill's). Then
// the same for
// the files not on the list whose names are of FilledCopyPath's making
// ("NAME-0123abcd.pdf", "NAME-0123abcd.filled.pdf"): the list may have lost
// them. Only a plain file (never a link) whose name is that of a copy
// (ending in ".pdf") is removed. Failures are ignored. Runs under the
// list's lock, as RecordCopy does.
void RemoveOldCopies(const std::string& folder, std::chrono::seconds maxAge,
                     const std::vector<std::string>& keep);

// Removes, whatever their age, the copies on the folder's list, and with
// purge also every plain file of FilledCopyPath's naming not on it; then
// the list, and the folder when nothing else is left in it. A copy that
// cannot be removed (a viewer may hold it open) stays on the list. Returns
// whether every such copy is gone. folder must have been checked with
// PrepareCopyFolder.
bool RemoveAllCopies(const std::string& folder, bool purge);

}  // namespace pdfform
