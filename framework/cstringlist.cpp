#include "framework/cstringlist.h"

#include "framework/exceptions.h"
#include "framework/os/osmemory.h"

#include <climits>
#include <utility>

CStringList::Block::Block(std::size_t bytesWanted)
    : bytes(static_cast<char*>(os::AllocateBlock(bytesWanted))), size(bytesWanted) {
    if (!bytes) throw CMemoryException();
}

CStringList::Block::Block(Block&& other) noexcept
    : bytes(std::exchange(other.bytes, nullptr)), size(other.size), used(other.used) {}

CStringList::Block& CStringList::Block::operator=(Block&& other) noexcept {
    std::swap(bytes, other.bytes);
    std::swap(size, other.size);
    std::swap(used, other.used);
    return *this;
}

CStringList::Block::~Block() {
    os::FreeBlock(bytes, size);
}

void CStringList::CountOneMore() const {
    if (m_count == INT_MAX) throw CTooLargeException();
}

// An item too long to share a block: its bytes in a block of their own, its
// head and their address in the list.
void CStringList::AddLong(std::string_view item) {
    if (item.size() > static_cast<std::size_t>(INT_MAX)) throw CTooLargeException();
    CountOneMore();
    m_ownBlocks.emplace_back(item.size());
    const char* bytes = m_ownBlocks.back().bytes;
    std::memcpy(m_ownBlocks.back().bytes, item.data(), item.size());
    char* at = Allocate(sizeof(Head) + sizeof bytes);
    const Head head = static_cast<Head>(item.size()) | kOwnBlock;
    std::memcpy(at, &head, sizeof head);
    std::memcpy(at + sizeof head, &bytes, sizeof bytes);
    ++m_count;
}

void CStringList::AddBlock() {
    m_blocks.reserve(m_blocks.size() + 1);  // no block is lost if this throws
    m_blocks.emplace_back(kBlockSize);
}

void CStringList::RemoveAll() {
    m_blocks.clear();
    m_ownBlocks.clear();
    m_count = 0;
}
