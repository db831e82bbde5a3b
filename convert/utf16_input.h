// Data files in UTF-16 (as Windows Notepad saves "Unicode"): recognised by
// their byte order mark and read as UTF-8.
#pragma once

#include "framework/carchive.h"
#include "framework/cfile.h"

#include <cstdint>
#include <string>
#include <string_view>

enum class Utf16Order { none, littleEndian, bigEndian };

// The byte order that the UTF-16 byte order mark at the start of bytes
// gives (FF FE: little-endian, FE FF: big-endian), or none.
Utf16Order Utf16OrderOf(std::string_view start);

// Turns UTF-16 into UTF-8 a piece at a time; a pair of bytes or a surrogate
// pair may be split between pieces. What is not a character (a lone
// surrogate, an odd last byte) becomes U+FFFD.
class Utf16Decoder {
public:
    explicit Utf16Decoder(Utf16Order order) : m_bigEndian(order == Utf16Order::bigEndian) {}

    // Appends the UTF-8 of bytes to out.
    void Decode(std::string_view bytes, std::string& out);
    // The end of the text: appends U+FFFD for what is left undecoded.
    void Finish(std::string& out);

private:
    void TakeUnit(char16_t unit, std::string& out);

    bool m_bigEndian;
    int m_oddByte = -1;         // the first byte of a unit, or -1
    char16_t m_highSurrogate = 0;  // waiting for its low half, or 0
};

// The UTF-8 text of a UTF-16 data file, read from source just after its
// byte order mark, as a file to load: it begins with the UTF-8 byte order
// mark, so that the reader takes it as a UTF-8 data file.
class CUtf16File : public CFile {
public:
    CUtf16File(CArchive& source, Utf16Order order);

    unsigned Read(void* buffer, unsigned count) override;
    void Flush() override {}
    void Close() override {}
    void Abort() override {}
    std::uint64_t GetLength() const override { return 0; }  // not known ahead

private:
    CArchive& m_source;
    Utf16Decoder m_decoder;
    std::string m_decoded;  // decoded, not yet read
    std::size_t m_readPos = 0;
    bool m_ended = false;
};
