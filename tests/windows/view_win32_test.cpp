// The Windows side of pdfform-view.exe (run under Wine): UTF-16 text and
// paths, and the XFDF file as pdfform.exe writes it (its form's path in the
// ANSI code page) read by its Czech name.
#include "fill/file_bytes.h"
#include "fill/fill_error.h"
#include "framework/os/osfile.h"
#include "framework/os/win32/wide_text.h"
#include "fill/xfdf/xfdf_reader.h"
#include "view/windows_href.h"

#include "platform/win32/windows_api.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace pdfform;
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

// A folder of its own with a Czech name, removed at the end.
// The XFDF file at path as pdfform-view.exe reads it: its href in the
// system's ANSI code page.
XfdfData ReadXfdf(const fs::path& path) {
    const std::string name = Utf8OfPath(path);
    const std::string bytes = WithAnsiFormHref(
        ReadXfdfBytes(name), [](std::string_view ansi) { return Utf8OfCodePage(ansi, GetACP()); });
    return ParseXfdf(bytes, name);
}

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

}  // namespace
