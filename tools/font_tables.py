#!/usr/bin/env python3
"""Writes the font data that pdfform's PDF filling compiles in.

The build runs it twice (see fill/CMakeLists.txt):

    font_tables.py unicodes OUT.txt
        The characters that the embedded font keeps, for hb-subset's
        --unicodes-file: every character of code pages 852, 1250 and 1252
        (what pdfform's data files and Czech and Western Windows programs can
        hold), all of Latin-1 and Latin Extended-A, and the per mille sign.

    font_tables.py source SUBSET.ttf AFM_FOLDER OUT.cpp
        The C++ source with the subset font's bytes, its character map and
        glyph widths, the /W array and ToUnicode map of its PDF font, and the
        widths of the twelve Latin standard PDF fonts, read from the
        metric-compatible URW fonts' AFM files in AFM_FOLDER.

The tables are made here, at build time, so that the program carries plain
arrays: it needs no font parser of its own at run time, and a static Windows
program has the font inside it. Uses fontTools (Debian's python3-fonttools).
"""

import sys

from fontTools import agl
from fontTools.ttLib import TTFont

CODE_PAGES = ("cp852", "cp1250", "cp1252")
EXTRA = [0x2030]  # per mille, used in Czech texts; the euro sign is in cp1250

# The standard fonts that forms name, with the URW font of the same metrics
# and the ascent and descent of the standard font's own metrics.
STANDARD_FONTS = [
    ("Helvetica", "NimbusSans-Regular", 718, -207),
    ("Helvetica-Bold", "NimbusSans-Bold", 718, -207),
    ("Helvetica-Oblique", "NimbusSans-Italic", 718, -207),
    ("Helvetica-BoldOblique", "NimbusSans-BoldItalic", 718, -207),
    ("Times-Roman", "NimbusRoman-Regular", 683, -217),
    ("Times-Bold", "NimbusRoman-Bold", 683, -217),
    ("Times-Italic", "NimbusRoman-Italic", 683, -217),
    ("Times-BoldItalic", "NimbusRoman-BoldItalic", 683, -217),
    ("Courier", "NimbusMonoPS-Regular", 629, -157),
    ("Courier-Bold", "NimbusMonoPS-Bold", 629, -157),
    ("Courier-Oblique", "NimbusMonoPS-Italic", 629, -157),
    ("Courier-BoldOblique", "NimbusMonoPS-BoldItalic", 629, -157),
]

# What a standard font is drawn with here: the single-byte encodings that
# forms name for them.
STANDARD_ENCODINGS = ("cp1252", "mac_roman")


def printable(code):
    return code >= 0x20 and not 0x7F <= code < 0xA0


def code_page_characters(names):
    codes = set()
    for name in names:
        for byte in range(256):
            try:
                char = bytes([byte]).decode(name)
            except UnicodeDecodeError:
                continue
            if len(char) == 1 and printable(ord(char)):
                codes.add(ord(char))
    return codes


def kept_characters():
    codes = set(range(0x20, 0x7F)) | set(range(0xA0, 0x180))
    return sorted(codes | code_page_characters(CODE_PAGES) | set(EXTRA))


def write_unicodes(out_path):
    with open(out_path, "w", encoding="ascii") as out:
        out.write(",".join("%X" % code for code in kept_characters()) + "\n")


def thousandths(value, units_per_em):
    return int(round(value * 1000.0 / units_per_em))


def c_array(name, values, per_line=16, kind="std::uint16_t"):
    lines = []
    for start in range(0, len(values), per_line):
        lines.append("    " + ", ".join(str(v) for v in values[start:start + per_line]) + ",")
    return "const %s %s[] = {\n%s\n};\n" % (kind, name, "\n".join(lines))


def c_string(name, text):
    lines = ['    "%s\\n"' % line.replace("\\", "\\\\").replace('"', '\\"') for line in text.split("\n")]
    return "const char %s[] =\n%s;\n" % (name, "\n".join(lines))


def to_unicode_cmap(glyph_codes):
    """A ToUnicode CMap mapping each glyph id to its character."""
    entries = sorted(glyph_codes.items())
    out = [
        "/CIDInit /ProcSet findresource begin",
        "12 dict begin",
        "begincmap",
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def",
        "/CMapName /Adobe-Identity-UCS def",
        "/CMapType 2 def",
        "1 begincodespacerange",
        "<0000> <FFFF>",
        "endcodespacerange",
    ]
    for start in range(0, len(entries), 100):
        chunk = entries[start:start + 100]
        out.append("%d beginbfchar" % len(chunk))
        out += ["<%04X> <%04X>" % (glyph, code) for glyph, code in chunk]
        out.append("endbfchar")
    out += ["endcmap", "CMapName currentdict /CMap defineresource pop", "end", "end"]
    return "\n".join(out)


