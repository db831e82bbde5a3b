// Basic types shared by the whole program.
#pragma once

// A flag: 1 for TRUE, 0 for FALSE, always tested for nonzero.
// (Matches the Windows headers' own definition, so both may be included.)
typedef int BOOL;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif
