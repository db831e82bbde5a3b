/*
 * Makes a viewer command line by filling the placeholder with the file.
 */
#include "shell/viewer_command.h"

CString SubstituteFile(const CString& templ, const CString& file) {
    CString command = templ;
    command.Replace(kFilePlaceholder, file.View());
    return command;
}
