// CStringList: an ordered list of CString, appended to at the tail and
// walked from head to tail.
#pragma once

#include "framework/cstring.h"

#include <list>

class CStringList {
public:
    // The block size is the number of nodes the list would allocate at a
    // time; it is kept for the record and has no effect on behaviour.
    explicit CStringList(int blockSize = 10) : m_blockSize(blockSize) {}

    void AddTail(const CString& item) { m_items.push_back(item); }
    void AddTail(CString&& item) { m_items.push_back(std::move(item)); }
    void RemoveAll() { m_items.clear(); }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    int GetBlockSize() const { return m_blockSize; }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    int m_blockSize;
    std::list<CString> m_items;
};
