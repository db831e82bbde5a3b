#include "cli/data_input.h"

#include "convert/datafile_check.h"
#include "framework/exceptions.h"
#include "framework/user_feedback.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <new>
#include <utility>

namespace {

constexpr const char* kStandardInput = "standard input";

// Standard input as the file the data file is read from, read as it comes
// (never held whole); its first kCheckedBytes are kept for the checks.
class CStandardInput : public CFile {
public:
    explicit CStandardInput(std::string& start) : m_start(start) { m_strFileName = kStandardInput; }

    unsigned Read(void* buffer, unsigned count) override {
        const std::size_t got = std::fread(buffer, 1, count, stdin);
        if (got == 0 && std::ferror(stdin))
            throw CFileException(CFileException::hardIO, errno, kStandardInput);
        const std::size_t keep =
            std::min(got, kCheckedBytes - std::min(kCheckedBytes, m_start.size()));
        m_start.append(static_cast<const char*>(buffer), keep);
        m_total += got;
        return static_cast<unsigned>(got);
    }
    void Close() override {}
    void Abort() override {}

    std::uint64_t Total() const { return m_total; }

private:
    std::string& m_start;
    std::uint64_t m_total = 0;
};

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

// Standard input is read as a file would be, as it comes; relative names in
// it count from the current folder. A data file that cannot be read is
// reported as the data file at a path is.
bool DataInput::LoadStandardInput(CXmlDoc& doc) {
    CStandardInput file(m_start);
    CArchive ar(&file, CArchive::load);
    char first = 0;
    try {
        if (ar.Peek(&first, 1) == 1) doc.ReadDataFile(ar);
    } catch (const CDataFileException& e) {
        ReportFailure(CString("Cannot open the file \"") + kStandardInput +
                      "\": " + e.m_strDescription + ".");
        return false;
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
    m_empty = file.Total() == 0;
    m_complete = file.Total() <= kCheckedBytes;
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
