#include "framework/cstringlist.h"

#include "framework/exceptions.h"
#include "platform/osmemory.h"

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

void CStringList::AddTail(std::string_view item) {
    if (item.size() > static_cast<std::size_t>(INT_MAX) || m_count == INT_MAX) throw CMemoryException();
    const auto length = static_cast<Head>(item.size());
    if (item.size() > kLongItem) {
        m_ownBlocks.emplace_back(item.size());
        const char* bytes = m_ownBlocks.back().bytes;
        std::memcpy(m_ownBlocks.back().bytes, item.data(), item.size());
        char* at = Room(sizeof(Head) + sizeof bytes);
        const Head head = length | kOwnBlock;
        std::memcpy(at, &head, sizeof head);
        std::memcpy(at + sizeof head, &bytes, sizeof bytes);
    } else {
        char* at = Room(sizeof(Head) + item.size());
        std::memcpy(at, &length, sizeof length);
        if (!item.empty()) std::memcpy(at + sizeof length, item.data(), item.size());
    }
    ++m_count;
}

char* CStringList::Room(std::size_t size) {
    if (m_blocks.empty() || m_blocks.back().size - m_blocks.back().used < size) {
        m_blocks.reserve(m_blocks.size() + 1);  // no block is lost if this throws
        m_blocks.emplace_back(kBlockSize);
    }
    Block& block = m_blocks.back();
    char* room = block.bytes + block.used;
    block.used += size;
    return room;
}

void CStringList::RemoveAll() {
    m_blocks.clear();
    m_ownBlocks.clear();
    m_count = 0;
}
