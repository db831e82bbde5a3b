// The Windows side of pdfform-view.exe (run under Wine): UTF-16 text and
// paths, the XFDF file as pdfform.exe writes it (its form's path in the ANSI
// code page), and where the form named in it is.
#include "fill/file_bytes.h"
#include "fill/fill_error.h"
#include "framework/os/osfile.h"
#include "framework/os/win32/wide_text.h"
#include "view/win32/xfdf_file.h"

#include "platform/win32/windows_api.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace pdfform;
using namespace pdfform::win32;
using namespace os::win32;

namespace {

TEST(WideText, CzechAndAstralTextRoundTrips) {
    const std::string utf8 = "Příliš žluťoučký kůň ÚŮ «°» \xF0\x9F\x93\x84";
    const std::wstring wide = L"P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148 "
                              L"\u00DA\u016E \u00AB\u00B0\u00BB \U0001F4C4";
    EXPECT_EQ(WideFromUtf8(utf8), wide);
    EXPECT_EQ(Utf8FromWide(wide), utf8);
    EXPECT_EQ(Utf8OfPath(PathOfUtf8("C:\\formuláře\\žádost.pdf")), "C:\\formuláře\\žádost.pdf");
    EXPECT_EQ(PathOfUtf8("C:\\formuláře").native(), L"C:\\formul\u00E1\u0159e");
}

TEST(WideText, AnsiBytesByTheirCodePage) {
    EXPECT_EQ(Utf8OfCodePage("formul\xE1\xF8" "e \x8A\x9E", 1250), "formuláře Šž");
    EXPECT_EQ(Utf8OfCodePage("\xF8", 1252), "ø");
}

std::string Xfdf(const std::string& fAttributes, const std::string& declaration =
                                                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>") {
    return declaration + "\r\n<xfdf xmlns=\"http://ns.adobe.com/xfdf/\"><fields>"
                         "<field name=\"Jm\x82no\"><value>Jan</value></field></fields>"
                         "<f " + fAttributes + "/></xfdf>";
}

TEST(AnsiFormHref, OnlyAnHrefThatIsNotUtf8IsConverted) {
    struct Case {
        const char* what;
        std::string in;
        std::string out;
        unsigned codePage = 1250;
    };
    const Case cases[] = {
        {"code page 1250 path", Xfdf("href=\"C:\\formul\xE1\xF8" "e\\\x9E\xE1" "dost.PDF\""),
         Xfdf("href=\"C:\\formuláře\\žádost.PDF\"")},
        {"the same bytes in code page 1252", Xfdf("href=\"C:\\\xF8\""), Xfdf("href=\"C:\\ø\""),
         1252},
        {"UTF-8 path stays", Xfdf("href=\"C:\\formuláře\\x.PDF\""),
         Xfdf("href=\"C:\\formuláře\\x.PDF\"")},
        {"single quotes and spaces", Xfdf("href = '\xE8" ".pdf'"), Xfdf("href = 'č.pdf'")},
        {"other attributes first", Xfdf("original=\"\xE8\" href=\"\xE8\""),
         Xfdf("original=\"\xE8\" href=\"č\"")},
        {"no declaration", Xfdf("href=\"\xE8\"", ""), Xfdf("href=\"č\"", "")},
        {"another encoding declared", Xfdf("href=\"\xE8\"", "<?xml version='1.0' encoding='ISO-8859-1'?>"),
         Xfdf("href=\"\xE8\"", "<?xml version='1.0' encoding='ISO-8859-1'?>")},
        {"unclosed attribute", "<xfdf><f href=\"\xE8", "<xfdf><f href=\"\xE8"},
        {"no f element", "<xfdf><fields href=\"\xE8\"/></xfdf>", "<xfdf><fields href=\"\xE8\"/></xfdf>"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithAnsiFormHref(c.in, c.codePage), c.out) << c.what;
}

// A folder of its own with a Czech name, removed at the end.
class XfdfFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::UseUtf8FileNames();  // as pdfform-view.exe names files
        m_folder = fs::temp_directory_path() /
                   (L"pdfform-složka-" + std::to_wstring(GetCurrentProcessId()));
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    fs::path Write(const std::wstring& name, const std::string& bytes) {
        const fs::path path = m_folder / name;
        FILE* file = _wfopen(path.c_str(), L"wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return path;
    }

    // A file one byte over the limit, without its bytes on the disk.
    fs::path Large(const std::wstring& name) {
        const fs::path path = Write(name, "<xfdf>");
        fs::resize_file(path, kMaxFileBytes + 1);
        return path;
    }

    fs::path m_folder;
};

TEST_F(XfdfFileTest, ReadsAFileWithACzechNameAndItsAnsiHref) {
    const fs::path path = Write(L"žádost.XFDF", Xfdf("href=\"formul\xE1\xF8" "e\\x.PDF\""));
    const XfdfData data = ReadXfdf(path);
    const std::string href = GetACP() == 1250 ? "formuláře\\x.PDF" : Utf8OfCodePage("formul\xE1\xF8" "e\\x.PDF", GetACP());
    EXPECT_EQ(data.formHref, href);
    ASSERT_EQ(data.fields.size(), 1u);
    EXPECT_EQ(data.fields[0].name, "Jméno");  // code page 852, as the reader takes it
    EXPECT_EQ(data.fields[0].values, std::vector<std::string>{"Jan"});
}

TEST_F(XfdfFileTest, FailuresNameTheFile) {
    const struct {
        fs::path path;
        FillErrorKind kind;
    } cases[] = {
        {m_folder / L"chybí.xfdf", FillErrorKind::xfdfMissing},
        {m_folder / L"chybí" / L"x.xfdf", FillErrorKind::xfdfMissing},
        {m_folder, FillErrorKind::xfdfUnreadable},
        {Write(L"špatný.xfdf", "<xfdf><fields>"), FillErrorKind::xfdfMalformed},
        // A device is refused before it is read (a read of COM1 waits for good).
        {L"NUL", FillErrorKind::xfdfUnreadable},
        {L"\\\\.\\NUL", FillErrorKind::xfdfUnreadable},
        {Large(L"velký.xfdf"), FillErrorKind::xfdfUnreadable},
    };
    for (const auto& c : cases) {
        try {
            ReadXfdf(c.path);
            ADD_FAILURE() << Utf8OfPath(c.path) << " was read";
        } catch (const FillError& error) {
            EXPECT_EQ(error.kind(), c.kind) << Utf8OfPath(c.path);
            EXPECT_EQ(error.file(), Utf8OfPath(c.path));
        }
    }
}

TEST(FormFileOf, WindowsPathsAndUrls) {
    const fs::path xfdf = L"C:\\data\\výstup\\f123.XFDF";
    const struct {
        const char* href;
        const wchar_t* form;
    } cases[] = {
        {"C:\\Forms\\tiskopis.PDF", L"C:\\Forms\\tiskopis.PDF"},
        {"C:/Forms/tiskopis.PDF", L"C:\\Forms\\tiskopis.PDF"},
        {"tiskopis.PDF", L"C:\\data\\výstup\\tiskopis.PDF"},
        {"..\\sestavy\\č.PDF", L"C:\\data\\výstup\\..\\sestavy\\č.PDF"},
        {"\\sestavy\\x.PDF", L"C:\\sestavy\\x.PDF"},
        {"D:\\x.PDF", L"D:\\x.PDF"},
        {"\\\\server\\share\\x.PDF", L"\\\\server\\share\\x.PDF"},
        {"file:///C:/Forms/t%C3%A1x%20a.pdf", L"C:\\Forms\\táx a.pdf"},
        {"file://localhost/C:/Forms/x.pdf", L"C:\\Forms\\x.pdf"},
        // A form on another computer, by each name Windows gives it.
        {"//server/share/x.PDF", L"\\\\server\\share\\x.PDF"},
        {"file://server/tiskopisy/da%C5%88.PDF", L"\\\\server\\tiskopisy\\daň.PDF"},
        {"file:////server/tiskopisy/daň.PDF", L"\\\\server\\tiskopisy\\daň.PDF"},
        {"FILE://Server/share/x.pdf", L"\\\\Server\\share\\x.pdf"},
        {"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(FormFileOf(xfdf, c.href).native(), c.form) << c.href;
}

TEST(FormFileOf, UrlsThatNameNoFileAreRefused) {
    for (const char* href : {"file://server", "file://server/", "file://ser%5Cver/share/x.pdf",
                             "file://server/share/x%00.pdf", "file:///C:/x%00.pdf"}) {
        try {
            FormFileOf(L"C:\\x.XFDF", href);
            ADD_FAILURE() << href << " was taken";
        } catch (const FillError& error) {
            EXPECT_EQ(error.kind(), FillErrorKind::hrefRefused) << href;
        }
    }
}

}  // namespace
