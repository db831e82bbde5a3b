// Reading XFDF files: field names, values, rich text, href, the files that
// pdfform writes (odd line breaks, unclosed spans, code page 852 names), and
// the errors.

#include "tests/view/view_support.h"
#include "fill/xfdf/valid_utf8.h"
#include "fill/fill_error.h"
#include "fill/xfdf/xfdf_reader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>

namespace pdfform {
namespace {

using viewtest::XfdfOf;
using Fields = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Drops rich text and href so that the cases can compare names and values alone, in the order they
// were read.
Fields Flatten(const XfdfData& data) {
    Fields out;
    for (const XfdfField& field : data.fields) out.push_back({field.name, field.values});
    return out;
}

// One file to read. A field with no value is expected to be missing from fields, and an empty href
// means the file has no f element.
struct ReadCase {
    const char* what;
    std::string xfdf;
    Fields fields;
    std::string href;
};

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<xfdf xmlns=\"http://ns.adobe.com/xfdf/\" xml:space=\"preserve\">\r\n<fields>\r\n";
// Every file built from kHead names f.pdf, except the case that closes the XML by hand without an
// f element.
const std::string kTail = "</fields>\r\n<f href=\"f.pdf\"/>\r\n</xfdf>";

// Three rules hold across the cases. CRLF inside a value reads as LF. A "+rich" suffix given to
// XfdfOf makes a rich value and is not part of the name read back. A span left open is closed at
// the end of its value without swallowing the next field.
const ReadCase kReadCases[] = {
    {"plain value of ours", XfdfOf({{"Jmeno", "Jan Novák"}}, "form.pdf"), {{"Jmeno", {"Jan Novák"}}}, "form.pdf"},
    {"line breaks in a value", XfdfOf({{"Adresa", "Dlouhá 12\r\n110 00 Praha"}}, "f.pdf"),
     {{"Adresa", {"Dlouhá 12\n110 00 Praha"}}}, "f.pdf"},
    {"escapes", XfdfOf({{"N", "&quot;x&quot; &amp; &lt;y&gt; 'z'"}}, "a&amp;b.pdf"),
     {{"N", {"\"x\" & <y> 'z'"}}}, "a&b.pdf"},
    {"rich text of ours: text of the body, line breaks kept, tags' line breaks not",
     XfdfOf({{"Pozn+rich", "a <span style=\"font-weight:bold\">b\r\nc</span\r\n> d"}}, "f.pdf"),
     {{"Pozn", {"a b\nc d"}}}, "f.pdf"},
    {"span in a plain value", XfdfOf({{"S", "<span style=\"color:red\">červená</span\r\n>\r\n obyčejná"}}, "f.pdf"),
     {{"S", {"červená\n obyčejná"}}}, "f.pdf"},
    {"nested fields give dotted names",
     kHead + "<field name=\"osoba\"><field name=\"jmeno\"><value>Jan</value></field>"
             "<field name=\"adresa\"><field name=\"mesto\"><value>Brno</value></field></field></field>\r\n" + kTail,
     {{"osoba.jmeno", {"Jan"}}, {"osoba.adresa.mesto", {"Brno"}}}, "f.pdf"},
    {"several values", kHead + "<field name=\"L\"><value>a</value><value>b</value></field>" + kTail,
     {{"L", {"a", "b"}}}, "f.pdf"},
    {"paragraphs and br of rich text are line breaks",
     kHead + "<field name=\"R\"><value-richtext><body xmlns=\"http://www.w3.org/1999/xhtml\">\r\n"
             "<p>a</p>\r\n<p>b<br/>c</p>\r\n</body></value-richtext></field>" + kTail,
     {{"R", {"a\nb\nc"}}}, "f.pdf"},
    {"empty value, field without value, no f element",
     kHead + "<field name=\"E\"><value></value></field><field name=\"X\"></field></fields></xfdf>",
     {{"E", {""}}}, ""},
    {"span left open at the end of a plain value",
     XfdfOf({{"S", "a<span style=\"s\">b\r\nc"}, {"T", "t"}}, "f.pdf"), {{"S", {"ab\nc"}}, {"T", {"t"}}}, "f.pdf"},
    {"span left open at the end of a rich value",
     XfdfOf({{"S+rich", "a<span style=\"s\">b<span style=\"u\">c"}, {"T", "t"}}, "f.pdf"),
     {{"S", {"abc"}}, {"T", {"t"}}}, "f.pdf"},
    {"field names and href in code page 852",
     XfdfOf({{"Jm\x82no", "x"}}, "C:\\Formul\xA0\xFD" "e\\da\xE5.PDF"), {{"Jméno", {"x"}}},
     "C:\\Formuláře\\daň.PDF"},
};

// A parse error is reported with its position, and the default data left behind then makes the
// comparisons fail as well.
TEST(XfdfReader, ReadsFieldsValuesAndHref) {
    for (const ReadCase& c : kReadCases) {
        SCOPED_TRACE(c.what);
        XfdfData data;
        try {
            data = ParseXfdf(c.xfdf, "t.xfdf");
        } catch (const FillError& e) {
            ADD_FAILURE() << e.what() << " at line " << e.line() << ", column " << e.column();
        }
        EXPECT_EQ(Flatten(data), c.fields);
        EXPECT_EQ(data.formHref, c.href);
    }
}

// richText keeps the body markup byte for byte, CRLF inside tags included. It closes spans left
// open, and it stays empty for a plain value.
TEST(XfdfReader, KeepsTheMarkupOfRichTextAsWritten) {
    const struct {
        const char* what;
        std::string xfdf;
        std::string richText;
    } cases[] = {
        {"rich text of ours",
         XfdfOf({{"P+rich", "a <span style=\"font-weight:bold\">ř</span\r\n> d"}}, "f.pdf"),
         "<body xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\" "
         "xfa:APIVersion=\"Acrobat:6.0.2\" xfa:spec=\"2.0.2\" style=\"font-size:10pt\"\r\n><p\r\n>"
         "a <span style=\"font-weight:bold\">ř</span\r\n> d</p\r\n></body\r\n>"},
        {"span left open: closed in the markup too",
         kHead + "<field name=\"S\"><value-richtext><body><p>a<span>b</p></body></value-richtext></field>" + kTail,
         "<body><p>a<span>b</span></p></body>"},
        {"plain value", XfdfOf({{"P", "a"}}, "f.pdf"), ""},
    };
    for (const auto& c : cases) {
        const XfdfData data = ParseXfdf(c.xfdf, "t.xfdf");
        ASSERT_EQ(data.fields.size(), 1u) << c.what;
        EXPECT_EQ(data.fields[0].richText, c.richText) << c.what;
    }
}

// Files that pdfform-convert wrote from the data files of tests/data.
TEST(XfdfReader, ReadsTheConvertersOwnFiles) {
    // The multi-record file's second field shows rich text reduced to plain lines, with its entity
    // decoded.
    const XfdfData multi = ParseXfdf(viewtest::ReadFile(viewtest::Fixture("multi_record.xfdf")), "m");
    ASSERT_GE(multi.fields.size(), 2u);
    EXPECT_EQ(Flatten(multi)[0], (Fields::value_type{"Adresa", {"Dlouhá 12\n110 00 Praha 1\n\nČesko"}}));
    EXPECT_EQ(Flatten(multi)[1], (Fields::value_type{"Pozn", {"a b\nc & d\ne f"}}));

    // The names and href of this file are code page 852 bytes, read back as UTF-8.
    const XfdfData czech = ParseXfdf(viewtest::ReadFile(viewtest::Fixture("czech_cp852.xfdf")), "c");
    ASSERT_GE(czech.fields.size(), 2u);
    EXPECT_EQ(czech.fields[0].name, "Jméno");
    EXPECT_EQ(czech.fields[1].name, "Příjmení");
    EXPECT_EQ(czech.formHref, "C:\\Formuláře\\daň.PDF");
}

// A line or column of 0 is not checked, for errors whose position the case leaves open.
struct ErrorCase {
    const char* what;
    std::string xfdf;
    FillErrorKind kind;
    int line;
    int column;
};

const ErrorCase kErrorCases[] = {
    {"empty file", "", FillErrorKind::xfdfMalformed, 1, 1},
    // The column of a mismatched end tag is that of its name.
    {"element not closed", "<xfdf><fields></xfdf>", FillErrorKind::xfdfMalformed, 1, 17},
    {"mismatch on a later line",
     "<?xml version=\"1.0\"?>\r\n<xfdf>\r\n<fields>\r\n<field name=\"a\"><value>x</field>",
     FillErrorKind::xfdfMalformed, 4, 27},
    {"a span tag left unfinished", XfdfOf({{"S", "a<span style=\"bc"}}, "f.pdf"), FillErrorKind::xfdfMalformed, 5, 0},
    {"a control byte", XfdfOf({{"S", "a\x01"}}, "f.pdf"), FillErrorKind::xfdfMalformed, 5, 12},
    {"not XFDF", "<html><body/></html>", FillErrorKind::notXfdf, 0, 0},
};

// The file in the error is the name handed to ParseXfdf, whatever the text holds.
TEST(XfdfReader, ReportsMalformedFilesWithLineAndColumn) {
    for (const ErrorCase& c : kErrorCases) {
        SCOPED_TRACE(c.what);
        try {
            ParseXfdf(c.xfdf, "/tmp/bad.xfdf");
            ADD_FAILURE() << "no error";
        } catch (const FillError& e) {
            EXPECT_EQ(e.kind(), c.kind);
            EXPECT_EQ(e.file(), "/tmp/bad.xfdf");
            if (c.line > 0) {
                EXPECT_EQ(e.line(), c.line);
            }
            if (c.column > 0) {
                EXPECT_EQ(e.column(), c.column);
            }
        }
    }
}

// A missing path gives xfdfMissing, but a directory is unreadable, not missing.
TEST(XfdfReader, ReportsMissingAndUnreadableFiles) {
    viewtest::TempDir dir;
    const std::string missing = dir / "none.xfdf";
    try {
        ReadXfdfFile(missing);
        ADD_FAILURE() << "no error";
    } catch (const FillError& e) {
        EXPECT_EQ(e.kind(), FillErrorKind::xfdfMissing);
        EXPECT_EQ(e.file(), missing);
    }
    try {
        ReadXfdfFile(dir.path());
        ADD_FAILURE() << "no error";
    } catch (const FillError& e) {
        EXPECT_EQ(e.kind(), FillErrorKind::xfdfUnreadable);
    }
}

// XFDF of many fields, each value ending in an open span: every one is
// closed in the one pass over the file.
TEST(XfdfReader, ClosesTwentyThousandOpenSpans) {
    // Each value leaves a span open, so the reader must close one at the end of every value.
    std::vector<std::pair<std::string, std::string>> fields;
    for (int i = 0; i < 20000; ++i) fields.push_back({"F" + std::to_string(i), "a<span style=\"s\">b"});
    const XfdfData data = ParseXfdf(XfdfOf(fields, "f.pdf"), "t.xfdf");
    ASSERT_EQ(data.fields.size(), 20000u);
    EXPECT_EQ(data.fields.back().name, "F19999");
    // "ab" shows the span's text kept and its open tag dropped.
    EXPECT_EQ(data.fields.back().values, std::vector<std::string>{"ab"});
}

// Fields nested 97 deep (100 elements with xfdf, fields and value) are
// read; one more level is refused where it begins, and so are 30,000.
TEST(XfdfReader, NestingIsLimited) {
    const auto nested = [](int depth) {
        std::string text = kHead;
        for (int i = 0; i < depth; ++i) text += "<field name=\"n\">";
        text += "<value>v</value>";
        for (int i = 0; i < depth; ++i) text += "</field>";
        return text + kTail;
    };
    // 97 fields plus xfdf, fields and value make exactly 100 elements.
    const XfdfData ok = ParseXfdf(nested(97), "t.xfdf");
    ASSERT_EQ(ok.fields.size(), 1u);
    // The full name is 97 "n" joined by 96 dots, 193 bytes.
    EXPECT_EQ(ok.fields[0].name.size(), 97u * 2 - 1);
    for (const int depth : {98, 30000}) {
        try {
            ParseXfdf(nested(depth), "/t/deep.xfdf");
            ADD_FAILURE() << "no error for " << depth;
        } catch (const FillError& e) {
            EXPECT_EQ(e.kind(), FillErrorKind::xfdfMalformed);
            EXPECT_EQ(e.detail(), "elements nested more than 100 deep");
            EXPECT_EQ(e.line(), 4);
            // With 98 fields the value element is the 101st element and begins at column 98 * 16 +
            // 1 = 1569. With 30,000 fields the 99th field starts at that same column.
            EXPECT_EQ(e.column(), 98 * 16 + 1);  // the value element, or the 99th field
        }
    }
}

// Inside a value, elements nest as deep as pdfform writes styled runs: the
// limit is for fields only.
TEST(XfdfReader, RichTextNestsDeeperThanFields) {
    // 500 spans nested and never closed; only field elements count toward the limit of 100.
    std::string runs;
    for (int i = 0; i < 500; ++i) runs += "<span style=\"font-weight:bold\">x";
    const XfdfData data = ParseXfdf(kHead + "<field name=\"Pozn\"><value-richtext><body><p>" + runs +
                                        "</p></body></value-richtext></field>" + kTail,
                                    "t.xfdf");
    ASSERT_EQ(data.fields.size(), 1u);
    EXPECT_EQ(data.fields[0].values, std::vector<std::string>{std::string(500, 'x')});
}

// A full name of 64 KB is read; one byte more is refused where its field
// begins, with a message of its own.
TEST(XfdfReader, FullNamesAreCappedAt64Kilobytes) {
    // The full name is 32767 "a", one dot and `last` "b". With 32768 that is 65536 bytes, the most
    // allowed.
    const auto named = [](std::size_t last) {
        return kHead + "<field name=\"" + std::string(32767, 'a') + "\"><field name=\"" + std::string(last, 'b') +
               "\"><value>v</value></field></field>" + kTail;
    };
    const XfdfData ok = ParseXfdf(named(32768), "t.xfdf");
    ASSERT_EQ(ok.fields.size(), 1u);
    EXPECT_EQ(ok.fields[0].name.size(), 65536u);
    try {
        ParseXfdf(named(32769), "t.xfdf");
        ADD_FAILURE() << "no error";
    } catch (const FillError& e) {
        EXPECT_EQ(e.kind(), FillErrorKind::xfdfTooLarge);
        EXPECT_EQ(e.detail(), "a field's full name is longer than 65536 bytes");
        // The inner field begins just after `<field name="` (13 characters), the 32767 "a" and
        // `">`, so at column 15 + 32767 + 1.
        EXPECT_EQ(e.column(), static_cast<int>(std::string("<field name=\"\">").size()) + 32767 + 1);
    }
}

// XFDF arguments that are no plain file, or too large, are refused before
// anything is read, with words that say so; none is waited on.
TEST(XfdfReader, ReadsOnlyPlainFilesOfAtMost256Megabytes) {
    viewtest::TempDir dir;
    // A pipe with no writer would block a read, so it must be refused from its file type alone.
    ASSERT_EQ(::mkfifo((dir / "fifo.xfdf").c_str(), 0600), 0);
    // The symlink resolves to a device, which is refused like the pipe, not taken as a file.
    std::filesystem::create_symlink("/dev/zero", dir / "zero.xfdf");
    viewtest::WriteFile(dir / "big.xfdf", "");
    // 256 << 20 is 268435456 bytes, so the file is one byte over the cap. resize_file sets the
    // size without writing the data.
    std::filesystem::resize_file(dir / "big.xfdf", (std::uint64_t{256} << 20) + 1);
    const struct {
        std::string path;
        std::string detail;
    } cases[] = {
        {dir / "fifo.xfdf", "it is a device, a pipe or a socket, not a file"},
        {dir / "zero.xfdf", "it is a device, a pipe or a socket, not a file"},
        {"/dev/null", "it is a device, a pipe or a socket, not a file"},
        {dir / "big.xfdf", "it is larger than 256 MB"},
    };
    for (const auto& c : cases) {
        try {
            ReadXfdfFile(c.path);
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const FillError& e) {
            EXPECT_EQ(e.kind(), FillErrorKind::xfdfUnreadable) << c.path;
            EXPECT_EQ(e.file(), c.path);
            EXPECT_EQ(e.detail(), c.detail) << c.path;
        }
    }
}

// Valid UTF-8 passes unchanged. Bytes that do not form valid UTF-8 (lone continuation bytes,
// overlong forms, surrogates, sequences cut short) are each read as one code page 852 character.
TEST(LegacyBytes, ReadsBytesThatAreNotUtf8AsCodePage852) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"plain ASCII", "plain ASCII"},
        {"\xC5\x99\xC4\x8D \xE2\x80\x94", "řč —"},        // valid UTF-8 stays
        {"\xFD\x9F\xA7\x85\xD8", "řčžůě"},                // code page 852 letters
        {"\xF8 \xAE\xBB\xAF \xFF", "° «╗» \xC2\xA0"},     // signs, a lone continuation byte
        {"\xC0\x80 \xED\xA0\x80", "└Ç ÝáÇ"},              // overlong form, surrogate
        {"\xE2\x80", "ÔÇ"},                               // sequence cut short at the end
    };
    for (const auto& c : cases) EXPECT_EQ(MakeValidUtf8(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace pdfform
