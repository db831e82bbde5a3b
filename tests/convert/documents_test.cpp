// Whole documents: every data file NAME.txt in the test data folder that has
// a NAME.xfdf beside it is opened and saved through the document, and the
// file written must hold exactly the bytes of NAME.xfdf.
#include "convert/xmldoc.h"
#include "files_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

const fs::path kData = PDFFORM_TEST_DATA;

std::vector<std::string> DocumentNames() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(kData)) {
        const fs::path& p = e.path();
        if (p.extension() == ".txt" && fs::exists(fs::path(p).replace_extension(".xfdf")))
            names.push_back(p.stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class DocumentTest : public testing::TestWithParam<std::string> {};

TEST_P(DocumentTest, SavesTheExpectedBytes) {
    const std::string data = (kData / (GetParam() + ".txt")).string();
    const std::string expected = ReadFile((kData / (GetParam() + ".xfdf")).string());
    ASSERT_FALSE(expected.empty());
    TempDir dir;
    const std::string out = dir / "out.xfdf";
    MessageLog log;

    CXmlDoc doc;
    doc.SetPathName(CString(data.c_str()), FALSE);
    EXPECT_EQ(doc.OpenDataFile(), TRUE);
    doc.SetPathName(CString(out.c_str()), FALSE);
    EXPECT_EQ(doc.SaveXfdf(), TRUE);

    EXPECT_EQ(ReadFile(out), expected);
    EXPECT_TRUE(log.messages().empty()) << log.messages().front();
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.xfdf"});
}

std::string TestName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Data, DocumentTest, testing::ValuesIn(DocumentNames()), TestName);

}  // namespace
