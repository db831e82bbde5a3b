// CStringList: an ordered list of CString, appended to at the tail and
// walked from head to tail.
//
// The items are kept one after another in large blocks, each as its length
// and its bytes, so that a list of a million short records costs little
// more than their bytes and takes few allocations. An item too long to
// share a block gets a block of its own, and the list keeps its address in
// the item's place. A walk gives each item as a new CString, or as a view
// of its bytes with Views().
#pragma once

#include "framework/cstring.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

class CStringList {
    // A block of memory from the system, given back when the list lets go.
    class Block {
    public:
        explicit Block(std::size_t size);
        Block(Block&& other) noexcept;
        Block& operator=(Block&& other) noexcept;
        ~Block();

        char* bytes = nullptr;
        std::size_t size = 0;
        std::size_t used = 0;
    };

    using Blocks = std::vector<Block>;

    // An item's head: its length, and a flag for bytes kept in a block of
    // their own (the head is then followed by their address).
    using Head = std::uint32_t;
    static constexpr Head kOwnBlock = Head{1} << 31;

public:
    // The block size is the number of nodes the list would allocate at a
    // time; it is kept for the record and has no effect on behaviour.
    explicit CStringList(int blockSize = 10) : m_blockSize(blockSize) {}
    CStringList(const CStringList&) = delete;
    CStringList& operator=(const CStringList&) = delete;
    CStringList(CStringList&&) = default;
    CStringList& operator=(CStringList&&) = default;

    void AddTail(const CString& item) { AddTail(item.View()); }
    // The same for bytes not yet in a CString. More bytes than a CString
    // can hold throw CTooLargeException; no memory left, CMemoryException.
    void AddTail(std::string_view item) {
        if (item.size() > kLongItem) return AddLong(item);
        CountOneMore();
        const auto length = static_cast<Head>(item.size());
        char* at = Allocate(sizeof(Head) + item.size());
        std::memcpy(at, &length, sizeof length);
        if (!item.empty()) std::memcpy(at + sizeof length, item.data(), item.size());
        ++m_count;
    }
    void RemoveAll();
    int GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    int GetBlockSize() const { return m_blockSize; }

    // The walk from head to tail. A view stays valid until RemoveAll.
    template <typename Value>
    class basic_iterator {
    public:
        basic_iterator(const Blocks* blocks, std::size_t index)
            : m_blocks(blocks), m_index(index), m_at(index < blocks->size() ? (*blocks)[index].bytes : nullptr) {}

        Value operator*() const {
            const std::string_view bytes = ItemAt(m_at);
            if constexpr (std::is_same_v<Value, CString>)
                return CString(bytes);
            else
                return bytes;
        }
        basic_iterator& operator++() {
            m_at = NextItem(m_at);
            const Block& block = (*m_blocks)[m_index];
            if (m_at == block.bytes + block.used) *this = basic_iterator(m_blocks, m_index + 1);
            return *this;
        }
        bool operator==(const basic_iterator& other) const { return m_at == other.m_at; }

    private:
        const Blocks* m_blocks;
        std::size_t m_index;
        const char* m_at;  // the item's head; null at the end
    };
    using const_iterator = basic_iterator<CString>;
    const_iterator begin() const { return const_iterator(&m_blocks, 0); }
    const_iterator end() const { return const_iterator(&m_blocks, m_blocks.size()); }

    class ViewRange {
    public:
        using iterator = basic_iterator<std::string_view>;
        explicit ViewRange(const Blocks& blocks) : m_blocks(blocks) {}
        iterator begin() const { return iterator(&m_blocks, 0); }
        iterator end() const { return iterator(&m_blocks, m_blocks.size()); }

    private:
        const Blocks& m_blocks;
    };
    ViewRange Views() const { return ViewRange(m_blocks); }

private:
    static constexpr std::size_t kBlockSize = std::size_t{2} << 20;
    // Longer items get a block of their own.
    static constexpr std::size_t kLongItem = kBlockSize / 4;

    static Head HeadAt(const char* at) {
        Head head;
        std::memcpy(&head, at, sizeof head);
        return head;
    }
    static std::string_view ItemAt(const char* at) {
        const Head head = HeadAt(at);
        const std::size_t length = head & ~kOwnBlock;
        if (!(head & kOwnBlock)) return {at + sizeof(Head), length};
        const char* bytes;
        std::memcpy(&bytes, at + sizeof(Head), sizeof bytes);
        return {bytes, length};
    }
    static const char* NextItem(const char* at) {
        const Head head = HeadAt(at);
        return at + sizeof(Head) + ((head & kOwnBlock) ? sizeof(const char*) : head);
    }

    // Takes size bytes at the end of the last block, adding a block when it
    // has fewer left. Gives where they begin.
    char* Allocate(std::size_t size) {
        if (m_blocks.empty() || m_blocks.back().size - m_blocks.back().used < size) AddBlock();
        Block& block = m_blocks.back();
        char* start = block.bytes + block.used;
        block.used += size;
        return start;
    }
    void AddBlock();
    void AddLong(std::string_view item);
    // Throws CTooLargeException when the count is at its limit.
    void CountOneMore() const;

    int m_blockSize;
    int m_count = 0;
    Blocks m_blocks;    // the items, in order
    Blocks m_ownBlocks;  // the bytes of long items
};
