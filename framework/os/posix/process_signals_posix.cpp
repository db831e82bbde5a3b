/*
 * Ignores SIGPIPE and SIGXFSZ, so a failed write returns EPIPE or EFBIG rather than ending the
 * process.
 */
#include "framework/os/process_signals.h"

#include <signal.h>

#include <initializer_list>

namespace os {

void IgnoreSignalsOfFailedWrites() {
    for (const int signal : {SIGPIPE, SIGXFSZ}) {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        ::sigemptyset(&ignore.sa_mask);
        ::sigaction(signal, &ignore, nullptr);
    }
}

}  // namespace os
