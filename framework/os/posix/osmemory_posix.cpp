// Large blocks on POSIX systems: anonymous mappings, aligned to and marked
// for transparent huge pages where Linux has them. Built with
// AddressSanitizer, the blocks come from the heap, where it can watch them.

#include "framework/os/osmemory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define PDFFORM_HEAP_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PDFFORM_HEAP_BLOCKS 1
#endif
#endif

namespace os {
#ifndef PDFFORM_HEAP_BLOCKS
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t WholePages(std::size_t size) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return (size + page - 1) / page * page;
}

void* Map(std::size_t size) {
    void* at = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return at == MAP_FAILED ? nullptr : at;
}

// Maps size bytes (whole huge pages) starting on a huge-page boundary: maps
// one huge page more and gives back what lies before and after.
void* MapHugeAligned(std::size_t size) {
    auto* raw = static_cast<char*>(Map(size + kHugePage));
    if (!raw) return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(raw);
    const std::size_t head = (kHugePage - address % kHugePage) % kHugePage;
    if (head > 0) munmap(raw, head);
    munmap(raw + head + size, kHugePage - head);
    char* block = raw + head;
#ifdef MADV_HUGEPAGE
    madvise(block, size, MADV_HUGEPAGE);  // a hint; without it, plain pages
#endif
    return block;
}

}  // namespace
#endif

void* AllocateBlock(std::size_t size) {
    if (size == 0) return nullptr;
#ifdef PDFFORM_HEAP_BLOCKS
    return std::calloc(size, 1);
#else
    if (size % kHugePage == 0) return MapHugeAligned(size);
    return Map(WholePages(size));
#endif
}

void FreeBlock(void* block, std::size_t size) {
    if (!block) return;
#ifdef PDFFORM_HEAP_BLOCKS
    (void)size;
    std::free(block);
#else
    munmap(block, WholePages(size));
#endif
}

}  // namespace os
