#!/usr/bin/env python3
"""Writes the font data that pdfform's PDF filling compiles in.

The build runs it twice (see fill/CMakeLists.txt):

    font_tables.py unicodes OUT.txt
        The characters that the embedded font keeps, for hb-subset's
        --unicodes-file: every character of code pages 852, 1250 and 1252
        (what pdfform's data files and Czech and Western Windows programs can
        hold), all of Latin-1 and Latin Extended-A, and the per mille sign.

    font_tables.py source SUBSET.ttf BOLD_SUBSET.ttf AFM_FOLDER OUT.cpp LIBERATION.ttf...
        The C++ source with each subset font's bytes (DejaVu Sans regular and
        bold, then the twelve Liberation faces in the order of
        LIBERATION_FACES), its character map,
        glyph widths and heights, the /W array and ToUnicode map of its PDF
        font; the widths and heights of the twelve Latin standard PDF fonts,
        read from the metric-compatible URW fonts' AFM files in AFM_FOLDER;
        the three base encodings of those fonts (StandardEncoding from the
        AFM files' codes), and the glyph names that map to the characters
        kept (from the Adobe Glyph List), for fonts with /Differences.

The tables are made here, at build time, so that the program carries plain
arrays: it needs no font parser of its own at run time, and a static Windows
program has the font inside it. Uses fontTools (Debian's python3-fonttools).
"""

import sys

from fontTools import agl
from fontTools.ttLib import TTFont

CODE_PAGES = ("cp852", "cp1250", "cp1252")
EXTRA = [0x2030]  # per mille, used in Czech texts; the euro sign is in cp1250

# The standard fonts that forms name, with the URW font of the same metrics.
STANDARD_FONTS = [
    ("Helvetica", "NimbusSans-Regular"),
    ("Helvetica-Bold", "NimbusSans-Bold"),
    ("Helvetica-Oblique", "NimbusSans-Italic"),
    ("Helvetica-BoldOblique", "NimbusSans-BoldItalic"),
    ("Times-Roman", "NimbusRoman-Regular"),
    ("Times-Bold", "NimbusRoman-Bold"),
    ("Times-Italic", "NimbusRoman-Italic"),
    ("Times-BoldItalic", "NimbusRoman-BoldItalic"),
    ("Courier", "NimbusMonoPS-Regular"),
    ("Courier-Bold", "NimbusMonoPS-Bold"),
    ("Courier-Oblique", "NimbusMonoPS-Italic"),
    ("Courier-BoldOblique", "NimbusMonoPS-BoldItalic"),
]

# The Liberation faces, in the order the program looks them up: family
# (Sans, Serif, Mono) then style (regular, bold, italic, bold italic), as
# STANDARD_FONTS lists the fonts of their widths.
LIBERATION_FACES = [family + "-" + style for family in ("LiberationSans", "LiberationSerif", "LiberationMono")
                    for style in ("Regular", "Bold", "Italic", "BoldItalic")]

# The characters whose heights make a font's ordinary line: a line of
# other characters (accented capitals, letters with a comma below) reaches
# further, by their own heights.
LINE_CHARACTERS = [ord(c) for c in "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"]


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


def font_flags(font):
    """The font descriptor's /Flags: fixed pitch, serif, italic; always nonsymbolic."""
    flags = 32
    if font["post"].isFixedPitch:
        flags |= 1
    panose = font["OS/2"].panose
    if panose.bFamilyType == 2 and panose.bSerifStyle not in (0, 1, 11, 12, 13):  # not sans serif
        flags |= 2
    if font["post"].italicAngle != 0:
        flags |= 64
    return flags


def sans_tables(font_path):
    font = TTFont(font_path)
    units = font["head"].unitsPerEm
    order = font.getGlyphOrder()
    glyph_id = {name: index for index, name in enumerate(order)}
    cmap = font.getBestCmap()
    widths = [thousandths(font["hmtx"][name][0], units) for name in order]
    glyf = font["glyf"]
    tops, bottoms = [], []
    for name in order:
        glyph = glyf[name]
        has_outline = glyph.numberOfContours != 0
        tops.append(thousandths(glyph.yMax, units) if has_outline else 0)
        bottoms.append(thousandths(glyph.yMin, units) if has_outline else 0)
    glyphs = sorted((code, glyph_id[name]) for code, name in cmap.items())
    glyph_codes = {}
    for code, glyph in glyphs:  # the lowest character of a shared glyph names it
        glyph_codes.setdefault(glyph, code)
    head = font["head"]
    bounds = font["glyf"]["H"]
    line = [glyph_id[cmap[code]] for code in LINE_CHARACTERS if code in cmap]
    metrics = {
        "ascent": thousandths(font["hhea"].ascent, units),
        "descent": thousandths(font["hhea"].descent, units),
        "lineAscent": max(tops[g] for g in line),
        "lineDescent": min(bottoms[g] for g in line),
        "capHeight": thousandths(bounds.yMax, units),
        "bbox": [thousandths(v, units) for v in (head.xMin, head.yMin, head.xMax, head.yMax)],
        "italicAngle": int(round(font["post"].italicAngle)),
        "flags": font_flags(font),
    }
    width_array = "[0 [" + " ".join(str(w) for w in widths) + "]]"
    return glyphs, widths, (tops, bottoms), glyph_codes, metrics, width_array


