// What pdfform-view refuses and how it says so: form addresses of another
// computer or with a zero byte, long lists of values not filled in, and the
// words of the failures that the worker and the checks add.

#include "fill/form_path.h"
#include "fill/fill_error.h"
#include "view/view_messages.h"

#include <gtest/gtest.h>

namespace pdfform {
namespace {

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

// However many values did not go in, a message lists 30 and counts the
// rest, and no name or value in it is longer than 100 bytes.
TEST(ViewMessages, ListsOfProblemsAreCapped) {
    std::vector<FieldProblem> problems;
    for (int i = 0; i < 31; ++i) problems.push_back({FieldProblem::Kind::noSuchField, "F" + std::to_string(i), ""});
    // A name whose 100th byte is inside a letter is cut before the letter.
    problems[0] = {FieldProblem::Kind::valueNotTaken, std::string(99, 'n') + "řx", std::string(300, 'v')};

    const std::vector<std::string> english = EnglishProblems(problems);
    ASSERT_EQ(english.size(), 31u);
    EXPECT_EQ(english[0], "field \"" + std::string(99, 'n') + "…\": cannot take the value \"" +
                              std::string(100, 'v') + "…\"");
    EXPECT_EQ(english[29], "field \"F29\": not in the form");
    EXPECT_EQ(english[30], "and 1 more values not filled in");

    const std::string czech = CzechProblems(problems);
    EXPECT_NE(czech.find("Pole „F29“ v PDF sestavě není.\r\nDalších nevyplněných hodnot: 1."), std::string::npos);
    EXPECT_EQ(czech.find("F30"), std::string::npos);
}

TEST(ViewMessages, NewFailuresInCzechAndEnglish) {
    const struct {
        FillError error;
        std::string czech, english;
    } cases[] = {
        {FillError(FillErrorKind::fillFailed, "/f/tax.PDF", "it crashed (signal 11, Segmentation fault)"),
         "PDF sestavu nelze vyplnit!\r\n\r\n/f/tax.PDF",
         "/f/tax.PDF: the form could not be filled: it crashed (signal 11, Segmentation fault)"},
        {FillError(FillErrorKind::hrefRefused, "file://h/x.pdf", "it names another computer"),
         "Soubor XFDF uvádí PDF sestavu adresou, kterou nelze otevřít!\r\n\r\nfile://h/x.pdf",
         "file://h/x.pdf: the XFDF file names its PDF form by an address that cannot be opened here: "
         "it names another computer"},
        {FillError(FillErrorKind::outputIsForm, "tax.PDF"),
         "Vyplněná PDF sestava by přepsala samotnou PDF sestavu!\r\n\r\ntax.PDF",
         "tax.PDF: the filled copy would replace the PDF form itself"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CzechMessage(c.error), c.czech);
        EXPECT_EQ(EnglishMessage(c.error), c.english);
    }
}

}  // namespace
}  // namespace pdfform
