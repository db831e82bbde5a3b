#include "framework/os/process_signals.h"

namespace os {

// Windows has no such signals: a failed write is always an error of the call.
void IgnoreSignalsOfFailedWrites() {}

}  // namespace os