def afm_characters(path):
    """The AFM file's glyphs: (name, code in the font's own encoding or -1,
    character or None, width, bottom, top)."""
    glyphs = []
    with open(path, encoding="latin-1") as afm:
        for line in afm:
            if not line.startswith("C "):
                continue
            fields = dict(part.strip().split(" ", 1) for part in line.split(";") if part.strip())
            char = agl.toUnicode(fields["N"])
            bounds = [int(round(float(v))) for v in fields["B"].split()]
            glyphs.append((fields["N"], int(fields["C"]), ord(char) if len(char) == 1 else None,
                           int(round(float(fields["WX"]))), bounds[1], bounds[3]))
    return glyphs


def afm_metrics(path):
    """character -> (width, top, bottom)."""
    metrics = {}
    for _, _, char, width, bottom, top in afm_characters(path):
        if char is not None:
            metrics.setdefault(char, (width, top, bottom))
    return metrics


def standard_tables(afm_folder):
    kept = kept_characters()
    tables = []
    for name, urw in STANDARD_FONTS:
        metrics = afm_metrics("%s/%s.afm" % (afm_folder, urw))
        metrics.setdefault(0xA0, metrics[0x20])  # no-break space: the space glyph
        metrics.setdefault(0xAD, metrics[ord("-")])  # soft hyphen: the hyphen
        rows = [(code,) + metrics[code] for code in kept if code in metrics]
        line = [metrics[code] for code in LINE_CHARACTERS]
        ascent = max(top for _, top, _ in line)
        descent = min(bottom for _, _, bottom in line)
        tables.append((name, ascent, descent, rows))
    return tables


def standard_encoding(afm_folder):
    """byte -> character of StandardEncoding, the built-in encoding of the
    Latin standard fonts, as their AFM files give it."""
    codes = [0] * 256
    for _, code, char, _, _, _ in afm_characters("%s/NimbusSans-Regular.afm" % afm_folder):
        if 0 <= code < 256 and char is not None:
            codes[code] = char
    return codes


def codec_encoding(codec, skip=()):
    """byte -> character of a single-byte encoding, from 0x20 on."""
    codes = [0] * 256
    for byte in range(0x20, 256):
        if byte in skip:
            continue
        try:
            char = bytes([byte]).decode(codec)
        except UnicodeDecodeError:
            continue
        if len(char) == 1 and printable(ord(char)):
            codes[byte] = ord(char)
    return codes


def glyph_names(afm_folder):
    """Glyph name -> character, for the characters kept: the Adobe Glyph
    List's names and the standard fonts' own."""
    kept = set(kept_characters())
    names = {}
    for name, codes in agl.LEGACY_AGL2UV.items():
        if len(codes) == 1 and codes[0] in kept:
            names[name] = codes[0]
    for _, urw in STANDARD_FONTS:
        for name, _, char, _, _, _ in afm_characters("%s/%s.afm" % (afm_folder, urw)):
            if char is not None and char in kept:
                names.setdefault(name, char)
    return sorted(names.items())


def code_width_array(name, rows):
    body = ",\n".join("    {0x%04X, %d}" % row for row in rows)
    return "const CodeValue %s[] = {\n%s,\n};\n" % (name, body)


def char_metrics_array(name, rows):
    body = ",\n".join("    {0x%04X, %d, %d, %d}" % row for row in rows)
    return "const CharMetrics %s[] = {\n%s,\n};\n" % (name, body)


def glyph_name_array(rows):
    body = ",\n".join('    {"%s", 0x%04X}' % row for row in rows)
    return "const GlyphName kGlyphNames[] = {\n%s,\n};\n" % body


