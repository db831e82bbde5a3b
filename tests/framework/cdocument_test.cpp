// What the document's own messages say when reading or writing breaks off:
// data too large for the framework's strings is told apart from memory
// that ran out.
#include "framework/cdocument.h"
#include "framework/cstring.h"
#include "framework/exceptions.h"
#include "tests/support/message_log.h"
#include "tests/support/test_files.h"

#include <gtest/gtest.h>

#include <climits>
#include <new>
#include <string_view>

namespace {

// A document whose reading fails the way it is told to.
class FailingDocument : public CDocument {
public:
    enum class Failure { tooLarge, outOfMemory };
    explicit FailingDocument(Failure failure) : m_failure(failure) {}
    void Serialize(CArchive&) override {
        if (m_failure == Failure::outOfMemory) throw std::bad_alloc();
        // A string asked to hold more than 2 GB refuses before it reads a byte.
        static const char byte = 'x';
        const CString huge(std::string_view(&byte, std::size_t{INT_MAX} + 1));
    }

private:
    Failure m_failure;
};

TEST(CDocumentTest, DataTooLargeIsNotCalledOutOfMemory) {
    testsupport::TempDir dir;
    const std::string path = dir / "data.txt";
    testsupport::WriteFile(path, "x");
    const struct {
        FailingDocument::Failure failure;
        std::string message;
    } cases[] = {
        {FailingDocument::Failure::tooLarge,
         "Cannot open the file \"" + path + "\": it holds a record or value too large (2 GB or more)."},
        {FailingDocument::Failure::outOfMemory, "Cannot open the file \"" + path + "\": there is not enough memory."},
    };
    for (const auto& c : cases) {
        testsupport::MessageLog log;
        FailingDocument doc(c.failure);
        EXPECT_EQ(doc.OnOpenDocument(CString(path)), FALSE);
        EXPECT_EQ(log.messages(), std::vector<std::string>{c.message});
    }
}

}  // namespace
