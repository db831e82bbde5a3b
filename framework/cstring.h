// CString: a counted string of 8-bit bytes.
//
// A zero byte is ordinary content. Positions are byte indices from 0 and
// lengths count bytes. Positions and lengths are ints, and -1 means "none",
// as the conversion expects; a string never grows past INT_MAX bytes
// (growing further throws CTooLargeException).
#pragma once

#include <string>
#include <string_view>

// The bytes that CString::Mid(first, count) gives for text, as a view into
// text: a negative first or count counts as 0, the count is cut at the end,
// and a first beyond the end gives "".
std::string_view MidView(std::string_view text, int first, int count);

class CString {
public:
    CString() = default;
    CString(const char* text);              // up to the first zero byte; null gives empty
    CString(const char* bytes, int count);  // exactly count bytes
    CString(std::string_view bytes);
    explicit CString(std::string&& bytes);  // takes the bytes over
    CString(char ch);

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }

    // The byte at index, or 0 when index lies outside the string. So the
    // first byte of an empty string is 0, unequal to every printable byte.
    char GetAt(int index) const;

    // Substring of count bytes from first: a negative first or count counts
    // as 0, the count is cut at the end, and a first beyond the end gives "".
    CString Mid(int first, int count) const;
    // Mid(first, GetLength() - first), the count worked out before clamping.
    CString Mid(int first) const;
    // The first count bytes: "" for a negative count, all for count >= length.
    CString Left(int count) const;

    // Index of the first ch at or after start; -1 when start is negative,
    // at or beyond the end, or when ch does not occur there.
    int Find(char ch, int start = 0) const;
    // Index of the first occurrence of sub at or after start, or -1. An
    // empty sub is found at start (when start lies within the string).
    int Find(std::string_view sub, int start = 0) const;
    bool Contains(std::string_view sub) const { return Find(sub) >= 0; }

    // Replaces every occurrence of from, found left to right without overlap,
    // by to; the inserted text is not searched again. Returns the count.
    int Replace(std::string_view from, std::string_view to);

    // Replaces the content with bytes, keeping the memory already held.
    CString& Assign(std::string_view bytes);
    // Removes count bytes from index on (both clamped like Mid's).
    CString& Delete(int index, int count);
    // Takes bytes over as the content and hands the old content back in
    // bytes. More than INT_MAX bytes throw CTooLargeException, changing nothing.
    void Swap(std::string& bytes);

    CString& operator+=(const CString& more) { return Append(more.m_str); }
    CString& operator+=(const char* more) { return Append(CString(more).m_str); }
    CString& operator+=(char ch);
    CString& Append(std::string_view more);

    friend CString operator+(CString left, const CString& right) { return left += right; }
    friend CString operator+(CString left, const char* right) { return left += right; }
    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator==(const CString& a, const char* b) { return a.m_str == CString(b).m_str; }

    // The bytes, followed by a terminating zero byte that is not counted.
    const char* GetString() const { return m_str.c_str(); }
    std::string_view View() const { return m_str; }
    const std::string& Str() const { return m_str; }

private:
    std::string m_str;
};
