// CStringList: items come back in order and byte for byte, whatever their
// lengths: empty, short ones across many blocks, and long ones that get a
// block of their own between short ones.
#include "framework/cstringlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Walk(const CStringList& list) {
    std::vector<std::string> out;
    for (const CString& item : list) out.emplace_back(item.View());
    return out;
}

std::vector<std::string> WalkViews(const CStringList& list) {
    std::vector<std::string> out;
    for (const std::string_view item : list.Views()) out.emplace_back(item);
    return out;
}

// An item of length bytes that differs from its neighbours.
std::string Item(std::size_t length, int seed) {
    std::string item(length, '\0');
    for (std::size_t i = 0; i < length; ++i) item[i] = static_cast<char>((seed * 31 + i) % 251);
    return item;
}

void ExpectHolds(const std::vector<std::size_t>& lengths) {
    CStringList list;
    std::vector<std::string> items;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        items.push_back(Item(lengths[i], static_cast<int>(i)));
        list.AddTail(std::string_view(items.back()));
    }
    EXPECT_EQ(list.GetCount(), static_cast<int>(items.size()));
    EXPECT_EQ(list.IsEmpty(), items.empty());
    EXPECT_TRUE(Walk(list) == items);
    EXPECT_TRUE(WalkViews(list) == items);
}

TEST(CStringListTest, EmptyListWalksNothing) {
    ExpectHolds({});
}

TEST(CStringListTest, EmptyAndShortItems) {
    ExpectHolds({0, 1, 0, 0, 42, 0});
}

TEST(CStringListTest, ShortItemsOverManyBlocks) {
    // Three thousand items of 2 KB fill three blocks and start a fourth.
    ExpectHolds(std::vector<std::size_t>(3000, 2047));
}

TEST(CStringListTest, LongItemsKeepTheirPlaceBetweenShortOnes) {
    constexpr std::size_t kHalfMB = 512 * 1024;
    ExpectHolds({5, kHalfMB, 7, kHalfMB + 1, 0, 3 * kHalfMB, kHalfMB - 1, 9, 5 * kHalfMB});
    // Short items up to the edge of a block, then a long one.
    std::vector<std::size_t> lengths(4095, 508);
    lengths.push_back(kHalfMB + 1);
    lengths.push_back(600);
    ExpectHolds(lengths);
}

TEST(CStringListTest, RemoveAllEmptiesAndAllowsNewItems) {
    CStringList list;
    list.AddTail(CString("a"));
    list.AddTail(std::string_view(Item(600 * 1024, 1)));
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(Walk(list).empty());
    list.AddTail(CString("b"));
    EXPECT_EQ(Walk(list), std::vector<std::string>{"b"});
}

}  // namespace
