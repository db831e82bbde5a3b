// Helpers of the tests of pdfform-view and pdfform_fill: temporary folders,
// files, commands, and looking into filled PDF files with qpdf, pdftotext
// and pdftoppm.
#pragma once

#include "tests/support/test_files.h"

#include <map>
#include <string>
#include <vector>

namespace viewtest {

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

// Runs a shell command; returns its exit status, with its standard output
// and standard error (together) in output.
int Run(const std::string& command, std::string* output = nullptr);

// A shell word that stands for text exactly.
std::string Quoted(const std::string& text);

// The path of a fixture in tests/data.
std::string Fixture(const std::string& name);

// An XFDF file as pdfform writes it: CR LF line ends, each entry of fields
// a field element with one value (a name ending in "+rich" gets a
// value-richtext body), and href in the f element.
std::string XfdfOf(const std::vector<std::pair<std::string, std::string>>& fields,
                   const std::string& href);

// One widget of a PDF's form as `qpdf --json` reports it.
struct FormWidget {
    std::string field;                // fully qualified name
    std::vector<std::string> values;  // the field's /V: text (UTF-8), or a name with its "/"
    std::string state;                // the widget's /AS, with its "/"; empty when none
    int page = 0;                     // 1-based
    std::string object;               // the widget, "N 0 R"
};
std::vector<FormWidget> FormWidgets(const std::string& pdfPath);

// An entry of an object (from FormWidget::object) as `qpdf --json` gives it:
// text strings as UTF-8, names with their "/"; empty when it has none.
std::string ObjectEntry(const std::string& pdfPath, const std::string& object, const std::string& key);

// What a filled PDF holds, read with `qpdf --json`.
struct FieldState {
    std::string text;                   // text fields, combo boxes: the value
    std::vector<std::string> selected;  // list boxes and combo boxes: the chosen values
    std::vector<bool> buttonOn;         // buttons: each widget, in page order
};
std::map<std::string, FieldState> ReadFields(const std::string& pdfPath);

// The text of the PDF's pages (pdftotext -layout); pages end in a form feed.
std::string PageText(const std::string& pdfPath);

// What poppler says on standard error while rendering every page
// (pdftoppm); empty for a clean file.
std::string RenderWarnings(const std::string& pdfPath);

// The rectangle of a field's first widget on the first page, in points from
// the top left corner.
struct Box {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
Box FieldBox(const std::string& pdfPath, const std::string& field);

// The number of dark pixels inside box (shrunk by inset points, to leave the
// border out) on the first page rendered by pdftoppm at 72 dpi.
int DarkPixels(const std::string& pdfPath, const Box& box, double inset = 3);

// The words of the first page with their boxes, as `pdftotext -bbox` gives
// them (in points from the top left corner).
struct Word {
    std::string text;
    Box box;
};
std::vector<Word> Words(const std::string& pdfPath);

// An entry of the form dictionary (/AcroForm) as `qpdf --json` writes it
// (indirect objects as "N 0 R"); empty when it has none.
std::string AcroFormEntry(const std::string& pdfPath, const std::string& key);

// Every widget of the PDF's form: does it have a normal appearance (/AP /N)?
std::map<std::string, bool> WidgetsHaveAppearance(const std::string& pdfPath);

// A copy of the PDF at from without the form's NeedAppearances flag.
void CopyWithoutNeedAppearances(const std::string& from, const std::string& to);

// Does the form ask viewers to draw its fields (NeedAppearances true)?
bool NeedsAppearances(const std::string& pdfPath);

// A one-page PDF with a text field "osoba.jmeno" (a field "jmeno" under a
// field "osoba") holding "Predvyplneno" and an empty text field "mesto",
// both in Helvetica, neither with an appearance: the form sets
// NeedAppearances.
void WriteNestedForm(const std::string& path);

}  // namespace viewtest