def sans_face(prefix, pdf_name, resource, font_path):
    """The tables of one cut-down DejaVu Sans and its SansFace, named prefix."""
    with open(font_path, "rb") as f:
        program = f.read()
    glyphs, widths, heights, glyph_codes, metrics, width_array = sans_tables(font_path)
    return [
        c_array(prefix + "Program", list(program), 24, "unsigned char"),
        code_width_array(prefix + "Glyphs", glyphs),
        c_array(prefix + "Widths", widths),
        c_array(prefix + "Tops", heights[0], kind="std::int16_t"),
        c_array(prefix + "Bottoms", heights[1], kind="std::int16_t"),
        c_string(prefix + "WidthArray", width_array),
        c_string(prefix + "ToUnicode", to_unicode_cmap(glyph_codes)),
        ("{\n    \"%(name)s\", \"%(resource)s\", %(p)sProgram, sizeof %(p)sProgram,\n"
         "    %(p)sGlyphs, sizeof %(p)sGlyphs / sizeof %(p)sGlyphs[0],\n"
         "    %(p)sWidths, %(p)sTops, %(p)sBottoms, sizeof %(p)sWidths / sizeof %(p)sWidths[0],\n"
         "    %(p)sWidthArray, %(p)sToUnicode,\n    {%(metrics)s}}") % {
            "p": prefix, "name": pdf_name, "resource": resource,
            "metrics": "%d, %d, %d, %d, %d, {%s}, %d, %d" % (
                metrics["ascent"], metrics["descent"], metrics["lineAscent"], metrics["lineDescent"],
                metrics["capHeight"], ", ".join(str(v) for v in metrics["bbox"]),
                metrics["italicAngle"], metrics["flags"])},
    ]


def write_source(font_path, bold_path, afm_folder, out_path, liberation_paths):
    parts = [
        "// Generated by tools/font_tables.py at build time; do not edit.\n",
        '#include "fill/appearance/font_data.h"\n\nnamespace pdfform::fontdata {\n\nnamespace {\n',
    ]
    regular = sans_face("kSans", "PDFFRM+DejaVuSans", "PdfformSans", font_path)
    bold = sans_face("kSansBold", "PDFFRM+DejaVuSans-Bold", "PdfformSansBold", bold_path)
    liberation = [sans_face("kLiberation%d" % index, "PDFFRM+" + name, "Pdfform" + name.replace("-Regular", ""), path)
                  for index, (name, path) in enumerate(zip(LIBERATION_FACES, liberation_paths))]
    for face in [regular, bold] + liberation:
        parts += face[:-1]
    parts.append("}  // namespace\n")
    parts.append("const SansFace kSansFace = %s;\n" % regular[-1])
    parts.append("const SansFace kSansBoldFace = %s;\n" % bold[-1])
    parts.append("const SansFace kLiberationFaces[%d] = {\n%s,\n};\n" % (
        len(liberation), ",\n".join(face[-1] for face in liberation)))
    entries = []
    for index, (name, ascent, descent, rows) in enumerate(standard_tables(afm_folder)):
        table = "kStandard%d" % index
        parts.append(char_metrics_array(table, rows))
        entries.append('    {"%s", %d, %d, %s, sizeof %s / sizeof %s[0]},' % (
            name, ascent, descent, table, table, table))
    parts.append("const StandardFont kStandardFonts[] = {\n%s\n};\n" % "\n".join(entries))
    parts.append("const std::size_t kStandardFontCount = sizeof kStandardFonts / sizeof kStandardFonts[0];\n")
    # PDF's MacRomanEncoding has the currency sign where Python's codec has
    # the euro sign, so that byte is left out.
    encodings = (("kStandardEncoding", standard_encoding(afm_folder)),
                 ("kWinAnsiEncoding", codec_encoding("cp1252")),
                 ("kMacRomanEncoding", codec_encoding("mac_roman", (0xDB,))))
    for name, codes in encodings:
        parts.append(c_array(name, codes, kind="char32_t"))
    parts.append(glyph_name_array(glyph_names(afm_folder)))
    parts.append("const std::size_t kGlyphNameCount = sizeof kGlyphNames / sizeof kGlyphNames[0];\n")
    parts.append("\n}  // namespace pdfform::fontdata\n")
    with open(out_path, "w", encoding="ascii") as out:
        out.write("\n".join(parts))


def main(argv):
    if len(argv) == 2 and argv[0] == "unicodes":
        write_unicodes(argv[1])
        return 0
    if len(argv) == 5 + len(LIBERATION_FACES) and argv[0] == "source":
        write_source(argv[1], argv[2], argv[3], argv[4], argv[5:])
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
