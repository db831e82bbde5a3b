// CArchive: a buffered byte stream over an open CFile, either for loading
// or for storing, with a buffer of 4096 bytes.
#pragma once

#include "framework/cfile.h"
#include "framework/cstring.h"
#include "framework/types.h"

#include <cstring>
#include <vector>

class CArchive {
public:
    enum Mode { store = 0, load = 1 };
    static constexpr unsigned kBufferSize = 4096;

    CArchive(CFile* file, Mode mode);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    ~CArchive();  // a store archive not yet closed is abandoned, not flushed

    BOOL IsStoring() const { return m_mode == store; }
    BOOL IsLoading() const { return m_mode == load; }
    CFile* GetFile() const { return m_file; }

    // Load: replaces line with the next line. LF ends a line and is dropped.
    // CR ends a line and takes the byte after it along: an LF there is
    // dropped, any other byte becomes the last byte of the line; a CR that is
    // the last byte of the file is dropped. At the end of the file the line
    // holds what was read so far. Returns FALSE when no byte was left.
    BOOL ReadString(CString& line);

    // Load: reads up to count bytes; returns how many, 0 at the end of the
    // file. Throws CFileException on a read error.
    unsigned Read(void* buffer, unsigned count);

    // Load: copies up to count bytes (at most kBufferSize) that come next
    // into buffer without reading past them; returns how many there are,
    // fewer only at the end of the file.
    unsigned Peek(void* buffer, unsigned count);

    // Load: the next byte (0..255), or -1 at the end of the file.
    int ReadByte() {
        if (m_pos == m_end && !FillBuffer()) return -1;
        return static_cast<unsigned char>(m_buffer[m_pos++]);
    }

    // Store: writes the bytes of text up to, not including, its first zero
    // byte, and nothing more.
    void WriteString(const char* text) {
        if (text) Write(text, static_cast<unsigned>(std::strlen(text)));
    }
    void WriteString(const CString& text) { WriteString(text.GetString()); }
    // Store: writes count bytes.
    void Write(const void* buffer, unsigned count) {
        if (count <= kBufferSize - m_pos) {  // the common case: it fits
            std::memcpy(m_buffer.data() + m_pos, buffer, count);
            m_pos += count;
        } else {
            WriteInPieces(static_cast<const char*>(buffer), count);
        }
    }

    // Store: writes out the buffer. Throws CFileException.
    void Flush();
    // Store: writes out the rest of the buffer; then the archive is done.
    void Close();
    // Ends the archive without writing anything further.
    void Abort();

private:
    bool FillBuffer();
    void WriteInPieces(const char* bytes, unsigned count);

    CFile* m_file;
    Mode m_mode;
    std::vector<char> m_buffer;
    unsigned m_pos = 0;  // next byte to read, or next free byte when storing
    unsigned m_end = 0;  // end of the loaded bytes
    bool m_closed = false;
};
