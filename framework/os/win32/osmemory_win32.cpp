// Large blocks on Windows: committed virtual memory of their own.

#include "framework/os/osmemory.h"

#include "framework/os/win32/windows_headers.h"

namespace os {

void* AllocateBlock(std::size_t size) {
    if (size == 0) return nullptr;
    return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void FreeBlock(void* block, std::size_t) {
    if (block) VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace os
