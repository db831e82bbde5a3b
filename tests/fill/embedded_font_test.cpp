// Fonts that a form embeds, read by FreeType: which characters a form's
// TrueType, Type 1 or CFF font draws as every viewer draws them, glyphs that
// are damaged, programs too large to use, and each program decoded once.

#include "tests/view/view_support.h"
#include "fill/appearance/appearance_fonts.h"
#include "fill/appearance/appearance_layout.h"
#include "fill/appearance/embedded_form_font.h"
#include "fill/pdf/qpdf_form.h"
#include "fill/appearance/font_program.h"
#include "fill/fill_form.h"

#include <gtest/gtest.h>

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace pdfform {
namespace {

using viewtest::Quoted;

// The form's subset of DejaVu Sans (tests/data/forms/fitting.pdf, /DeSu):
// WinAnsiEncoding with č and Č at 0xE8 and 0xC8, no ř.
class FormFont : public ::testing::Test {
protected:
    void SetUp() override {
        pdf_.processFile(viewtest::Fixture("forms/fitting.pdf").c_str());
        font_ = Entry(pdf_.getRoot(), {"/AcroForm", "/DR", "/Font", "/DeSu"}).shallowCopy();
    }
    QPDF pdf_;
    QPDFObjectHandle font_;
};

TEST_F(FormFont, DrawsWhatItsEncodingProgramAndWidthsHave) {
    const auto font = ReadEmbeddedFormFont(font_);
    ASSERT_TRUE(font);
    std::uint8_t code = 0;
    const std::pair<char32_t, int> codes[] = {{U'Č', 0xC8}, {U'č', 0xE8}, {U'ž', 0x9E}, {U'A', 0x41}, {U' ', 0x20},
                                             {U'ř', -1},   {U'È', -1},   {U'@', -1},   {U'\n', -1}};
    for (const auto& [c, expected] : codes) {
        const bool drawn = font->CodeOf(c, code);
        EXPECT_EQ(drawn ? code : -1, expected) << int(c);
    }
    EXPECT_EQ(font->widths[0x41], 684);  // DejaVu Sans's "A"
    EXPECT_GT(font->tops[0xC8], font->tops[0x41]);  // the caron above "C"
    EXPECT_LT(font->descent, 0);
    EXPECT_GT(font->ascent, 700);
}

TEST_F(FormFont, OnlyWhereEveryViewerDrawsItTheSame) {
    const std::map<std::string, std::string> changes = {
        {"no encoding", "/Encoding null"},
        {"a CMap", "/Encoding /Identity-H"},
        {"not a simple font", "/Subtype /Type0"},
        {"no program", "/FontDescriptor << /Flags 32 >>"},
        {"symbolic, drawn by code", "/FontDescriptor << /Flags 4 >>"},
        {"empty widths", "/Widths []"},
    };
    for (const auto& [what, change] : changes) {
        QPDFObjectHandle font = font_.shallowCopy();
        const auto space = change.find(' ');
        font.replaceKey(change.substr(0, space), QPDFObjectHandle::parse(change.substr(space + 1)));
        EXPECT_FALSE(ReadEmbeddedFormFont(font)) << what;
    }
    QPDFObjectHandle narrow = font_.shallowCopy();
    std::string widths = "[";
    for (int code = 32; code < 65; ++code) widths += "600 ";
    narrow.replaceKey("/Widths", QPDFObjectHandle::parse(widths + "-5]"));  // "A" of a negative width
    std::uint8_t code = 0;
    const auto font = ReadEmbeddedFormFont(narrow);
    EXPECT_TRUE(!font || !font->CodeOf(U'A', code));
    // Without /Widths, the program's own.
    QPDFObjectHandle own = font_.shallowCopy();
    own.removeKey("/Widths");
    const auto programWidths = ReadEmbeddedFormFont(own);
    ASSERT_TRUE(programWidths);
    ASSERT_TRUE(programWidths->CodeOf(U'A', code));
    EXPECT_EQ(programWidths->widths[code], 684);
}

// Measured in the form's font: the ink of "Ú" and "Ž" from their outlines
// stays inside a box lower than the font's line, the size shrinking for it.
TEST_F(FormFont, AccentsOfCapitalsInsideALowBox) {
    FontShelf shelf(pdf_);
    const FontChoice choice = shelf.Choose(pdf_.makeIndirectObject(font_), U"ÚČTY Žatec");
    ASSERT_FALSE(choice.font.IsEmbedded());  // the form's font, not ours
    ASSERT_EQ(choice.font.Encode(U"Č"), "(\\310)");
    const TextLayout layout = LayOutText({300, 11.5, 0}, {TextMode::singleLine, choice.text, 12, 0, 0}, choice.font);
    ASSERT_EQ(layout.runs.size(), 1u);
    EXPECT_LT(layout.fontSize, 12);
    EXPECT_FALSE(layout.cut);
    const double size = layout.fontSize / 1000;
    EXPECT_LE(layout.runs[0].y + choice.font.Top(U'Ú') * size, 11.5 + 1e-6);
    EXPECT_GE(layout.runs[0].y + choice.font.Bottom(U'Ž') * size, -1e-6);
    EXPECT_GT(choice.font.Top(U'Ú'), choice.font.Ascent());
}

// The form's font program (the DejaVu Sans subset of fitting.pdf) made over
// by damage_font.py: MODE (see there), with the glyphs of characters.
std::string Variant(const std::string& mode, const std::string& characters = "") {
    viewtest::TempDir dir;
    const std::string out = dir / "variant.ttf";
    const std::string command = std::string(PDFFORM_TEST_PYTHON) + " " + Quoted(PDFFORM_TEST_SOURCE "/damage_font.py") +
                                " " + Quoted(viewtest::Fixture("forms/dejavu-sans-subset.ttf")) + " " + Quoted(out) +
                                " " + mode + " " + Quoted(characters);
    EXPECT_EQ(viewtest::Run(command), 0) << command;
    return viewtest::ReadFile(out);
}

// The form's font with another program and descriptor entries.
QPDFObjectHandle WithProgram(QPDF& pdf, QPDFObjectHandle font, const std::string& program, int flags,
                             const char* key = "/FontFile2", const std::string& entries = "<< >>") {
    QPDFObjectHandle copy = font.shallowCopy();
    QPDFObjectHandle descriptor = QPDFObjectHandle::parse(entries);
    descriptor.replaceKey("/Type", QPDFObjectHandle::newName("/FontDescriptor"));
    descriptor.replaceKey("/Flags", QPDFObjectHandle::newInteger(flags));
    descriptor.replaceKey(key, QPDFObjectHandle::newStream(&pdf, program));
    copy.replaceKey("/FontDescriptor", descriptor);
    return copy;
}

// A symbolic font is drawn by code through its (3,0) map; an ordinary one
// with only a Mac map through the Mac Roman code of each character.
TEST_F(FormFont, SymbolicAndMacCharacterMaps) {
    std::uint8_t code = 0;
    QPDFObjectHandle symbolicFont = WithProgram(pdf_, font_, Variant("symbol"), 4);
    symbolicFont.replaceKey("/Encoding", QPDFObjectHandle::newName("/WinAnsiEncoding"));
    const auto symbolic = ReadEmbeddedFormFont(symbolicFont);
    ASSERT_TRUE(symbolic);
    EXPECT_TRUE(symbolic->CodeOf(U'A', code));
    EXPECT_TRUE(symbolic->CodeOf(U'ž', code));  // 0x9E in the map and in WinAnsiEncoding
    EXPECT_FALSE(symbolic->CodeOf(U'Č', code));  // not in WinAnsiEncoding
    // Drawn by its map alone: not with the /Differences it would need for Č.
    EXPECT_FALSE(ReadEmbeddedFormFont(WithProgram(pdf_, font_, Variant("symbol"), 4)));

    const auto mac = ReadEmbeddedFormFont(WithProgram(pdf_, font_, Variant("mac"), 32));
    ASSERT_TRUE(mac);
    EXPECT_TRUE(mac->CodeOf(U'é', code));  // Mac Roman 0x8E
    EXPECT_EQ(code, 0xE9);                 // in the form's encoding
    EXPECT_TRUE(mac->CodeOf(U' ', code));  // a space needs no ink
    EXPECT_FALSE(mac->CodeOf(U'č', code));  // not in Mac Roman
    EXPECT_EQ(mac->ascent, ReadEmbeddedFormFont(font_)->ascent);
}

// A glyph counts only when its outline is whole and draws ink: one cut to
// its header, one whose part is missing or one without ink is missing, and
// its character is drawn in our font; the other characters stay.
TEST_F(FormFont, DamagedGlyphsAreMissing) {
    for (const std::string mode : {"cut", "composite", "empty"}) {
        const auto font = ReadEmbeddedFormFont(WithProgram(pdf_, font_, Variant(mode, "Čž"), 32));
        ASSERT_TRUE(font) << mode;
        std::uint8_t code = 0;
        EXPECT_FALSE(font->CodeOf(U'Č', code)) << mode;
        EXPECT_FALSE(font->CodeOf(U'ž', code)) << mode;
        EXPECT_TRUE(font->CodeOf(U'č', code)) << mode;
        EXPECT_TRUE(font->CodeOf(U'A', code)) << mode;
    }
}

// A program cut anywhere, or with bytes of its tables' directory and headers
// changed, is read as far as FreeType finds it whole, never past its end
// (the sanitizer build runs this too).
TEST_F(FormFont, DamagedProgramsReadOnlyWhatIsWhole) {
    const std::string whole = viewtest::ReadFile(viewtest::Fixture("forms/dejavu-sans-subset.ttf"));
    ASSERT_GT(whole.size(), 1000u);
    for (std::size_t size = 0; size < whole.size(); size += 61)
        ReadEmbeddedFormFont(WithProgram(pdf_, font_, whole.substr(0, size), 32));
    for (std::size_t at = 0; at < 400; at += 3) {
        std::string damaged = whole;
        damaged[at] = static_cast<char>(~damaged[at]);
        ReadEmbeddedFormFont(WithProgram(pdf_, font_, damaged, 32));
    }
    EXPECT_TRUE(ReadEmbeddedFormFont(WithProgram(pdf_, font_, whole, 32)));
}

// Type 1 and CFF programs (the URW fonts of Helvetica's metrics) are drawn
// through their glyphs' names: those of the encoding, or of /Differences.
TEST_F(FormFont, Type1AndCffProgramsByGlyphName) {
    const std::string folder = "/usr/share/fonts/";
    const std::pair<std::string, const char*> programs[] = {
        {"type1/urw-base35/NimbusSans-Regular.t1", "/FontFile"},
        {"opentype/urw-base35/NimbusSans-Regular.otf", "/FontFile3"},
    };
    for (const auto& [file, key] : programs) {
        QPDFObjectHandle font = WithProgram(pdf_, font_, viewtest::ReadFile(folder + file), 32, key);
        font.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type1"));
        font.replaceKey("/Encoding", QPDFObjectHandle::parse("<< /BaseEncoding /WinAnsiEncoding "
                                                             "/Differences [200 /Ccaron 232 /ccaron 248 /rcaron] >>"));
        font.removeKey("/Widths");  // the program's own widths
        const auto read = ReadEmbeddedFormFont(font);
        ASSERT_TRUE(read) << file;
        std::uint8_t code = 0;
        for (char32_t c : std::u32string(U"AZaz09Ččřž ")) EXPECT_TRUE(read->CodeOf(c, code)) << file << int(c);
        EXPECT_FALSE(read->CodeOf(U'Ř', code)) << file;
        ASSERT_TRUE(read->CodeOf(U'A', code));
        EXPECT_EQ(read->widths[code], 667) << file;  // Helvetica's "A"
        EXPECT_GT(read->tops[0xC8], read->tops['C']) << file;  // the caron above "C"
    }
}

std::string Deflated(const std::string& bytes) {
    Pl_Buffer buffer("deflated");
    Pl_Flate flate("deflate", &buffer, Pl_Flate::a_deflate);
    flate.write(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    flate.finish();
    auto data = buffer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

// A program whose decoded size passes the cap is not decoded further, and
// not used.
TEST_F(FormFont, ProgramsPastTheCapAreNotUsed) {
    const std::string program = viewtest::ReadFile(viewtest::Fixture("forms/dejavu-sans-subset.ttf"));
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf_);
    stream.replaceStreamData(Deflated(program + std::string(1 << 20, '\0')), QPDFObjectHandle::newName("/FlateDecode"),
                             QPDFObjectHandle::newNull());
    FontProgram::Status status = FontProgram::Status::read;
    EXPECT_FALSE(FontProgram::Open(stream, status, program.size()));
    EXPECT_EQ(status, FontProgram::Status::tooLarge);
    EXPECT_TRUE(FontProgram::Open(stream, status, program.size() + (1 << 20)));
    EXPECT_EQ(status, FontProgram::Status::read);
    stream.replaceStreamData("x\x9c not deflated", QPDFObjectHandle::newName("/FlateDecode"),
                             QPDFObjectHandle::newNull());
    EXPECT_FALSE(FontProgram::Open(stream, status));
    EXPECT_EQ(status, FontProgram::Status::unreadable);
}

// Every field that uses a font, written in /DR or inside a widget's own
// resources, is drawn from one decoding of its program.
TEST_F(FormFont, EachProgramDecodedOnce) {
    QPDFObjectHandle fonts = Entry(pdf_.getRoot(), {"/AcroForm", "/DR", "/Font"});
    fonts.replaceKey("/Direct", font_.shallowCopy());  // written inside /DR, not an object of its own
    FontShelf shelf(pdf_);
    for (int field = 0; field < 2000; ++field) {
        const FontChoice choice = shelf.Choose(Entry(pdf_.getRoot(), {"/AcroForm", "/DR", "/Font", "/Direct"}), U"Čížek");
        ASSERT_FALSE(choice.font.IsEmbedded());
    }
    EXPECT_EQ(shelf.ProgramsDecoded(), 1u);
    // Another dictionary of the same program, as a widget's resources may
    // hold one, and the form's own object of it.
    for (int field = 0; field < 10; ++field) {
        EXPECT_FALSE(shelf.Choose(font_.shallowCopy(), U"Čížek").font.IsEmbedded());
        EXPECT_FALSE(shelf.Choose(Entry(fonts, {"/DeSu"}), U"Čížek").font.IsEmbedded());
    }
    EXPECT_EQ(shelf.ProgramsDecoded(), 1u);
}

// The filled form, as a reader sees it: a value in a font whose glyphs are
// damaged is drawn in DejaVu Sans and shows; one whose program is too large
// too, and the problem list says why.
class DamagedFormFont : public ::testing::Test {
protected:
    // fitting.pdf with the program of its /DeSu font replaced; the field
    // "Pismo" (in /DeSu) filled with "Čížek".
    std::vector<FieldProblem> Fill(const std::string& program, bool deflate = false) {
        QPDF pdf;
        pdf.processFile(viewtest::Fixture("forms/fitting.pdf").c_str());
        QPDFObjectHandle stream = Entry(pdf.getRoot(), {"/AcroForm", "/DR", "/Font", "/DeSu", "/FontDescriptor",
                                                        "/FontFile2"});
        if (deflate)
            stream.replaceStreamData(Deflated(program), QPDFObjectHandle::newName("/FlateDecode"),
                                     QPDFObjectHandle::newNull());
        else
            stream.replaceStreamData(program, QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
        const std::string path = form();  // the writer keeps the name until it writes
        QPDFWriter writer(pdf, path.c_str());
        writer.write();
        return FillForm(path, {{"Pismo", {"Čížek"}}}, out());
    }
    std::string form() const { return dir_ / "form.pdf"; }
    std::string out() const { return dir_ / "filled.pdf"; }
    std::string Appearance() const {
        QPDF pdf;
        pdf.processFile(out().c_str());
        for (QPDFObjectHandle field : Entry(pdf.getRoot(), {"/AcroForm", "/Fields"}).aitems()) {
            QPDFObjectHandle name = Entry(field, {"/T"});
            if (name.isString() && name.getUTF8Value() == "Pismo") {
                auto data = Entry(field, {"/AP", "/N"}).getStreamData(qpdf_dl_generalized);
                return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
            }
        }
        return {};
    }
    viewtest::TempDir dir_;
};

TEST_F(DamagedFormFont, DrawnInOurFontAndShown) {
    for (const std::string mode : {"cut", "composite"}) {
        EXPECT_TRUE(Fill(Variant(mode, "Č")).empty()) << mode;
        EXPECT_NE(Appearance().find("/PdfformSans"), std::string::npos) << mode << Appearance();
        EXPECT_GT(viewtest::DarkPixels(out(), viewtest::FieldBox(out(), "Pismo")), 20) << mode;
        EXPECT_EQ(viewtest::RenderWarnings(out()), "") << mode;
    }
    // The undamaged program draws it itself.
    EXPECT_TRUE(Fill(viewtest::ReadFile(viewtest::Fixture("forms/dejavu-sans-subset.ttf"))).empty());
    EXPECT_NE(Appearance().find("/DeSu"), std::string::npos) << Appearance();
}

TEST_F(DamagedFormFont, TooLargeProgramIsNamedInTheProblems) {
    const std::string program = viewtest::ReadFile(viewtest::Fixture("forms/dejavu-sans-subset.ttf"));
    const std::vector<FieldProblem> problems = Fill(program + std::string(FontProgram::kMaxSize, '\0'), true);
    const FieldProblem expected{FieldProblem::Kind::fontTooLarge, "Pismo", "KDXZQA+DejaVuSans"};
    EXPECT_EQ(problems, std::vector<FieldProblem>{expected});
    EXPECT_NE(Appearance().find("/PdfformSans"), std::string::npos) << Appearance();
    EXPECT_GT(viewtest::DarkPixels(out(), viewtest::FieldBox(out(), "Pismo")), 20);
}

// A widget with resources of its own (an old shared /DR whose /Helv has no
// encoding) and a parent with its own: a value drawn in Liberation Sans (for
// the Helvetica it names) is named in each, so that a viewer that resolves
// /DA there keeps its letters.
TEST(OwnResources, EveryResourcesOfTheWidgetNameOurFont) {
    viewtest::TempDir dir;
    const std::string form = dir / "form.pdf", out = dir / "filled.pdf";
    {
        QPDF pdf;
        pdf.processFile(viewtest::Fixture("forms/allfields.pdf").c_str());
        QPDFObjectHandle shared = pdf.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Font << /Helv << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>"));
        QPDFObjectHandle parent = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /T (Osoba) >>"));
        parent.replaceKey("/DR", shared);
        QPDFObjectHandle fields = Entry(pdf.getRoot(), {"/AcroForm", "/Fields"});
        for (int i = 0; i < fields.getArrayNItems(); ++i) {
            QPDFObjectHandle field = fields.getArrayItem(i);
            if (!Entry(field, {"/T"}).isString() || Entry(field, {"/T"}).getUTF8Value() != "Jmeno") continue;
            field.replaceKey("/DR", shared);
            field.replaceKey("/Parent", parent);
            parent.replaceKey("/Kids", QPDFObjectHandle::newArray({field}));
            fields.setArrayItem(i, parent);
        }
        QPDFWriter writer(pdf, form.c_str());
        writer.write();
    }
    EXPECT_TRUE(FillForm(form, {{"Osoba.Jmeno", {"Přemysl Ňachal"}}}, out).empty());
    QPDF pdf;
    pdf.processFile(out.c_str());
    QPDFObjectHandle parent = Entry(pdf.getRoot(), {"/AcroForm", "/Fields"}).getArrayItem(0);
    QPDFObjectHandle widget = Entry(parent, {"/Kids"}).getArrayItem(0);
    ASSERT_TRUE(Entry(widget, {"/DA"}).isString());
    const std::string da = Entry(widget, {"/DA"}).getStringValue();
    ASSERT_EQ(da.rfind("/PdfformLiberationSans ", 0), 0u) << da;
    QPDFObjectHandle ours = Entry(pdf.getRoot(), {"/AcroForm", "/DR", "/Font", "/PdfformLiberationSans"});
    ASSERT_TRUE(ours.isDictionary());
    for (QPDFObjectHandle holder : {widget, parent}) {
        EXPECT_TRUE(Entry(holder, {"/DR", "/Font", "/PdfformLiberationSans"}).isSameObjectAs(ours));
        EXPECT_TRUE(Entry(holder, {"/DR", "/Font", "/Helv"}).isDictionary());  // the rest kept
    }
}

// The Liberation face that stands in for a form's font: by family and style
// for the standard fonts and the Windows fonts of their widths when not
// embedded; none for an embedded font, another width or another family.
TEST(LiberationFace, OfEachStandardFontAndItsWindowsTwin) {
    const std::pair<const char*, const char*> cases[] = {
        {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>", "PDFFRM+LiberationSans-Regular"},
        {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-BoldOblique >>", "PDFFRM+LiberationSans-BoldItalic"},
        {"<< /Type /Font /Subtype /TrueType /BaseFont /Arial,Bold >>", "PDFFRM+LiberationSans-Bold"},
        {"<< /Type /Font /Subtype /TrueType /BaseFont /Arial-ItalicMT >>", "PDFFRM+LiberationSans-Italic"},
        {"<< /Type /Font /Subtype /Type1 /BaseFont /Times-Roman >>", "PDFFRM+LiberationSerif-Regular"},
        {"<< /Type /Font /Subtype /TrueType /BaseFont /TimesNewRomanPS-BoldItalicMT >>",
         "PDFFRM+LiberationSerif-BoldItalic"},
        {"<< /Type /Font /Subtype /Type1 /BaseFont /Courier-Bold >>", "PDFFRM+LiberationMono-Bold"},
        {"<< /Type /Font /Subtype /TrueType /BaseFont /CourierNew "
         "/FontDescriptor << /Flags 96 /ItalicAngle -12 >> >>",
         "PDFFRM+LiberationMono-Italic"},
        {"<< /Type /Font /Subtype /TrueType /BaseFont /ArialNarrow >>", ""},
        {"<< /Type /Font /Subtype /TrueType /BaseFont /Verdana >>", ""},
        {"<< /Type /Font /Subtype /Type0 /BaseFont /Arial >>", ""},
        {"<< /Type /Font /Subtype /TrueType /BaseFont /Arial /FontDescriptor << /FontFile2 << >> >> >>", ""},
    };
    for (const auto& [font, face] : cases) {
        const fontdata::SansFace* found = LiberationFaceOf(QPDFObjectHandle::parse(font));
        EXPECT_EQ(found ? found->name : "", std::string(face)) << font;
    }
}

}  // namespace
}  // namespace pdfform
