// Long paths in message boxes: broken after their separators, or cut in the
// middle, so that no line of the box is wider than the screen allows.
#include "framework/box_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(BoxTextTest, BreaksOrShortensRunsLongerThanALine) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t width, lines;
        std::string fitted;
    } cases[] = {
        {"short text stays", "Soubor C:\\a\\b.PDF nebyl nalezen!", 10, 3, "Soubor C:\\a\\b.PDF nebyl nalezen!"},
        {"a run exactly a line long", "C:\\abc\\d.PDF", 12, 3, "C:\\abc\\d.PDF"},
        {"broken after separators", "C:\\Users\\Jan\\tiskopis.PDF", 12, 3, "C:\\Users\\\r\nJan\\\r\ntiskopis.PDF"},
        {"forward slashes", "/home/jan/formy/dan.pdf", 10, 3, "/home/jan/\r\nformy/\r\ndan.pdf"},
        {"a name longer than a line", "C:\\abcdefghijklmnop", 8, 3, "C:\\\r\nabcdefgh\r\nijklmnop"},
        {"text around the run and its line breaks stay", "Soubor\r\nC:\\Users\\Jan\\x.PDF\r\nnenalezen", 10, 3,
         "Soubor\r\nC:\\Users\\\r\nJan\\x.PDF\r\nnenalezen"},
        // The file's name stays whole, and the beginning up to a separator.
        {"too long for its lines: cut in the middle", "C:\\Users\\Jan\\Documents\\Archiv\\2024\\tiskopis.PDF", 12, 2,
         "C:\\Users\\…\\\r\ntiskopis.PDF"},
        {"cut without separators", "abcdefghijklmnopqrstuvwxyz", 5, 2, "abcde\r\n…wxyz"},
        // Characters, not bytes: "ř" and "…" are one each.
        {"Czech letters count once", "C:\\Dvořák\\Kateřina.PDF", 12, 3, "C:\\Dvořák\\\r\nKateřina.PDF"},
        // Broken at separators, the cut run takes more lines than its
        // length says: it is cut shorter until it fits them.
        {"Czech letters in the cut", "C:\\řřř\\řřřřřřř\\ččč", 6, 2, "C:\\…\\\r\nččč"},
    };
    for (const Case& c : cases) EXPECT_EQ(FitForMessageBox(c.text, c.width, c.lines), c.fitted) << c.name;
}

// Paths as long as the system allows: no run of the box's text is longer
// than a line, and the beginning and the file's name stay.
TEST(BoxTextTest, LongPathsFitTheLineWidth) {
    for (const std::size_t folders : {20, 400}) {
        std::string path = "C:\\Users\\";
        for (std::size_t i = 0; i < folders; ++i) path += "slozka" + std::to_string(i) + "\\";
        path += "tiskopis.PDF";
        const std::string fitted = FitForMessageBox("Soubor " + path + " nebyl nalezen!");
        std::size_t runs = 0;
        for (std::size_t at = 0, end; at < fitted.size(); at = end + 1) {
            end = std::min(fitted.find_first_of(" \r\n", at), fitted.size());
            EXPECT_LE(end - at, kBoxLineWidth) << fitted.substr(at, end - at);
            runs += end > at;
        }
        EXPECT_LE(runs, 3 + kBoxMostLinesOfARun);
        EXPECT_TRUE(fitted.starts_with("Soubor C:\\Users\\slozka0\\")) << fitted;
        EXPECT_TRUE(fitted.ends_with("\\tiskopis.PDF nebyl nalezen!")) << fitted;
        EXPECT_EQ(fitted.find("…") != std::string::npos, folders > 20) << fitted;
    }
}

}  // namespace
