// Fuzz target: the filling of a form, on mutated forms and XFDF files. The
// XFDF file is read here, in the fuzzer's process; the form is filled by
// the fill worker (see fill/process/isolated_fill.h), as pdfform-view and
// pdfform-convert --pdf fill it: the program named in PDFFORM_FILL_WORKER,
// pdfform-fill built with the sanitizers. A crash of the worker inside a PDF library is
// what the worker is there to contain; a crash in the program's own code,
// told by the sanitizer's report on the worker's standard error, is a
// finding.
//
// Input: two bytes, the length n of the XFDF side (little-endian, cut to
// what there is); then the XFDF side's n bytes; then the form's bytes. With
// the top bit of the second byte clear, the XFDF side is the XFDF file as it
// stands; with it set (n is then the other 15 bits), it is a recipe that
// BuiltXfdf turns into a well-formed XFDF file, so that mutations reach the
// fill with fields nested in each other, long names, many values and rich
// text of styled runs nested deep, as pdfform writes them. A form side that
// begins with "%FONT" is a font program instead (see FormWithFont): the
// target puts it into a small form of one field, uncompressed, so that
// mutations reach the program's tables and glyphs.

#include "fuzz/require.h"
#include "fuzz/work_folder.h"
#include "fill/process/isolated_fill.h"
#include "fill/fill_error.h"
#include "fill/xfdf/xfdf_reader.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

const std::string& WorkPath() {
    return fuzzsupport::WorkPath("pdfform-fuzz-fill");
}

bool IsRuntimeFrame(std::string_view frame) {
    for (const char* runtime : {"libasan", "libubsan", "libclang_rt", "compiler-rt", "sanitizer_common",
                                "libc.so", "libc++", "libstdc++", "libgcc", "libpthread", "/include/c++/"}) {
        if (frame.find(runtime) != std::string_view::npos) return true;
    }
    return false;
}

// Whether the sanitizer's report in a worker's standard error lays the
// failure at this program's own code: a runtime error in one of its
// source files, or a stack whose first frame outside the runtime and the
// C and C++ libraries is in one of them.
bool FailureIsOurs(const std::string& errors) {
    std::istringstream lines(errors);
    for (std::string line; std::getline(lines, line);) {
        const bool runtimeError = line.find(": runtime error: ") != std::string::npos;
        const auto hash = line.find_first_not_of(' ');
        const bool frame = hash != std::string::npos && line[hash] == '#' && line.find(" in ") != std::string::npos;
        if (runtimeError) return line.find(PDFFORM_SOURCE_DIR) != std::string::npos;
        if (frame && !IsRuntimeFrame(line)) return line.find(PDFFORM_SOURCE_DIR) != std::string::npos;
    }
    return false;
}

void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Require(out.good(), "the form can be written to the work folder");
}

// Bytes as XML text: markup characters escaped, control bytes left out.
std::string Escaped(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        if (c == '<') text += "&lt;";
        else if (c == '&') text += "&amp;";
        else if (c == '"') text += "&quot;";
        else if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') text += c;
    }
    return text;
}

// Reads the recipe: each step is one byte, whose low three bits say what it
// does and whose high bits how much; some steps take bytes of text after it.
class XfdfRecipe {
public:
    explicit XfdfRecipe(std::string_view recipe) : recipe_(recipe) {}

    std::string Build() {
        std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<xfdf xmlns=\"http://ns.adobe.com/xfdf/\" "
                          "xml:space=\"preserve\">\r\n\t<fields>\r\n";
        while (at_ < recipe_.size()) Step(static_cast<unsigned char>(recipe_[at_++]), out);
        for (; open_ > 0; --open_) out += "</field>\r\n";
        return out + "\t</fields>\r\n<f href=\"form.pdf\"/>\r\n</xfdf>";
    }

private:
    std::string_view Take(std::size_t count) {
        const std::string_view text = recipe_.substr(at_, count);
        at_ += text.size();
        return text;
    }

    void Step(unsigned char step, std::string& out) {
        const unsigned amount = step >> 3;
        switch (step & 7) {
            case 0: return OpenField(Escaped(Take(amount + 1)), out);
            case 1: return CloseField(out);
            case 2: out += "<value>" + Escaped(Take(amount)) + "</value>"; return;
            case 3: out += RichValue(amount * 4); return;
            case 4: return OpenField(std::string(std::size_t{amount} << 12, 'n'), out);  // up to 124 KB
            case 5:
                for (unsigned i = 0; i <= amount; ++i) out += "<value>" + std::to_string(i) + "</value>";
                return;
            case 6: out += "<value>&#x" + std::to_string(amount + 100) + ";&#10;&amp;</value>"; return;
            default: out += "<field name=\"Jmeno\"><value>" + Escaped(Take(amount)) + "</value></field>"; return;
        }
    }

    void OpenField(const std::string& name, std::string& out) {
        out += "<field name=\"" + name + "\">";
        ++open_;
    }

    void CloseField(std::string& out) {
        if (open_ == 0) return;
        out += "</field>\r\n";
        --open_;
    }