def sans_tables(font_path):
    font = TTFont(font_path)
    units = font["head"].unitsPerEm
    order = font.getGlyphOrder()
    glyph_id = {name: index for index, name in enumerate(order)}
    cmap = font.getBestCmap()
    widths = [thousandths(font["hmtx"][name][0], units) for name in order]
    glyphs = sorted((code, glyph_id[name]) for code, name in cmap.items())
    glyph_codes = {}
    for code, glyph in glyphs:  # the lowest character of a shared glyph names it
        glyph_codes.setdefault(glyph, code)
    head = font["head"]
    bounds = font["glyf"]["H"]
    metrics = {
        "ascent": thousandths(font["hhea"].ascent, units),
        "descent": thousandths(font["hhea"].descent, units),
        "capHeight": thousandths(bounds.yMax, units),
        "bbox": [thousandths(v, units) for v in (head.xMin, head.yMin, head.xMax, head.yMax)],
    }
    width_array = "[0 [" + " ".join(str(w) for w in widths) + "]]"
    return glyphs, widths, glyph_codes, metrics, width_array


def afm_widths(path):
    widths = {}
    with open(path, encoding="latin-1") as afm:
        for line in afm:
            if not line.startswith("C "):
                continue
            fields = dict(part.strip().split(" ", 1) for part in line.split(";") if part.strip())
            code = agl.toUnicode(fields["N"])
            if len(code) == 1:
                widths.setdefault(ord(code), int(round(float(fields["WX"]))))
    return widths


def standard_tables(afm_folder):
    wanted = sorted(code_page_characters(STANDARD_ENCODINGS))
    tables = []
    for name, urw, ascent, descent in STANDARD_FONTS:
        widths = afm_widths("%s/%s.afm" % (afm_folder, urw))
        widths.setdefault(0xA0, widths[0x20])  # no-break space: the space glyph
        widths.setdefault(0xAD, widths[ord("-")])  # soft hyphen: the hyphen
        rows = [(code, widths[code]) for code in wanted if code in widths]
        tables.append((name, ascent, descent, rows))
    return tables


def encoding_table(codec, skip=()):
    """character -> byte of a single-byte encoding, for the characters of the
    Latin text fonts (Latin-1 and code page 1252); the bytes in skip left out."""
    latin = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100)) | code_page_characters(["cp1252"])
    rows = {}
    for byte in range(0x20, 256):
        if byte in skip:
            continue
        try:
            char = bytes([byte]).decode(codec)
        except UnicodeDecodeError:
            continue
        if len(char) == 1 and ord(char) in latin:
            rows.setdefault(ord(char), byte)
    return sorted(rows.items())


def code_width_array(name, rows):
    body = ",\n".join("    {0x%04X, %d}" % row for row in rows)
    return "const CodeValue %s[] = {\n%s,\n};\n" % (name, body)


def write_source(font_path, afm_folder, out_path):
    with open(font_path, "rb") as f:
        program = f.read()
    glyphs, widths, glyph_codes, metrics, width_array = sans_tables(font_path)
    parts = [
        "// Generated by tools/font_tables.py at build time; do not edit.\n",
        '#include "fill/font_data.h"\n\nnamespace pdfform::fontdata {\n',
        c_array("kSansProgram", list(program), 24, "unsigned char"),
        "const std::size_t kSansProgramSize = sizeof kSansProgram;\n",
        code_width_array("kSansGlyphs", glyphs),
        "const std::size_t kSansGlyphCount = sizeof kSansGlyphs / sizeof kSansGlyphs[0];\n",
        c_array("kSansWidths", widths),
        "const std::size_t kSansWidthCount = sizeof kSansWidths / sizeof kSansWidths[0];\n",
        c_string("kSansWidthArray", width_array),
        c_string("kSansToUnicode", to_unicode_cmap(glyph_codes)),
        "const SansMetrics kSansMetrics = {%d, %d, %d, {%s}};\n" % (
            metrics["ascent"], metrics["descent"], metrics["capHeight"],
            ", ".join(str(v) for v in metrics["bbox"])),
    ]
    entries = []
    for index, (name, ascent, descent, rows) in enumerate(standard_tables(afm_folder)):
        table = "kStandard%d" % index
        parts.append(code_width_array(table, rows))
        entries.append('    {"%s", %d, %d, %s, sizeof %s / sizeof %s[0]},' % (
            name, ascent, descent, table, table, table))
    parts.append("const StandardFont kStandardFonts[] = {\n%s\n};\n" % "\n".join(entries))
    parts.append("const std::size_t kStandardFontCount = sizeof kStandardFonts / sizeof kStandardFonts[0];\n")
    # PDF's MacRomanEncoding has the currency sign where Python's codec has
    # the euro sign, so that byte is left out.
    for name, codec, skip in (("kWinAnsi", "cp1252", ()), ("kMacRoman", "mac_roman", (0xDB,))):
        parts.append(code_width_array(name, encoding_table(codec, skip)))
        parts.append("const std::size_t %sCount = sizeof %s / sizeof %s[0];\n" % (name, name, name))
    parts.append("\n}  // namespace pdfform::fontdata\n")
    with open(out_path, "w", encoding="ascii") as out:
        out.write("\n".join(parts))


def main(argv):
    if len(argv) == 2 and argv[0] == "unicodes":
        write_unicodes(argv[1])
        return 0
    if len(argv) == 4 and argv[0] == "source":
        write_source(argv[1], argv[2], argv[3])
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
