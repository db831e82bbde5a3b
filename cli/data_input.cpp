#include "cli/data_input.h"

#include "convert/datafile_check.h"
#include "framework/exceptions.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <utility>

namespace {

constexpr const char* kStandardInput = "standard input";

// All of standard input. Throws CFileException on a read error.
std::string ReadStandardInput() {
    std::string bytes;
    char piece[64 * 1024];
    std::size_t got;
    while ((got = std::fread(piece, 1, sizeof piece, stdin)) > 0) bytes.append(piece, got);
    if (std::ferror(stdin)) throw CFileException(CFileException::hardIO, errno, kStandardInput);
    return bytes;
}

}  // namespace

std::string DataInput::Name() const {
    return IsStandardInput() ? kStandardInput : m_argument;
}

bool DataInput::Load(CXmlDoc& doc) {
    if (IsStandardInput()) return LoadStandardInput(doc);
    doc.SetPathName(CString(m_argument), FALSE);
    if (!doc.OpenDataFile()) return false;
    ReadStart();
    return true;
}

// Standard input is read whole, then converted as a file would be; relative
// names in it count from the current folder.
bool DataInput::LoadStandardInput(CXmlDoc& doc) {
    std::string bytes;
    try {
        bytes = ReadStandardInput();
        m_start = bytes.substr(0, kCheckedBytes);
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
    m_empty = bytes.empty();
    m_complete = bytes.size() <= kCheckedBytes;
    CMemFile file(std::move(bytes));
    CArchive ar(&file, CArchive::load);
    if (!m_empty) doc.ReadDataFile(ar);
    doc.UseSystemPaths();
    return true;
}

// The first bytes of the data file, for the checks; none when the file
// cannot be read again (its conversion has read it already).
void DataInput::ReadStart() {
    CFile file;
    if (!file.Open(CString(m_argument), CFile::modeRead | CFile::shareDenyNone)) return;
    try {
        m_start.resize(kCheckedBytes);
        std::size_t got = 0;
        for (unsigned n = 1; got < kCheckedBytes && n > 0; got += n)
            n = file.Read(m_start.data() + got, static_cast<unsigned>(kCheckedBytes - got));
        m_start.resize(got);
        m_complete = got < kCheckedBytes || file.GetLength() == got;
        m_empty = got == 0;
    } catch (const CFileException&) {
        m_start.clear();
    }
}

std::vector<std::string> DataInput::Warnings() const {
    if (m_start.empty()) return {};
    return CheckDataFile(m_start, m_complete);
}
