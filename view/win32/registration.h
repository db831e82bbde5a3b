// pdfform-view.exe as the program for .xfdf files of the current user:
// written to HKEY_CURRENT_USER\Software\Classes, so that no administrator
// rights are needed.
//
//   .xfdf                                  (default) = pdfform.xfdf
//   pdfform.xfdf                           (default) = the type's name
//   pdfform.xfdf\DefaultIcon               (default) = "<program>",0
//   pdfform.xfdf\shell\open\command        (default) = "<program>" "%1"
#pragma once

#include <string>

namespace pdfform::win32 {

inline constexpr const wchar_t* kXfdfProgId = L"pdfform.xfdf";

struct Registration {
    enum class Outcome {
        done,          // written (or, unregistering, removed)
        keptOther,     // the user has chosen another program: nothing written
        failed,        // a key could not be written or removed
    };
    Outcome outcome;
    std::wstring detail;  // keptOther: the other program's ProgID; failed: the key
};

// Makes program (the full path of pdfform-view.exe) the program for .xfdf
// files, unless the user has chosen another one: in Explorer (its user
// choice) or by another ProgID as the .xfdf default of the user's classes.
// A registration of ours is written afresh (the program may have moved).
Registration RegisterXfdfHandler(const std::wstring& program);

// Removes what RegisterXfdfHandler writes: the ProgID, and the .xfdf default
// (with the .xfdf key, when nothing else is left in it) where it names our
// ProgID. Everything else stays.
Registration UnregisterXfdfHandler();

}  // namespace pdfform::win32
