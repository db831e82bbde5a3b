// pdfform-view.exe as the program for .xfdf files, of the current user
// (HKEY_CURRENT_USER\Software\Classes, no administrator rights needed) or of
// every user of the machine (HKEY_LOCAL_MACHINE\Software\Classes):
//
//   .xfdf                                  (default) = pdfform.xfdf
//   pdfform.xfdf                           (default) = the type's name
//   pdfform.xfdf\DefaultIcon               (default) = "<program>",0
//   pdfform.xfdf\shell\open\command        (default) = "<program>" "%1"
//
// Written over the seam of system_calls.h, so that its rules run in tests
// against the recording fake. Texts are UTF-8.
#pragma once

#include "platform/win32/system_calls.h"

#include <string>

namespace win32 {

inline constexpr const char* kXfdfProgId = "pdfform.xfdf";

enum class Scope {
    user,     // HKEY_CURRENT_USER\Software\Classes
    machine,  // HKEY_LOCAL_MACHINE\Software\Classes
};

struct Registration {
    enum class Outcome {
        done,       // written (or, unregistering, removed)
        keptOther,  // another program holds .xfdf files: nothing written
        denied,     // the key may not be written without administrator rights
        failed,     // a key could not be written or removed
    };
    Outcome outcome;
    // keptOther: the other program (its type's name and ProgID);
    // denied, failed: the key, with its root.
    std::string detail;
};

// Makes program (the full path of pdfform-view.exe) the program for .xfdf
// files in scope, under the type's name typeName, unless another program
// holds them already:
//   user:    the user's choice in Explorer (UserChoice), another ProgID as
//            the .xfdf default of the user's classes, or of the machine's;
//   machine: another ProgID as the .xfdf default of the machine's classes.
// A registration of ours is written afresh (the program may have moved).
// On a failure, what was written is removed again.
Registration RegisterXfdfHandler(SystemCalls& calls, const std::string& program,
                                 const std::string& typeName, Scope scope);

// Removes what RegisterXfdfHandler writes in scope: the ProgID, and the
// .xfdf default (with the .xfdf key, when nothing else is left in it) where
// it names our ProgID. Everything else stays.
Registration UnregisterXfdfHandler(SystemCalls& calls, Scope scope);

// The user's registration of ours is stale when the program that its open
// command starts no longer exists (it was uninstalled or moved): then it is
// removed as UnregisterXfdfHandler removes it. Whether it was removed.
bool RemoveStaleUserRegistration(SystemCalls& calls);

}  // namespace win32
