// The signals that would end a program in the middle of a save.
#pragma once

namespace os {

// Makes writes report their failures instead of ending the process: a
// write to a pipe or socket whose reader has gone (SIGPIPE) fails with
// EPIPE, and a write past the file-size limit (SIGXFSZ, "ulimit -f") fails
// with EFBIG, so that a save ends with a message, its temporary file
// removed and the old file kept. Each program calls it first thing in its
// main; child processes get the default dispositions back before they start
// another program (see child_process.h). Nothing to do on Windows.
void IgnoreSignalsOfFailedWrites();

}  // namespace os
