// What pdfform-convert takes from its process and gives back to it, by the
// rules of each system: the arguments, the standard streams and the lines
// of standard error.
#pragma once

#include <string>
#include <vector>

// Makes the process ready for the conversion and returns its arguments
// (program name excluded). On Windows the arguments come from the UTF-16
// command line as UTF-8, the file layer takes names as UTF-8 from then on
// (so a name reaches the wide calls whole, whatever the ANSI code page),
// and standard input and output carry bytes, never text with line ends
// changed. On Linux the arguments are argv as it is.
std::vector<std::string> PrepareProcess(int argc, char** argv);

// Writes text and a line end on standard error. On Windows the text (UTF-8)
// is shown whole in a console, and written in the ANSI code page where
// standard error goes to a file or a pipe, as Windows programs write it.
void PrintErrorLine(const std::string& text);

// Whether the process was started with its standard input closed (not
// empty: no file or pipe at all). Asked once PrepareProcess has run, which
// then keeps the place of standard input taken, so that no file the program
// opens is read as standard input.
bool StandardInputIsClosed();

// The path of a file named name in a new folder that only this user may
// open, in the system's folder for temporary files: for a copy that holds a
// person's values on its way elsewhere. The file itself is not made. On
// Linux it is removed should a signal (SIGTERM, SIGINT, SIGHUP) stop the
// process. Empty when no such folder can be made.
std::string PrivateFilePath(const std::string& name);
