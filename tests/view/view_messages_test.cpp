// The words of pdfform-view's messages: failures and the values not filled
// in, in Czech for the user and in English for standard error.

#include "view/view_messages.h"

#include <gtest/gtest.h>

namespace pdfform {
namespace {

using Kind = FieldProblem::Kind;

// Each failure kind has two renderings. In Czech, a heading and the path are joined by a blank
// "\r\n\r\n" gap. In English, the path comes first and the system's reason comes last.
TEST(ViewMessages, CzechAndEnglish) {
    // The Czech text for a missing form keeps only the path and drops the system reason.
    const FillError missing(FillErrorKind::formMissing, "/f/tax.PDF", "No such file or directory");
    EXPECT_EQ(CzechMessage(missing), "Soubor s PDF sestavou nebyl nalezen!\r\n\r\n/f/tax.PDF");
    EXPECT_EQ(EnglishMessage(missing), "/f/tax.PDF: PDF form not found: No such file or directory");

    // The two trailing numbers are the line and the column. Czech puts them in a sentence of their
    // own after a further blank gap, while English puts them before the parser's reason.
    const FillError malformed(FillErrorKind::xfdfMalformed, "/t/a.xfdf", "mismatched tag", 4, 25);
    EXPECT_EQ(CzechMessage(malformed),
              "Soubor předaný jako parametr není platný soubor XFDF!\r\n\r\n/t/a.xfdf\r\n\r\n"
              "Chyba na řádku 4 ve sloupci 25.");
    EXPECT_EQ(EnglishMessage(malformed), "/t/a.xfdf: not well-formed XML at line 4, column 25: mismatched tag");

    // The third member is the value. The noSuchField message ignores it and the valueNotTaken
    // message quotes it.
    const std::vector<FieldProblem> problems = {{Kind::noSuchField, "Neni", "x"},
                                                {Kind::valueNotTaken, "Kraj", "Brno"}};
    // Czech problems form one string: a heading, a blank gap, then one line per problem joined by
    // "\r\n", with no break after the last one.
    EXPECT_EQ(CzechProblems(problems),
              "Některé hodnoty nebyly do PDF sestavy vyplněny!\r\n\r\n"
              "Pole „Neni“ v PDF sestavě není.\r\nPole „Kraj“ nemůže mít hodnotu „Brno“.");
    // English has no heading and gives one string per problem.
    EXPECT_EQ(EnglishProblems(problems),
              (std::vector<std::string>{"field \"Neni\": not in the form",
                                        "field \"Kraj\": cannot take the value \"Brno\""}));
    // An empty list gives an empty string, not a bare heading.
    EXPECT_EQ(CzechProblems({}), "");

    // Characters are named by their code points too; control characters by
    // them alone, never as raw bytes.
    const std::vector<FieldProblem> drawing = {{Kind::linesJoined, "Jmeno", "a\nb"},
                                               {Kind::notDrawn, "Jmeno", "日\u0081"},
                                               {Kind::cutOff, "Castka", "1 234 567,89"},
                                               {Kind::fontTooLarge, "Jmeno", "ABCDEF+Pismo"}};
    // The linesJoined value is not quoted. For notDrawn, each character is listed: the printable
    // one is quoted with its code point, and the control character U+0081 is shown by its code
    // point alone. The fontTooLarge value is the font's name.
    EXPECT_EQ(CzechProblems(drawing),
              "Některé hodnoty nebyly do PDF sestavy vyplněny!\r\n\r\n"
              "Pole „Jmeno“ má jen jeden řádek, řádky hodnoty jsou v něm zobrazeny za sebou.\r\n"
              "Pole „Jmeno“: znaky „日“ (U+65E5), U+0081 nelze zobrazit, místo nich je zobrazen otazník.\r\n"
              "Pole „Castka“: hodnota „1 234 567,89“ se do pole nevejde ani zmenšeným písmem, část z ní není vidět.\r\n"
              "Pole „Jmeno“: písmo formuláře „ABCDEF+Pismo“ je příliš velké (přes 32 MB), hodnota je zobrazena "
              "písmem DejaVu Sans.");
    EXPECT_EQ(EnglishProblems(drawing),
              (std::vector<std::string>{
                  "field \"Jmeno\": has one line; the value's lines are shown on it one after another",
                  "field \"Jmeno\": no font has \"日\" (U+65E5), U+0081; drawn as \"?\"",
                  "field \"Castka\": the value \"1 234 567,89\" does not fit, even in small letters; part of it "
                  "is not shown",
                  "field \"Jmeno\": the form's font \"ABCDEF+Pismo\" is too large to use (over 32 MB); drawn in "
                  "DejaVu Sans"}));
}

// However many values did not go in, a message lists 30 and counts the
// rest, and no name or value in it is longer than 100 bytes.
TEST(ViewMessages, ListsOfProblemsAreCapped) {
    // 31 problems are one more than the 30 a message lists, so exactly one is counted instead of
    // shown.
    std::vector<FieldProblem> problems;
    // The values stay empty because noSuchField messages never show them.
    for (int i = 0; i < 31; ++i) problems.push_back({FieldProblem::Kind::noSuchField, "F" + std::to_string(i), ""});
    // A name whose 100th byte is inside a letter is cut before the letter.
    problems[0] = {FieldProblem::Kind::valueNotTaken, std::string(99, 'n') + "řx", std::string(300, 'v')};

    const std::vector<std::string> english = EnglishProblems(problems);
    // The 30 listed problems plus one count line make 31 entries.
    ASSERT_EQ(english.size(), 31u);
    EXPECT_EQ(english[0], "field \"" + std::string(99, 'n') + "…\": cannot take the value \"" +
                              std::string(100, 'v') + "…\"");
    EXPECT_EQ(english[29], "field \"F29\": not in the form");
    // 31 − 30 = 1 value is left over and counted.
    EXPECT_EQ(english[30], "and 1 more values not filled in");

    const std::string czech = CzechProblems(problems);
    // In Czech, the count sentence follows the 30th problem directly after "\r\n".
    EXPECT_NE(czech.find("Pole „F29“ v PDF sestavě není.\r\nDalších nevyplněných hodnot: 1."), std::string::npos);
    // The 31st problem, F30, appears nowhere in the message.
    EXPECT_EQ(czech.find("F30"), std::string::npos);
}

// Every case is checked in both languages by the same loop.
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
