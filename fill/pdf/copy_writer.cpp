/*
 * Writes the filled copy through a temporary file made beside the target, which replaces the
 * target only after every byte is written, flushed and closed. Any CFile failure on the way
 * removes the temporary and becomes FillError outputFailed.
 */
#include "fill/pdf/copy_writer.h"

#include "fill/fill_error.h"

#include "framework/cfile.h"

#include <algorithm>

namespace pdfform {

namespace {

[[noreturn]] void Fail(const std::string& path, int cause) {
    throw FillError(FillErrorKind::outputFailed, path, CFileException::DescribeCause(cause).Str());
}

}  // namespace

void WriteCopy(const std::string& bytes, const std::string& path) {
    CFile file;
    CFileException error;
    if (!file.CreateBeside(CString(path), &error)) Fail(path, error.m_cause);
    const CString temp = file.GetFilePath();
    try {
        // The bytes go out in pieces of at most 1 MiB: a 2.5 MiB copy is written as 1, 1 and 0.5
        // MiB.
        constexpr std::size_t kPiece = 1 << 20;
        for (std::size_t at = 0; at < bytes.size(); at += kPiece)
            file.Write(bytes.data() + at, static_cast<unsigned>(std::min(kPiece, bytes.size() - at)));
        file.Flush();
        file.Close();
        CFile::Replace(temp, CString(path));
    } catch (const CFileException& e) {
        file.Abort();
        // A failure to remove the temporary is ignored, so the cause reported is the one from
        // writing.
        try {
            CFile::Remove(temp);
        } catch (const CFileException&) {
        }
        Fail(path, e.m_cause);
    }
}

}  // namespace pdfform
