// CStringList: an ordered list of CString, appended to at the tail and
// walked from head to tail.
//
// The items' bytes are kept one after another in blocks of 64 KB (a long
// item gets a block of its own), so that a list of a million short records
// costs little more than their bytes. A walk gives each item as a new
// CString.
#pragma once

#include "framework/cstring.h"
#include "framework/exceptions.h"

#include <climits>
#include <cstddef>
#include <cstring>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

class CStringList {
    struct Item {
        const char* bytes;
        int length;
    };
    using Items = std::deque<Item>;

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
    // can hold throw CMemoryException, as a CString would.
    void AddTail(std::string_view item) {
        if (item.size() > static_cast<std::size_t>(INT_MAX)) throw CMemoryException();
        char* bytes = Room(item.size());
        if (!item.empty()) std::memcpy(bytes, item.data(), item.size());
        m_items.push_back(Item{bytes, static_cast<int>(item.size())});
    }
    void RemoveAll() {
        m_items.clear();
        m_blocks.clear();
        m_next = nullptr;
        m_free = 0;
    }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    int GetBlockSize() const { return m_blockSize; }

    // The walk from head to tail; each step gives a copy of the item.
    class const_iterator {
    public:
        explicit const_iterator(Items::const_iterator at) : m_at(at) {}
        CString operator*() const { return CString(m_at->bytes, m_at->length); }
        const_iterator& operator++() {
            ++m_at;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_at == other.m_at; }

    private:
        Items::const_iterator m_at;
    };
    const_iterator begin() const { return const_iterator(m_items.begin()); }
    const_iterator end() const { return const_iterator(m_items.end()); }

private:
    static constexpr std::size_t kBlockSize = 64 * 1024;

    // Space for length bytes that stays where it is until RemoveAll.
    char* Room(std::size_t length) {
        if (length == 0) return m_next;
        if (length > kBlockSize / 4) {
            m_blocks.push_back(std::make_unique_for_overwrite<char[]>(length));
            return m_blocks.back().get();
        }
        if (length > m_free) {
            m_blocks.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
            m_next = m_blocks.back().get();
            m_free = kBlockSize;
        }
        char* room = m_next;
        m_next += length;
        m_free -= length;
        return room;
    }

    int m_blockSize;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_next = nullptr;  // the free space of the last shared block
    std::size_t m_free = 0;
    Items m_items;
};
