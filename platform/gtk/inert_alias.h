// An alias of a file whose path no shell can read as anything but a path:
// for open commands that hand the file's name to a shell that reads it
// again (see desktop_entry::NeedsInertAlias).
#pragma once

#include <optional>
#include <string>

namespace gtkui {

// A symbolic link to the file at path (absolute), in a folder of the user's
// alone ($XDG_RUNTIME_DIR/pdfform-links, else /tmp/pdfform-links-UID, made
// 0700; one of another user, or a link, is not used), named "xfdf-", 16
// hexadecimal digits of a hash of path, and the file's extension when that
// is inert: a path of letters, digits, ".", "_", "-" and "/" only. The same
// file gets the same alias, made anew. nullopt when no such folder or link
// can be made.
std::optional<std::string> InertAliasOf(const std::string& path);

}  // namespace gtkui
