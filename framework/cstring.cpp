/*
 * Implements CString over a std::string kept within INT_MAX bytes: growing operations call
 * CheckGrowth before touching the content, so one that throws CTooLargeException leaves the string
 * unchanged. Positions and counts are clamped through MidView, and failed lookups give -1 or a
 * zero byte rather than throwing.
 */
#include "framework/cstring.h"

#include "framework/exceptions.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr std::size_t kMaxLength = INT_MAX;

void CheckGrowth(std::size_t current, std::size_t more) {
    // Written as more > max - current so the sum cannot overflow; it relies on current never
    // exceeding kMaxLength.
    if (more > kMaxLength - current) throw CTooLargeException();
}

}  // namespace

CString::CString(const char* text) {
    if (text) m_str.assign(text, std::strlen(text));
}

CString::CString(const char* bytes, int count) {
    if (bytes && count > 0) m_str.assign(bytes, static_cast<std::size_t>(count));
}

CString::CString(std::string_view bytes) {
    CheckGrowth(0, bytes.size());
    m_str.assign(bytes);
}

CString::CString(std::string&& bytes) {
    CheckGrowth(0, bytes.size());
    m_str = std::move(bytes);
}

CString::CString(char ch) : m_str(1, ch) {}

char CString::GetAt(int index) const {
    if (index < 0 || index >= GetLength()) return '\0';
    return m_str[static_cast<std::size_t>(index)];
}

std::string_view MidView(std::string_view text, int first, int count) {
    const std::size_t length = text.size();
    // Example: for "abcdef", first 4 and count 5 give from 4 and take min(5, 2) = 2, so "ef"; a
    // first of 7 gives "".
    const std::size_t from = first < 0 ? 0 : static_cast<std::size_t>(first);
    if (from > length) return {};
    const std::size_t take = count < 0 ? 0 : static_cast<std::size_t>(count);
    return text.substr(from, std::min(take, length - from));
}

CString CString::Mid(int first, int count) const {
    return CString(MidView(m_str, first, count));
}

CString CString::Mid(int first) const {
    // Worked out in 64 bits: GetLength() - first must not overflow.
    const long long count = static_cast<long long>(GetLength()) - first;
    // For a length of 3 and first -5 the count is 8, and Mid(-5, 8) gives the whole string, since
    // first counts as 0.
    return Mid(first, static_cast<int>(std::clamp<long long>(count, 0, INT_MAX)));
}

CString CString::Left(int count) const {
    if (count < 0) return CString();
    return Mid(0, count);
}

int CString::Find(char ch, int start) const {
    if (start < 0 || start >= GetLength()) return -1;
    const auto pos = m_str.find(ch, static_cast<std::size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(std::string_view sub, int start) const {
    // Unlike Find(char), start may equal the length, so an empty sub is found at the end.
    if (start < 0 || start > GetLength()) return -1;
    const auto pos = m_str.find(sub, static_cast<std::size_t>(start));
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Replace(std::string_view from, std::string_view to) {
    // An empty from is refused: pos would never advance and the loop would not end.
    if (from.empty()) return 0;
    // The result is built apart, so a CheckGrowth throw midway leaves m_str untouched. Example:
    // "aaa" with "aa" to "b" hits at 0, searches on from 2 and finds none, giving "ba" and a count
    // of 1.
    std::string result;
    int count = 0;
    std::size_t pos = 0;
    for (auto hit = m_str.find(from); hit != std::string::npos; hit = m_str.find(from, pos)) {
        result.append(m_str, pos, hit - pos);
        CheckGrowth(result.size(), to.size());
        result.append(to);
        pos = hit + from.size();
        ++count;
    }
    if (count == 0) return 0;
    CheckGrowth(result.size(), m_str.size() - pos);
    result.append(m_str, pos);
    m_str = std::move(result);
    return count;
}

CString& CString::Assign(std::string_view bytes) {
    CheckGrowth(0, bytes.size());
    m_str.assign(bytes);
    return *this;
}

CString& CString::Delete(int index, int count) {
    const std::string_view gone = MidView(m_str, index, count);
    if (!gone.empty())
        m_str.erase(static_cast<std::size_t>(gone.data() - m_str.data()), gone.size());
    return *this;
}

void CString::Swap(std::string& bytes) {
    CheckGrowth(0, bytes.size());
    m_str.swap(bytes);
}

CString& CString::operator+=(char ch) {
    CheckGrowth(m_str.size(), 1);
    m_str.push_back(ch);
    return *this;
}

CString& CString::Append(std::string_view more) {
    CheckGrowth(m_str.size(), more.size());
    m_str.append(more);
    return *this;
}
