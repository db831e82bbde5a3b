// The desktop program's string table as C++ sees it: each string resource
// id (res/resource.h) with its Czech text (res/texts.h). On Windows the
// resource script builds the same table into the program.
#pragma once

#include "res/resource.h"
#include "res/texts.h"

struct ProgramText {
    unsigned id;
    const char* text;
};

inline constexpr ProgramText kProgramTexts[] = {
    {IDS_WAIT_TEXT, PDFFORM_TEXT_145},
    {IDS_DATA_FILE_NOT_FOUND, PDFFORM_TEXT_146},
    {IDS_PDF_FORM_NOT_FOUND, PDFFORM_TEXT_147},
    {IDS_ACROBAT_NOT_FOUND, PDFFORM_TEXT_148},
    {IDS_DATA_FILE_EMPTY, PDFFORM_TEXT_149},
    {IDS_PATH_TOO_LONG, PDFFORM_TEXT_150},
    {IDS_ACROBAT_COMMAND_NOT_FOUND, PDFFORM_TEXT_151},
    {IDS_ACROBAT_COMMAND_TOO_LONG, PDFFORM_TEXT_152},
    {IDS_ACROBAT_NOT_STARTED, PDFFORM_TEXT_153},
    {IDS_XFDF_IS_PDF_FORM, PDFFORM_TEXT_154},
    {IDS_XFDF_IS_DATA_FILE, PDFFORM_TEXT_155},
};

// The text of string resource id, or null when the table has none.
constexpr const char* FindProgramText(unsigned id) {
    for (const ProgramText& entry : kProgramTexts)
        if (entry.id == id) return entry.text;
    return nullptr;
}
