// Where pdfform-view keeps the filled copies of forms: one folder in the
// user's cache, one file per XFDF file name, none kept longer than a day.
#pragma once

#include <chrono>
#include <string>

namespace pdfform {

// How long a filled copy is kept.
inline constexpr std::chrono::hours kFilledCopyLifetime{24};

// The folder of the filled copies under the user's cache folder.
std::string FilledCopyFolder(const std::string& cacheHome);

// The filled copy for the XFDF file at xfdfPath: its name without the
// ".xfdf" ending (any case), with ".pdf", in folder. When that would be the
// form itself, ".filled.pdf" is used instead.
std::string FilledCopyPath(const std::string& folder, const std::string& xfdfPath,
                           const std::string& formPath);

// Makes folder (and its parents) when it is not there. Returns 0 or errno.
int MakeFolder(const std::string& folder);

// Removes the files in folder last changed longer than maxAge ago, except
// the file keep (the form, should it lie there). Failures are ignored.
void RemoveOldCopies(const std::string& folder, std::chrono::seconds maxAge,
                     const std::string& keep);

}  // namespace pdfform
