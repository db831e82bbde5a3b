// Large blocks of memory straight from the system, for data that is held
// in memory as a whole (the records of a data file). One implementation per
// platform: framework/os/posix/ and framework/os/win32/.
#pragma once

#include <cstddef>

namespace os {

// size bytes of zeroed memory, or nullptr when the system has none. A
// block of a few megabytes is backed by huge pages where the system offers
// them, so that filling it costs few page faults.
void* AllocateBlock(std::size_t size);
// Gives back a block from AllocateBlock with the same size.
void FreeBlock(void* block, std::size_t size);

}  // namespace os
