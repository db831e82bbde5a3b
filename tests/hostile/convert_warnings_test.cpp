// pdfform-convert's warnings about data files that look wrong: each case
// runs the real program, with and without --quiet, and checks what it says
// on standard error, that the XFDF bytes are the same either way (the
// warnings change nothing), and the exit status.

#include "tests/hostile/hostile_support.h"
#include "tests/support/test_files.h"
#include "tests/support/xfdf_pieces.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace hostile {
namespace {

using namespace std::string_literals;
using testsupport::FieldStart;
using testsupport::Footer;
using testsupport::kHeader;
using testsupport::kPlainEnd;
using testsupport::kPlainStart;
using testsupport::kRichEnd;
using testsupport::kRichStart;
using testsupport::kRichStartEnd;

struct Case {
    const char* name;
    std::string data;
    std::vector<std::string> warnings;  // each after "pdfform-convert: warning: NAME: "
    std::string xfdf;                   // every field and the form, between the header and the end
    bool standardInput = false;         // piped in as "-" rather than named
    std::vector<std::string> files = {};  // empty files made under the stage first
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::string Plain(const std::string& name, const std::string& value) {
    return FieldStart(name) + kPlainStart + value + kPlainEnd;
}

const std::string kLfAlone =
    "its lines end in LF alone, so the data file reads as one long line: save it with CR LF line ends";
const std::string kLooksUtf8 =
    "it looks like UTF-8, but without the line [UTF-8] it is read as code page 852: add the line [UTF-8] at its top";
const std::string kLooks1250 =
    "it looks like Windows-1250, but it is read as code page 852: save it in code page 852, or in UTF-8 and add the "
    "line [UTF-8] at its top";

std::string Ampersand(int line, const std::string& field) {
    return "line " + std::to_string(line) + ", field \"" + field +
           "\": the value holds \"&\" that starts no entity (write &amp;); the XFDF file will not be well-formed "
           "(values of a UTF-8 data file are XML text)";
}

std::string LessThan(int line, const std::string& field) {
    return "line " + std::to_string(line) + ", field \"" + field +
           "\": the value holds \"<\" outside rich text (write &lt;); the XFDF file will not be well-formed "
           "(values of a UTF-8 data file are XML text)";
}

std::string WrongSplit(const std::string& xfdf, const std::string& form, const std::string& existing) {
    return "the names in quotes are split at their first space, into the XFDF file \"" + xfdf + "\" and the form \"" +
           form + "\", but the form \"" + existing +
           "\" exists: for names with spaces, write the XFDF file's name and the form's on two lines of their own, "
           "without quotes";
}

std::string Utf16Le(const std::string& ascii) {
    std::string out = "\xFF\xFE";
    for (const char ch : ascii) out += std::string{ch, '\0'};
    return out;
}

std::vector<Case> Cases() {
    std::string many = "[UTF-8]\r\n\"out form\"\r\n";
    std::string manyXfdf;
    std::vector<std::string> manyWarnings;
    for (int i = 1; i <= 12; ++i) {
        many += "\"F" + std::to_string(i) + "\" \"a & b\"\r\n";
        manyXfdf += Plain("F" + std::to_string(i), "a & b");
        if (i <= 10) manyWarnings.push_back(Ampersand(i + 2, "F" + std::to_string(i)));
    }
    manyWarnings.push_back("more values like these follow; only the first 10 are named");
    return {
        // A script's LF line ends: the body reads as one record.
        {"LfAlone", "\"out form\"\n\"A\" \"1\"\n\"B\" \"2\"\n", {kLfAlone},
         Plain("A", "1&quot; &quot;B&quot; &quot;2") + Footer("form.PDF")},
        {"Windows1250", "\"out form\"\r\n\"Jmeno\" \"Kate\xF8ina\"\r\n\"Mesto\" \"\xDAst\xED\"\r\n", {kLooks1250},
         Plain("Jmeno", "Kate°ina") + Plain("Mesto", "┌stÝ") + Footer("form.PDF")},
        {"Utf8WithoutMarker", "\"out form\"\r\n\"Jmeno\" \"Kate\xC5\x99ina\"\r\n", {kLooksUtf8},
         Plain("Jmeno", "Kate┼Öina") + Footer("form.PDF")},
        {"BothOnStandardInput", "\"out form\"\n\"Jmeno\" \"Kate\xF8ina\"\n", {kLfAlone, kLooks1250},
         Plain("Jmeno", "Kate°ina") + Footer("form.PDF"), true},
        // Windows-1250's quotes are letters in code page 852 („ is ä, “ is
        // ô), but ř and ž in words still outnumber them.
        {"Windows1250Quoted", "\"out form\"\r\n\"Pozn\" \"\x84""Dvo\xF8\xE1k\x93 \x9E""ena\"\r\n", {kLooks1250},
         Plain("Pozn", "äDvo°ßkô ×ena") + Footer("form.PDF")},
        // Code page 852's frames are Windows-1250's letters, but they stand
        // apart from words, or beside fewer than the file's own letters
        // (0xC4 is an em dash in values).
        {"Cp852Frames",
         "\"out form\"\r\n\"Tab\" \"\xDA\xC4\xBF \xB0\xB1\xB2 \xDB \xFE \xB3 Jan \xB3\"\r\n"
         "\"Radek\" \"\xB3Nov\xA0k\xB3\"\r\n",
         {}, Plain("Tab", "┌—┐ ░▒▓ █ ■ │ Jan │") + Plain("Radek", "│Novák│") + Footer("form.PDF")},
        // Code page 852 as it should be: ř, and ° and × after digits.
        {"Cp852", "\"out form\"\r\n\"Jmeno\" \"Kate\xFDina\"\r\n\"T\" \"20 \xF8""C, 3\x9E""4\"\r\n", {},
         Plain("Jmeno", "Kateřina") + Plain("T", "20 °C, 3×4") + Footer("form.PDF")},
        {"Utf8Values",
         "[UTF-8]\r\n\"out form\"\r\n\"Firma\" \"Novák & syn\"\r\n\"Pozn\" \"a < b\"\r\n"
         "\"Rich\" \"$RichText$color:red$<b>tučně</b> &amp; &#x10D; &#269;\"\r\n\"Více\" \"první\r\nR&D\"\r\n",
         {Ampersand(3, "Firma"), LessThan(4, "Pozn"), Ampersand(7, "Více")},
         Plain("Firma", "Novák & syn") + Plain("Pozn", "a < b") + FieldStart("Rich") + kRichStart + "color:red" +
             kRichStartEnd + "<b>tučně</b> &amp; &#x10D; &#269;" + kRichEnd + Plain("Více", "první\r\nR&D") +
             Footer("form.PDF")},
        {"Utf8Clean", "\xEF\xBB\xBF\"out form\"\r\n\"Firma\" \"Novák &amp; syn &lt;&gt; &quot;&apos;\"\r\n", {},
         Plain("Firma", "Novák &amp; syn &lt;&gt; &quot;&apos;") + Footer("form.PDF")},
        {"EntitiesXmlDoesNotKnow", "[UTF-8]\r\n\"out form\"\r\n\"A\" \"a&nbsp;b\"\r\n\"B\" \"&#;&#x;&amp\"\r\n",
         {Ampersand(3, "A"), Ampersand(4, "B")},
         Plain("A", "a&nbsp;b") + Plain("B", "&#;&#x;&amp") + Footer("form.PDF")},
        {"Utf16", Utf16Le("[UTF-8]\r\n\"out form\"\r\n\"A\" \"1 & 2\"\r\n"), {Ampersand(3, "A")},
         Plain("A", "1 & 2") + Footer("form.PDF")},
        {"ManyValues", many, manyWarnings, manyXfdf + Footer("form.PDF")},
        // A space in a folder's name: the names are split at the first
        // space all the same, and the warning names the form that a later
        // split finds (in code page 852, and in another case of ".pdf").
        {"SpaceInFolder", "\"Moje data/f1 Formy a vzory/dan\"\r\n\"A\" \"1\"\r\n",
         {WrongSplit("Moje.XFDF", "data/f1 Formy a vzory/dan.PDF", "Formy a vzory/dan.PDF")},
         Plain("A", "1") + Footer("data/f1 Formy a vzory/dan.PDF"), false, {"work/Formy a vzory/dan.PDF"}},
        {"SpaceInFolderCp852", "\"Doklady/Jan Nov\xA0k/f1 Formul\xA0\xFD""e/da\xE5\"\r\n\"A\" \"1\"\r\n",
         {WrongSplit("Doklady/Jan.XFDF", "Novák/f1 Formuláře/daň.PDF", "Formuláře/daň.pdf")},
         Plain("A", "1") + Footer("Novák/f1 Formuláře/daň.PDF"), false, {"work/Formuláře/daň.pdf"}},
        {"SpaceInFolderUtf8OnStandardInput", "[UTF-8]\r\n\"Jan Novák/f1 daň\"\r\n\"A\" \"1\"\r\n",
         {WrongSplit("Jan.XFDF", "Novák/f1 daň.PDF", "daň.PDF")}, Plain("A", "1") + Footer("Novák/f1 daň.PDF"), true,
         {"work/daň.PDF"}},
        // The split at the first space works, or no later split names a
        // form: nothing to say.
        {"SpaceInFormName", "\"out Formy a vzory/dan\"\r\n\"A\" \"1\"\r\n", {},
         Plain("A", "1") + Footer("Formy a vzory/dan.PDF"), false, {"work/Formy a vzory/dan.PDF", "work/vzory/dan.PDF"}},
        {"SpaceAndNoForm", "\"Moje data/f1 Formy a vzory/dan\"\r\n\"A\" \"1\"\r\n", {},
         Plain("A", "1") + Footer("data/f1 Formy a vzory/dan.PDF")},
        {"SpaceInTwoLineForm", "Moje data/f1\r\nFormy a vzory/dan\r\n\"A\" \"1\"\r\n", {},
         Plain("A", "1") + Footer("Formy a vzory/dan.PDF"), false, {"work/Formy a vzory/dan.PDF"}},
    };
}

class ConvertWarningsTest : public testing::TestWithParam<Case> {};

TEST_P(ConvertWarningsTest, SaysWhatLooksWrongAndChangesNothing) {
    const Case& c = GetParam();
    const std::string name = c.standardInput ? "standard input" : "data.txt";
    std::string warnings;
    for (const std::string& w : c.warnings) warnings += "pdfform-convert: warning: " + name + ": " + w + "\n";
    for (const bool quiet : {false, true}) {
        Stage stage;
        stage.Write("work/data.txt", c.data);
        for (const std::string& file : c.files) stage.Write(file, "");
        const std::string options = quiet ? " --quiet" : "";
        const Result result = c.standardInput
            ? stage.Run("cat data.txt | " + WithProgram("pdfform-convert", "pdfform-convert", PDFFORM_CONVERT_EXE) +
                        options + " -o - -")
            : stage.Run(WithProgram("pdfform-convert", "pdfform-convert", PDFFORM_CONVERT_EXE) + options +
                        " -o out.xfdf data.txt");
        const std::string xfdf = c.standardInput ? result.out : testsupport::ReadFile(stage / "work/out.xfdf");
        EXPECT_EQ(result.err, quiet ? "" : warnings) << (quiet ? "--quiet" : "");
        EXPECT_EQ(xfdf, kHeader + c.xfdf);
        EXPECT_EQ(result.status, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertWarningsTest, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace hostile
