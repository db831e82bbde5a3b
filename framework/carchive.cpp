/*
 * Buffers the reads or writes of a CFile through one 4096-byte buffer whose meaning depends on the
 * mode: when loading, bytes m_pos to m_end were read but not yet taken; when storing, bytes 0 to
 * m_pos are not yet written. ReadByte, ReadString, Read and Peek take bytes from the buffer and
 * refill it from the file, while Write and WriteInPieces fill it and Flush empties it. Once Close
 * or Abort has run, the file is no longer read.
 */
#include "framework/carchive.h"

#include <algorithm>
#include <cstring>

CArchive::CArchive(CFile* file, Mode mode) : m_file(file), m_mode(mode), m_buffer(kBufferSize) {}

CArchive::~CArchive() = default;

bool CArchive::FillBuffer() {
    if (m_closed || m_mode != load) return false;
    m_pos = 0;
    m_end = m_file->Read(m_buffer.data(), kBufferSize);
    return m_end > 0;
}

unsigned CArchive::Peek(void* buffer, unsigned count) {
    count = std::min(count, kBufferSize);
    // A refill happens only when fewer than count bytes are buffered.
    if (m_end - m_pos < count && !m_closed && m_mode == load) {
        // Keep what is buffered at the front and fill up behind it.
        std::memmove(m_buffer.data(), m_buffer.data() + m_pos, m_end - m_pos);
        m_end -= m_pos;
        m_pos = 0;
        // Reads until count bytes are buffered or a read returns 0; got starts at 1 only so that
        // the loop can begin.
        for (unsigned got = 1; m_end < count && got > 0; m_end += got)
            got = m_file->Read(m_buffer.data() + m_end, kBufferSize - m_end);
    }
    const unsigned n = std::min(count, m_end - m_pos);
    std::memcpy(buffer, m_buffer.data() + m_pos, n);
    return n;
}

unsigned CArchive::Read(void* buffer, unsigned count) {
    auto* out = static_cast<char*>(buffer);
    unsigned done = 0;
    while (done < count) {
        // With nothing buffered and at least a buffer's worth wanted, the bytes skip the buffer
        // copy.
        if (m_pos == m_end && count - done >= kBufferSize && !m_closed && m_mode == load) {
            // Nothing buffered and a large request: straight from the file.
            const unsigned got = m_file->Read(out + done, count - done);
            if (got == 0) break;
            done += got;
            continue;
        }
        // FillBuffer fails at the end of the file or after closing, which ends the read short.
        if (m_pos == m_end && !FillBuffer()) break;
        const unsigned n = std::min(count - done, m_end - m_pos);
        std::memcpy(out + done, m_buffer.data() + m_pos, n);
        m_pos += n;
        done += n;
    }
    return done;
}

BOOL CArchive::ReadString(CString& line) {
    std::string bytes;
    int ch = ReadByte();
    if (ch < 0) {
        line.Empty();
        return FALSE;
    }
    for (; ch >= 0 && ch != '\n'; ch = ReadByte()) {
        // The byte after a CR joins the line: "a\rb\n" gives "ab", and the LF after it starts the
        // next line.
        if (ch == '\r') {
            const int next = ReadByte();
            if (next >= 0 && next != '\n') bytes.push_back(static_cast<char>(next));
            break;
        }
        bytes.push_back(static_cast<char>(ch));
    }
    line = CString(bytes);
    return TRUE;
}

void CArchive::WriteInPieces(const char* in, unsigned count) {
    while (count > 0) {
        // The buffer is flushed only when full, so a write that exactly fills it waits for the
        // next write or Close.
        if (m_pos == kBufferSize) Flush();
        const unsigned n = std::min(count, kBufferSize - m_pos);
        std::memcpy(m_buffer.data() + m_pos, in, n);
        m_pos += n;
        in += n;
        count -= n;
    }
}

void CArchive::Flush() {
    if (m_mode != store || m_pos == 0) return;
    const unsigned count = m_pos;
    m_pos = 0;  // what failed to go out is not written again
    m_file->Write(m_buffer.data(), count);
}

void CArchive::Close() {
    if (m_closed) return;
    // Closing a load archive only marks it closed.
    if (m_mode == store) Flush();
    m_closed = true;
}

void CArchive::Abort() {
    m_closed = true;
}