    // A rich-text value with spans runs open, as pdfform leaves them.
    std::string RichValue(unsigned spans) {
        std::string value = "<value-richtext\r\n><body xmlns=\"http://www.w3.org/1999/xhtml\"\r\n><p\r\n>";
        for (unsigned i = 0; i < spans; ++i) value += "<span style=\"font-weight:bold\">" + Escaped(Take(1));
        return value + "</p\r\n></body\r\n></value-richtext>";
    }

    std::string_view recipe_;
    std::size_t at_ = 0;
    int open_ = 0;
};

// A form of one field, "Jmeno", in a font whose program is the rest of the
// bytes after "%FONT" and a kind byte: bits 0 and 1 the program's kind
// (TrueType, Type 1, CFF, OpenType), bit 2 a symbolic font, bit 3 no
// /Widths (the program's own), bit 4 an encoding without /Differences.
std::string FormWithFont(std::string_view side) {
    const unsigned kind = side.size() > 5 ? static_cast<unsigned char>(side[5]) : 0;
    const std::string_view program = side.size() > 6 ? side.substr(6) : std::string_view();
    static const char* const kFiles[] = {"/FontFile2", "/FontFile", "/FontFile3", "/FontFile3"};
    static const char* const kSubtypes[] = {"", "", " /Subtype /Type1C", " /Subtype /OpenType"};
    std::string widths;
    for (int code = 32; code < 256; ++code) widths += code % 16 == 0 ? "\n600" : " 600";
    const std::string differences = (kind & 16) ? "" : " /Differences [200 /Ccaron 232 /ccaron 216 /Rcaron 248 /rcaron]";
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /DR << /Font << /F1 5 0 R >> >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Annots [4 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (Jmeno) /Rect [10 10 290 60] /P 3 0 R /Ff 4096 "
        "/DA (/F1 0 Tf 0 g) >>",
        std::string("<< /Type /Font /Subtype ") + ((kind & 3) == 0 ? "/TrueType" : "/Type1") +
            " /BaseFont /ABCDEF+Fuzz /FontDescriptor 6 0 R /Encoding << /BaseEncoding /WinAnsiEncoding" +
            differences + " >>" + ((kind & 8) ? "" : " /FirstChar 32 /Widths [" + widths + "]") + " >>",
        std::string("<< /Type /FontDescriptor /FontName /ABCDEF+Fuzz /Flags ") + ((kind & 4) ? "4" : "32") +
            " /FontBBox [-200 -250 1200 950] /ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 " +
            kFiles[kind & 3] + " 7 0 R >>",
        "<< /Length " + std::to_string(program.size()) + kSubtypes[kind & 3] + " >>\nstream\n" +
            std::string(program) + "\nendstream",
    };
    std::string pdf = "%PDF-1.7\n";
    std::string xref = "xref\n0 8\n0000000000 65535 f \n";
    for (std::size_t i = 0; i < std::size(objects); ++i) {
        char entry[24];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
        xref += entry;
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t start = pdf.size();
    return pdf + xref + "trailer\n<< /Size 8 /Root 1 0 R >>\nstartxref\n" + std::to_string(start) + "\n%%EOF\n";
}

}  // namespace

namespace {

const std::string& Worker() {
    static const std::string worker = [] {
        const char* path = std::getenv("PDFFORM_FILL_WORKER");
        Require(path != nullptr && *path != '\0', "PDFFORM_FILL_WORKER names the fill worker");
        return std::string(path);
    }();
    return worker;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The workers' own leaks are the PDF libraries'; the workers do not look
    // for them (this process has read its options already).
    const char* options = std::getenv("ASAN_OPTIONS");
    ::setenv("ASAN_OPTIONS", (std::string(options ? options : "") + ":detect_leaks=0").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 2, size - 2);
    const bool built = (data[1] & 0x80) != 0;
    const std::size_t xfdfLength = std::min<std::size_t>(data[0] | ((data[1] & 0x7F) << 8), input.size());
    const std::string xfdf = built ? XfdfRecipe(input.substr(0, xfdfLength)).Build()
                                   : std::string(input.substr(0, xfdfLength));
    try {
        pdfform::ParseXfdf(xfdf, "fuzz.xfdf");
    } catch (const pdfform::FillError&) {
        return 0;
    }
    const std::string form = WorkPath() + "/form.pdf";
    const std::string copy = WorkPath() + "/copy.pdf";
    const std::string_view formSide = input.substr(xfdfLength);
    if (formSide.substr(0, 5) == "%FONT")
        WriteBytes(form, FormWithFont(formSide));
    else
        WriteBytes(form, formSide);
    std::string errors;
    pdfform::FillIsolation how;
    how.limits.time = std::chrono::seconds(5);
    how.limits.captureErrors = true;
    how.worker = Worker();
    how.errors = &errors;
    try {
        pdfform::FillFormIsolated({form, xfdf, "fuzz.xfdf", copy}, how);
    } catch (const pdfform::FillError& error) {
        if (error.kind() == pdfform::FillErrorKind::fillFailed && FailureIsOurs(errors)) {
            std::fputs(errors.c_str(), stderr);
            Require(false, "a failure of the fill worker lies in the PDF libraries, not in our code");
        }
    }
    std::error_code ignored;
    std::filesystem::remove(copy, ignored);
    return 0;
}
