// The temporary files that saving writes beside their targets, on POSIX
// systems: their names, which tell the process that made them; their
// removal when the process is stopped by a signal; and the removal of those
// left behind by processes that are gone.
#pragma once

#include <sys/types.h>

#include <string>

namespace os::posix {

// The folder of path ("." for a bare name, "/" at the top) and its last part.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

// The path of a temporary file for target, made for this process: in
// target's folder, ".NAME.pdfform-PID-N.tmp" (NAME is target's name cut to
// 100 bytes, N counts the files of this process).
std::string TempPathFor(const std::string& target);

// From now until Forget, the file at path is removed when the process is
// stopped by SIGTERM, SIGINT or SIGHUP (where the program left that signal
// to its default action). At most a few files are kept at a time; the
// others are only left to RemoveStaleTemps.
void RemoveOnSignal(const std::string& path);
void Forget(const std::string& path);

// Removes the temporary files in folder that processes which no longer run
// left behind: regular files named as TempPathFor names them, whose process
// does not exist here, which nobody holds locked, and which nobody has
// written to for kStaleTempAge (osfile.h). Failures are ignored. The files
// of ended (when it is not 0), a child process seen to end, may be recent.
void RemoveStaleTemps(const std::string& folder, pid_t ended = 0);

}  // namespace os::posix
