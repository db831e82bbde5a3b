// Form addresses that the filling refuses, and how: of another computer or
// with a zero byte.

#include "fill/xfdf/form_path.h"
#include "fill/fill_error.h"

#include <gtest/gtest.h>

namespace pdfform {
namespace {

// Each case shows one rule. "localhost" is matched without regard to case, and "file:" with one
// slash is taken. A host that only begins with "localhost" is refused. "FILE" is read as the file
// scheme. A %00 that decodes to a zero byte is refused wherever it falls in the path.
TEST(FormPath, RefusesAnotherHostAndZeroBytes) {
    const struct {
        std::string href;
        std::string detail;  // empty: taken, giving form
        std::string form;
    } cases[] = {
        {"file://LocalHost/forms/f.pdf", "", "/forms/f.pdf"},
        {"file:/forms/f.pdf", "", "/forms/f.pdf"},
        {"file://otherhost/forms/f.pdf", "it names another computer", ""},
        {"file://otherhost", "it names another computer", ""},
        {"file://localhost.evil/f.pdf", "it names another computer", ""},
        {"file:///forms/form.PDF%00junk", "its path holds a zero byte", ""},
        {"FILE:///forms/%00", "its path holds a zero byte", ""},
    };
    // Either branch checks the case. A taken href must expect no detail. A refused one must throw
    // FillError of kind hrefRefused, carrying the href as its file and the expected words.
    for (const auto& c : cases) {
        try {
            EXPECT_EQ(ResolveFormPath("/data/a.xfdf", c.href), c.form) << c.href;
            EXPECT_EQ(c.detail, "") << c.href << " was taken";
        } catch (const FillError& e) {
            EXPECT_EQ(e.kind(), FillErrorKind::hrefRefused) << c.href;
            EXPECT_EQ(e.file(), c.href);
            EXPECT_EQ(e.detail(), c.detail) << c.href;
        }
    }
}

}  // namespace
}  // namespace pdfform
