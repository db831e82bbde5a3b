// pdfform-view.exe --register | --unregister [--quiet] [--all-users]: the
// registration as an administrator's script runs it. /quiet and /all-users
// are taken as well.
#pragma once

#include <string>
#include <vector>

namespace pdfform::win32 {

// The exit statuses of the registration.
inline constexpr int kRegistrationDone = 0;       // registered, or removed
inline constexpr int kRegistrationFailed = 1;     // a key could not be written or removed
inline constexpr int kRegistrationUsage = 2;      // the arguments are not a registration
inline constexpr int kRegistrationKeptOther = 3;  // another program keeps .xfdf files

// Whether arguments (without the program's name) hold --register or
// --unregister.
bool IsRegistrationCommand(const std::vector<std::wstring>& arguments);

// Whether arguments hold --quiet (or /quiet): no message box at all.
bool IsQuiet(const std::vector<std::wstring>& arguments);

// Runs the registration that arguments ask for and returns its exit status.
// Says what it did in a message box, unless --quiet is given.
int RunRegistration(const std::vector<std::wstring>& arguments);

}  // namespace pdfform::win32
