// The form's path in an XFDF file by the Windows programs' rules, run on
// every system: an href in the ANSI code page, and where the form is.
#include "fill/fill_error.h"
#include "view/windows_href.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using pdfform::FillError;
using pdfform::FillErrorKind;
using pdfform::FormFileByWindowsRules;
using pdfform::WithAnsiFormHref;

// The letters of code page 1250 that the cases use.
std::optional<std::string> FromCp1250(std::string_view bytes) {
    // Bytes missing from the map pass into the result unchanged, so ASCII text comes out as it
    // went in.
    static const std::map<char, std::string> letters = {
        {'\xE1', "á"}, {'\xF8', "ř"}, {'\x9E', "ž"}, {'\xE8', "č"}, {'\x8A', "Š"}};
    std::string utf8;
    for (const char c : bytes) {
        const auto found = letters.find(c);
        utf8 += found != letters.end() ? found->second : std::string(1, c);
    }
    return utf8;
}

std::optional<std::string> NoCodePage(std::string_view) { return std::nullopt; }

std::string Xfdf(const std::string& fAttributes,
                 const std::string& declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>") {
    // The field's name carries a non-ASCII byte, and the expected outputs keep it, so the cases
    // show that only the href of the f element is converted.
    return declaration + "\r\n<xfdf xmlns=\"http://ns.adobe.com/xfdf/\"><fields>"
                         "<field name=\"Jm\x82no\"><value>Jan</value></field></fields>"
                         "<f " + fAttributes + "/></xfdf>";
}

// Conversion needs an href attribute of the f element, a declared encoding of UTF-8 or none at
// all, and an href that is not already UTF-8. Every other input comes back byte for byte, as does
// one whose converter returns nullopt.
TEST(AnsiFormHref, OnlyAnHrefThatIsNotUtf8IsConverted) {
    const struct {
        const char* what;
        std::string in;
        std::string out;
        // Every case uses code page 1250 except the last, which names a converter that always
        // fails.
        pdfform::AnsiToUtf8 toUtf8 = FromCp1250;
    } cases[] = {
        {"code page 1250 path", Xfdf("href=\"C:\\formul\xE1\xF8" "e\\\x9E\xE1" "dost.PDF\""),
         Xfdf("href=\"C:\\formuláře\\žádost.PDF\"")},
        {"UTF-8 path stays", Xfdf("href=\"C:\\formuláře\\x.PDF\""), Xfdf("href=\"C:\\formuláře\\x.PDF\"")},
        {"single quotes and spaces", Xfdf("href = '\xE8" ".pdf'"), Xfdf("href = 'č.pdf'")},
        {"other attributes first", Xfdf("original=\"\xE8\" href=\"\xE8\""), Xfdf("original=\"\xE8\" href=\"č\"")},
        {"no declaration", Xfdf("href=\"\xE8\"", ""), Xfdf("href=\"č\"", "")},
        {"another encoding declared", Xfdf("href=\"\xE8\"", "<?xml version='1.0' encoding='ISO-8859-1'?>"),
         Xfdf("href=\"\xE8\"", "<?xml version='1.0' encoding='ISO-8859-1'?>")},
        {"unclosed attribute", "<xfdf><f href=\"\xE8", "<xfdf><f href=\"\xE8"},
        {"no f element", "<xfdf><fields href=\"\xE8\"/></xfdf>", "<xfdf><fields href=\"\xE8\"/></xfdf>"},
        {"a system without a code page", Xfdf("href=\"\xE8\""), Xfdf("href=\"\xE8\""), NoCodePage},
    };
    for (const auto& c : cases) EXPECT_EQ(WithAnsiFormHref(c.in, c.toUtf8), c.out) << c.what;
}

// Each row gives the XFDF file's path, the href and the expected form path. Forward slashes turn
// into backslashes, and a bare name counts from the XFDF file's folder, where ".." stays as
// written. A rooted "\\" path takes the XFDF file's drive, or the server and share of a UNC path.
// In file URLs, percent escapes are decoded, "localhost" is dropped, a host becomes a UNC server
// and the scheme matches in any case.
TEST(FormFileByWindowsRules, WindowsPathsAndUrls) {
    const std::string xfdf = "C:\\data\\výstup\\f123.XFDF";
    const struct {
        std::string xfdf;
        const char* href;
        const char* form;
    } cases[] = {
        {xfdf, "C:\\Forms\\tiskopis.PDF", "C:\\Forms\\tiskopis.PDF"},
        {xfdf, "C:/Forms/tiskopis.PDF", "C:\\Forms\\tiskopis.PDF"},
        {xfdf, "tiskopis.PDF", "C:\\data\\výstup\\tiskopis.PDF"},
        {xfdf, "..\\sestavy\\č.PDF", "C:\\data\\výstup\\..\\sestavy\\č.PDF"},
        {xfdf, "\\sestavy\\x.PDF", "C:\\sestavy\\x.PDF"},
        {xfdf, "D:\\x.PDF", "D:\\x.PDF"},
        {xfdf, "\\\\server\\share\\x.PDF", "\\\\server\\share\\x.PDF"},
        {xfdf, "file:///C:/Forms/t%C3%A1x%20a.pdf", "C:\\Forms\\táx a.pdf"},
        {xfdf, "file://localhost/C:/Forms/x.pdf", "C:\\Forms\\x.pdf"},
        // A form on another computer, by each name Windows gives it.
        {xfdf, "//server/share/x.PDF", "\\\\server\\share\\x.PDF"},
        {xfdf, "file://server/tiskopisy/da%C5%88.PDF", "\\\\server\\tiskopisy\\daň.PDF"},
        {xfdf, "file:////server/tiskopisy/daň.PDF", "\\\\server\\tiskopisy\\daň.PDF"},
        {xfdf, "FILE://Server/share/x.pdf", "\\\\Server\\share\\x.pdf"},
        {xfdf, "", ""},
        // The XFDF file at a drive's root, or on a share.
        {"C:\\f.xfdf", "x.PDF", "C:\\x.PDF"},
        {"\\\\server\\data\\out\\f.xfdf", "x.PDF", "\\\\server\\data\\out\\x.PDF"},
        {"\\\\server\\data\\out\\f.xfdf", "\\forms\\x.PDF", "\\\\server\\data\\forms\\x.PDF"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormFileByWindowsRules(c.xfdf, c.href), c.form) << c.href;
}

// Refused here: a host with no share, an escaped backslash in the host, and an escaped zero byte
// in the path.
TEST(FormFileByWindowsRules, UrlsThatNameNoFileAreRefused) {
    for (const char* href : {"file://server", "file://server/", "file://ser%5Cver/share/x.pdf",
                             "file://server/share/x%00.pdf", "file:///C:/x%00.pdf"}) {
        try {
            FormFileByWindowsRules("C:\\x.XFDF", href);
            // The call should have thrown. Any exception other than FillError still fails the
            // test, because it propagates out of the loop.
            ADD_FAILURE() << href << " was taken";
        } catch (const FillError& error) {
            EXPECT_EQ(error.kind(), FillErrorKind::hrefRefused) << href;
        }
    }
}

}  // namespace
