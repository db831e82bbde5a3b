#!/usr/bin/env python3
"""Writes the small fillable PDF forms that pdfform ships and tests with.

Every object of these files is written here by hand; nothing is copied from
another PDF (the fitting form embeds a committed subset of DejaVu Sans, see
SUBSET_FONT). Only the Python standard library is used. The output is the same
bytes on every run, so the generated files can be committed and rebuilt.

Usage:
    tools/make_form.py --all                       # both forms, in place
    tools/make_form.py --form tiskopis -o OUT.PDF
    tools/make_form.py --form allfields -o OUT.pdf
    tools/make_form.py --form structures -o OUT.pdf
    tools/make_form.py --form fitting -o OUT.pdf
    tools/make_form.py --fields 5000 -o OUT.pdf    # 5,000 text fields, for the benchmark
    tools/make_form.py --check                     # are the committed forms current?

Forms and their fields (name: type, values):

tiskopis  (examples/tiskopis.PDF) -- "Žádost o vydání potvrzení o pobytu",
          one A4 page with a heading, Czech labels and these fields:
    Jmeno          text, single line
    Prijmeni       text, single line
    DatumNarozeni  text, single line
    Pohlavi        radio group, export values "M" (muž) and "Z" (žena)
    Adresa         text, multi-line
    Mesto          text, single line
    Poznamka       text, multi-line, rich text allowed
    Souhlas        check box, export value "Ano"

allfields (tests/data/forms/allfields.pdf) -- one field of each kind:
    Jmeno          text, single line
    Poznamka       text, multi-line
    Souhlas        check box, export value "Ano"
    Pohlavi        radio group, export values "M" and "Z"
    Kraj           combo box, options "Praha", "Středočeský",
                   "Jihomoravský", "Moravskoslezský"
    Jazyky         list box, several may be chosen, options "čeština",
                   "slovenština", "angličtina", "němčina"

structures (tests/data/forms/structures.pdf) -- two pages, fields built the
          way other programs build them (see tests/data/forms/README.md):
    Cislo          text, one widget on each page (kids without names)
    RodneCislo     text, comb of 10 cells, font size 0
    Jmeno          text, single line
    Poznamka       text, multi-line, centred, blue
    Prijem         radio group, states "do 400 Euro", "über 400 Euro"
                   (PDFDocEncoding) and "Höhe unbekannt" (UTF-8)
    Souhlas        check box, one widget on each page, state "Ano"
    Kraj           combo box, one widget on each page, options with
                   export values PHA, JHM, STC
    Jazyk          list box, one choice, "němčina" chosen in advance
    Its /Helv names no /Encoding, and it does not set NeedAppearances.

fitting   (tests/data/forms/fitting.pdf) -- one page, fields as real forms
          have them (see tests/data/forms/README.md):
    Nazev          text, /Helv 12 in a box 11.5 points high, no border
    Castka         text, right-aligned, /Helv 10, 50 x 16 points
    Adresa         text, multi-line, /Helv 8, 24 points high
    Cislo          text, /HeCz: Helvetica with Czech letters through /Differences
    Tucne          text, /HeBo: Helvetica-Bold in WinAnsiEncoding
    Poznamka       text, /DA "0 g/Helv 10 Tf"
    Pismo          text, /DeSu: a subset of DejaVu Sans embedded as a TrueType font
    PismoCizi      text, /DeSu as well
    The form dictionary holds XFA data beside the fields.

tiskopis and allfields: the field font is /Helv (Type1 Helvetica, WinAnsiEncoding) with
the default appearance "/Helv 10 Tf 0 g"; buttons use /ZaDb (ZapfDingbats).
The form dictionary sets NeedAppearances to true. Every widget has a normal
appearance stream: text and choice fields an empty box, check boxes and radio
buttons one for their export value and one for "Off". No field has a value.
"""

import argparse
import hashlib
import os
import struct
import sys

# ---------------------------------------------------------------------------
# PDF objects and their serialization


class Name(str):
    """A PDF name such as /Helv (written without the slash here)."""


class RawName(bytes):
    """A PDF name given as its bytes; bytes outside plain ASCII letters are
    written as #xx escapes."""


class Ref:
    """An indirect reference to object number `num`."""

    def __init__(self, num):
        self.num = num


class Stream:
    """A stream object: a dictionary and its (uncompressed) bytes."""

    def __init__(self, dictionary, data):
        self.dictionary = dictionary
        self.data = data


def literal(data):
    """A PDF literal string holding the given bytes."""
    out = bytearray(b"(")
    for byte in data:
        if byte in b"()\\":
            out += b"\\" + bytes([byte])
        elif 0x20 <= byte < 0x7F:
            out.append(byte)
        else:
            out += b"\\%03o" % byte
    out += b")"
    return bytes(out)


def text_string(text):
    """A PDF text string: plain when ASCII, else UTF-16BE with a BOM."""
    if all(0x20 <= ord(ch) < 0x7F for ch in text):
        return literal(text.encode("ascii"))
    return b"<FEFF" + text.encode("utf-16-be").hex().upper().encode() + b">"


class Text(str):
    """A PDF text string (see text_string)."""


class Hex(bytes):
    """A PDF string written in hexadecimal."""


def number(value):
    if isinstance(value, int):
        return b"%d" % value
    text = ("%.3f" % value).rstrip("0").rstrip(".")
    return (text if text not in ("", "-0") else "0").encode()


def serialize(value):
    if isinstance(value, bool):
        return b"true" if value else b"false"
    if isinstance(value, (int, float)):
        return number(value)
    if isinstance(value, Name):
        assert all(0x21 <= ord(ch) < 0x7F and ch not in "/()<>[]{}%#" for ch in value)
        return b"/" + value.encode("ascii")
    if isinstance(value, RawName):
        return b"/" + b"".join(bytes([byte]) if 0x21 <= byte < 0x7F and byte not in b"/()<>[]{}%#"
                               else b"#%02X" % byte for byte in value)
    if isinstance(value, Text):
        return text_string(value)
    if isinstance(value, Hex):
        return b"<" + value.hex().upper().encode() + b">"
    if isinstance(value, bytes):
        return literal(value)
    if isinstance(value, Ref):
        return b"%d 0 R" % value.num
    if isinstance(value, list):
        return b"[" + b" ".join(serialize(item) for item in value) + b"]"
    if isinstance(value, dict):
        parts = [serialize(key if isinstance(key, RawName) else Name(key)) + b" " + serialize(item)
             for key, item in value.items()]
        return b"<< " + b" ".join(parts) + b" >>"
    if value is None:
        return b"null"
    raise TypeError("cannot write %r into a PDF" % (value,))


class PdfWriter:
    """Collects numbered objects and writes them as one PDF file."""

    def __init__(self):
        self.objects = []

    def reserve(self):
        self.objects.append(None)
        return Ref(len(self.objects))

    def set(self, ref, value):
        self.objects[ref.num - 1] = value
        return ref

    def add(self, value):
        return self.set(self.reserve(), value)

    def body(self, value):
        if isinstance(value, Stream):
            dictionary = dict(value.dictionary)
            dictionary["Length"] = len(value.data)
            return serialize(dictionary) + b"\nstream\n" + value.data + b"\nendstream"
        return serialize(value)

    def write(self, root, info):
        out = bytearray(b"%PDF-1.7\n%\xe2\xe3\xcf\xd3\n")
        offsets = []
        for num, value in enumerate(self.objects, start=1):
            assert value is not None, "object %d was reserved but never set" % num
            offsets.append(len(out))
            out += b"%d 0 obj\n" % num + self.body(value) + b"\nendobj\n"
        xref = len(out)
        out += b"xref\n0 %d\n" % (len(self.objects) + 1)
        out += b"0000000000 65535 f \n"
        for offset in offsets:
            out += b"%010d 00000 n \n" % offset
        file_id = Hex(hashlib.md5(bytes(out)).digest())
        trailer = {"Size": len(self.objects) + 1, "Root": root, "Info": info,
                   "ID": [file_id, file_id]}
        out += b"trailer\n" + serialize(trailer) + b"\n"
        out += b"startxref\n%d\n%%%%EOF\n" % xref
        return bytes(out)


# ---------------------------------------------------------------------------
# Fonts

# Czech letters outside WinAnsiEncoding are placed at their code page 1250
# positions through /Differences, so page text is simply encoded as cp1250.
CZECH_GLYPHS = {
    "á": "aacute", "Á": "Aacute", "č": "ccaron", "Č": "Ccaron",
    "ď": "dcaron", "Ď": "Dcaron", "é": "eacute", "É": "Eacute",
    "ě": "ecaron", "Ě": "Ecaron", "í": "iacute", "Í": "Iacute",
    "ň": "ncaron", "Ň": "Ncaron", "ó": "oacute", "Ó": "Oacute",
    "ř": "rcaron", "Ř": "Rcaron", "š": "scaron", "Š": "Scaron",
    "ť": "tcaron", "Ť": "Tcaron", "ú": "uacute", "Ú": "Uacute",
    "ů": "uring", "Ů": "Uring", "ý": "yacute", "Ý": "Yacute",
    "ž": "zcaron", "Ž": "Zcaron",
}


def czech_encoding():
    differences = []
    for char, glyph in sorted(CZECH_GLYPHS.items(), key=lambda item: item[0].encode("cp1250")):
        differences += [char.encode("cp1250")[0], Name(glyph)]
    return {"Type": Name("Encoding"), "BaseEncoding": Name("WinAnsiEncoding"),
            "Differences": differences}


def page_text_bytes(text):
    for char in text:
        if ord(char) >= 0x7F and char not in CZECH_GLYPHS:
            raise ValueError("no glyph for %r in the page font" % char)
    return text.encode("cp1250")


def standard_font(base, encoding, name=None):
    font = {"Type": Name("Font"), "Subtype": Name("Type1"), "BaseFont": Name(base)}
    if name:
        font["Name"] = Name(name)
    if encoding is not None:
        font["Encoding"] = encoding
    return font


# A TrueType font embedded in a form, as real forms embed subsets of their
# fonts: tests/data/forms/dejavu-sans-subset.ttf, DejaVu Sans cut down to
# the letters below (made once with
#   hb-subset --font-file=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf --no-hinting \
#     --drop-tables=GSUB,GPOS,GDEF,kern,FFTM,MATH \
#     --text="0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz,.-:/áéíóúýčšžÁÉÍÓÚÝČŠŽ"
# and committed), so that it lacks ř, ů, ě, ď, ť, ň and their capitals.
SUBSET_FONT = "tests/data/forms/dejavu-sans-subset.ttf"
SUBSET_DIFFERENCES = {0xC8: ("Ccaron", "Č"), 0xE8: ("ccaron", "č")}  # at their code page 1250 places


def truetype_tables(data):
    count = struct.unpack(">H", data[4:6])[0]
    tables = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        tables[tag.decode("ascii")] = data[offset:offset + length]
    return tables


def truetype_unicode_map(cmap):
    """The (3,1) character map of format 4: character -> glyph id."""
    for i in range(struct.unpack(">H", cmap[2:4])[0]):
        platform, encoding, offset = struct.unpack(">HHI", cmap[4 + 8 * i:12 + 8 * i])
        if (platform, encoding) == (3, 1) and struct.unpack(">H", cmap[offset:offset + 2])[0] == 4:
            table = cmap[offset:]
            segments = struct.unpack(">H", table[6:8])[0] // 2
            words = lambda at: struct.unpack(">%dH" % segments, table[at:at + 2 * segments])
            ends, starts = words(14), words(16 + 2 * segments)
            deltas, ranges = words(16 + 4 * segments), words(16 + 6 * segments)
            glyphs = {}
            for seg in range(segments):
                for code in range(starts[seg], ends[seg] + 1):
                    if code == 0xFFFF:
                        continue
                    if ranges[seg] == 0:
                        glyph = (code + deltas[seg]) & 0xFFFF
                    else:
                        at = 16 + 6 * segments + 2 * seg + ranges[seg] + 2 * (code - starts[seg])
                        glyph = struct.unpack(">H", table[at:at + 2])[0]
                        glyph = (glyph + deltas[seg]) & 0xFFFF if glyph else 0
                    if glyph:
                        glyphs[chr(code)] = glyph
            return glyphs
    raise ValueError("the font has no (3,1) character map of format 4")


def subset_char(code):
    if code in SUBSET_DIFFERENCES:
        return SUBSET_DIFFERENCES[code][1]
    try:
        return bytes([code]).decode("cp1252")
    except UnicodeDecodeError:
        return None


def embedded_truetype(pdf, root):
    """The subset as a simple TrueType font in WinAnsiEncoding with č and Č
    through /Differences, /Widths from its advances."""
    with open(os.path.join(root, SUBSET_FONT), "rb") as f:
        program = f.read()
    tables = truetype_tables(program)
    units = struct.unpack(">H", tables["head"][18:20])[0]
    bbox = [round(v * 1000 / units) for v in struct.unpack(">hhhh", tables["head"][36:44])]
    ascent, descent = struct.unpack(">hh", tables["hhea"][4:8])
    metrics = struct.unpack(">H", tables["hhea"][34:36])[0]
    glyphs = truetype_unicode_map(tables["cmap"])
    widths = []
    for code in range(32, 256):
        glyph = glyphs.get(subset_char(code) or "")
        advance = struct.unpack(">H", tables["hmtx"][4 * min(glyph, metrics - 1):][:2])[0] if glyph else 0
        widths.append(round(advance * 1000 / units))
    differences = []
    for code, (name, _) in sorted(SUBSET_DIFFERENCES.items()):
        differences += [code, Name(name)]
    file2 = pdf.add(Stream({"Length1": len(program)}, program))
    descriptor = pdf.add({"Type": Name("FontDescriptor"), "FontName": Name("KDXZQA+DejaVuSans"), "Flags": 32,
                          "FontBBox": bbox, "ItalicAngle": 0, "Ascent": round(ascent * 1000 / units),
                          "Descent": round(descent * 1000 / units), "CapHeight": 729, "StemV": 80,
                          "FontFile2": file2})
    return pdf.add({"Type": Name("Font"), "Subtype": Name("TrueType"), "BaseFont": Name("KDXZQA+DejaVuSans"),
                    "FirstChar": 32, "LastChar": 255, "Widths": widths,
                    "Encoding": {"Type": Name("Encoding"), "BaseEncoding": Name("WinAnsiEncoding"),
                                 "Differences": differences},
                    "FontDescriptor": descriptor})


# ---------------------------------------------------------------------------
# Drawing helpers (content stream operators)

def fmt(*values):
    return b" ".join(number(v) for v in values)


def circle_path(cx, cy, r):
    k = 0.5523 * r
    return b"\n".join([
        fmt(cx + r, cy) + b" m",
        fmt(cx + r, cy + k, cx + k, cy + r, cx, cy + r) + b" c",
        fmt(cx - k, cy + r, cx - r, cy + k, cx - r, cy) + b" c",
        fmt(cx - r, cy - k, cx - k, cy - r, cx, cy - r) + b" c",
        fmt(cx + k, cy - r, cx + r, cy - k, cx + r, cy) + b" c",
    ])


class Page:
    """The page's content stream, built from text and lines."""

    def __init__(self):
        self.ops = []

    def text(self, x, y, font, size, text, gray=0):
        self.ops.append(b"BT " + fmt(gray) + b" g /" + font.encode() + b" " + fmt(size)
                        + b" Tf " + fmt(x, y) + b" Td " + literal(page_text_bytes(text))
                        + b" Tj ET")

    def line(self, x1, y1, x2, y2, width=0.5, gray=0):
        self.ops.append(fmt(width) + b" w " + fmt(gray) + b" G " + fmt(x1, y1) + b" m "
                        + fmt(x2, y2) + b" l S")

    def box(self, x, y, w, h, fill_rgb):
        self.ops.append(fmt(*fill_rgb) + b" rg " + fmt(x, y, w, h) + b" re f")

    def data(self):
        return b"\n".join(self.ops) + b"\n"


# ---------------------------------------------------------------------------
# Fields and widgets

FIELD_BG = [0.92, 0.95, 1.0]
FIELD_BORDER = [0.35, 0.35, 0.45]
TEXT_DA = b"/Helv 10 Tf 0 g"
BUTTON_DA = b"/ZaDb 0 Tf 0 g"

FF_MULTILINE = 1 << 12
FF_NO_TOGGLE_TO_OFF = 1 << 14
FF_RADIO = 1 << 15
FF_COMBO = 1 << 17
FF_MULTISELECT = 1 << 21
FF_RICHTEXT = 1 << 25


def box_ops(w, h):
    """Background and border of a field's box, as the widget's /MK gives them."""
    return b"\n".join([
        fmt(*FIELD_BG) + b" rg " + fmt(0, 0, w, h) + b" re f",
        fmt(*FIELD_BORDER) + b" RG 1 w " + fmt(0.5, 0.5, w - 1, h - 1) + b" re S",
    ])


class FormBuilder:
    """Adds fields with their widgets to one page of a PDF being written."""

    def __init__(self, pdf, helv, zadb):
        self.pdf = pdf
        self.helv = helv
        self.zadb = zadb
        self.fields = []
        self.annots = []
        self.page_ref = pdf.reserve()

    def appearance(self, w, h, data, font=None):
        resources = {}
        if font is not None:
            resources["Font"] = {"Helv": self.helv} if font == "Helv" else {"ZaDb": self.zadb}
        return self.pdf.add(Stream({"Type": Name("XObject"), "Subtype": Name("Form"),
                                    "BBox": [0, 0, w, h], "Resources": resources}, data))

    def widget(self, rect, extra):
        x1, y1, x2, y2 = rect
        entries = {"Type": Name("Annot"), "Subtype": Name("Widget"), "Rect": [x1, y1, x2, y2],
                   "F": 4, "P": self.page_ref, "BS": {"W": 1, "S": Name("S")}}
        entries.update(extra)
        return entries

    def add_top(self, entries):
        ref = self.pdf.add(entries)
        self.fields.append(ref)
        return ref

    def text_field(self, name, label, rect, flags=0, rich=False):
        w, h = rect[2] - rect[0], rect[3] - rect[1]
        ap = self.appearance(w, h, box_ops(w, h) + b"\n/Tx BMC\nEMC\n", "Helv")
        entries = {"FT": Name("Tx"), "T": Text(name), "TU": Text(label), "DA": TEXT_DA}
        if flags:
            entries["Ff"] = flags
        if rich:
            entries["DS"] = Text("font: Helvetica,sans-serif 10.0pt; text-align:left; color:#000000")
        entries.update(self.widget(rect, {"MK": {"BG": FIELD_BG, "BC": FIELD_BORDER},
                                          "AP": {"N": ap}}))
        self.annots.append(self.add_top(entries))

    def choice_field(self, name, label, rect, options, flags):
        w, h = rect[2] - rect[0], rect[3] - rect[1]
        ap = self.appearance(w, h, box_ops(w, h) + b"\n/Tx BMC\nEMC\n", "Helv")
        entries = {"FT": Name("Ch"), "T": Text(name), "TU": Text(label), "Ff": flags,
                   "Opt": [Text(option) for option in options], "DA": TEXT_DA}
        entries.update(self.widget(rect, {"MK": {"BG": FIELD_BG, "BC": FIELD_BORDER},
                                          "AP": {"N": ap}}))
        self.annots.append(self.add_top(entries))

    def check_box(self, name, label, rect, export):
        s = rect[2] - rect[0]
        mark = b"\n".join([
            b"0 g 0 G",
            fmt(s * 0.2, s * 0.52) + b" m " + fmt(s * 0.42, s * 0.22) + b" l "
            + fmt(s * 0.82, s * 0.8) + b" l " + fmt(s * 0.72, s * 0.86) + b" l "
            + fmt(s * 0.42, s * 0.42) + b" l " + fmt(s * 0.3, s * 0.6) + b" l h f",
        ])
        on = self.appearance(s, s, box_ops(s, s) + b"\n" + mark + b"\n")
        off = self.appearance(s, s, box_ops(s, s) + b"\n")
        entries = {"FT": Name("Btn"), "T": Text(name), "TU": Text(label), "DA": BUTTON_DA,
                   "V": Name("Off")}
        entries.update(self.widget(rect, {
            "MK": {"BG": FIELD_BG, "BC": FIELD_BORDER, "CA": b"4"},
            "AP": {"N": {export: on, "Off": off}}, "AS": Name("Off")}))
        self.annots.append(self.add_top(entries))

    def radio_group(self, name, label, buttons):
        """buttons: list of (rect, export value)."""
        parent = self.pdf.reserve()
        kids = []
        for rect, export in buttons:
            s = rect[2] - rect[0]
            ring = b"\n".join([fmt(*FIELD_BG) + b" rg " + fmt(*FIELD_BORDER) + b" RG 1 w",
                               circle_path(s / 2, s / 2, s / 2 - 0.5), b"B"])
            dot = b"0 g\n" + circle_path(s / 2, s / 2, s / 4) + b"\nf"
            on = self.appearance(s, s, ring + b"\n" + dot + b"\n")
            off = self.appearance(s, s, ring + b"\n")
            kid = self.pdf.add(self.widget(rect, {
                "Parent": parent, "MK": {"BG": FIELD_BG, "BC": FIELD_BORDER, "CA": b"l"},
                "AP": {"N": {export: on, "Off": off}}, "AS": Name("Off")}))
            kids.append(kid)
            self.annots.append(kid)
        self.pdf.set(parent, {"FT": Name("Btn"), "T": Text(name), "TU": Text(label),
                              "Ff": FF_RADIO | FF_NO_TOGGLE_TO_OFF, "DA": BUTTON_DA,
                              "V": Name("Off"), "Kids": kids})
        self.fields.append(parent)


def write_form(title, draw_page, add_fields):
    """Builds the whole file: catalog, page, fonts, fields. Returns its bytes."""
    pdf = PdfWriter()
    catalog = pdf.reserve()
    pages = pdf.reserve()
    acroform = pdf.reserve()
    helv = pdf.add(standard_font("Helvetica", Name("WinAnsiEncoding"), "Helv"))
    zadb = pdf.add(standard_font("ZapfDingbats", None, "ZaDb"))
    encoding = pdf.add(czech_encoding())
    page_fonts = {"F1": pdf.add(standard_font("Helvetica", encoding)),
                  "F2": pdf.add(standard_font("Helvetica-Bold", encoding))}
    form = FormBuilder(pdf, helv, zadb)
    page = Page()
    draw_page(page)
    add_fields(form)
    contents = pdf.add(Stream({}, page.data()))
    pdf.set(form.page_ref, {
        "Type": Name("Page"), "Parent": pages, "MediaBox": [0, 0, 595, 842],
        "Resources": {"Font": page_fonts, "ProcSet": [Name("PDF"), Name("Text")]},
        "Contents": contents, "Annots": form.annots})
    pdf.set(pages, {"Type": Name("Pages"), "Kids": [form.page_ref], "Count": 1})
    pdf.set(acroform, {"Fields": form.fields, "NeedAppearances": True, "DA": TEXT_DA,
                       "DR": {"Font": {"Helv": helv, "ZaDb": zadb}}})
    pdf.set(catalog, {"Type": Name("Catalog"), "Pages": pages, "AcroForm": acroform,
                      "Lang": b"cs-CZ"})
    info = pdf.add({"Title": Text(title), "Producer": Text("pdfform tools/make_form.py")})
    return pdf.write(catalog, info)


# ---------------------------------------------------------------------------
# The example form: a Czech application form

LEFT, RIGHT = 50, 545


def draw_tiskopis(page):
    page.text(LEFT, 800, "F2", 10, "Městský úřad Tiskopisov")
    page.text(LEFT, 787, "F1", 9, "Odbor správních agend")
    page.text(450, 800, "F1", 9, "Tiskopis č. 12")
    page.line(LEFT, 775, RIGHT, 775, 0.75)
    page.text(LEFT, 742, "F2", 16, "Žádost o vydání potvrzení o pobytu")
    page.text(LEFT, 724, "F1", 9, "Vyplňte na počítači nebo čitelně hůlkovým písmem. "
              "Údaje označené * jsou povinné.", 0.3)

    page.box(LEFT, 684, RIGHT - LEFT, 18, [0.85, 0.88, 0.93])
    page.text(LEFT + 6, 689, "F2", 11, "1. Údaje o žadateli")
    page.text(LEFT, 657, "F1", 9, "Jméno *")
    page.text(315, 657, "F1", 9, "Příjmení *")
    page.text(LEFT, 627, "F1", 9, "Datum narození *")
    page.text(315, 627, "F1", 9, "Pohlaví")
    page.text(402, 627, "F1", 9, "muž")
    page.text(457, 627, "F1", 9, "žena")
    page.text(LEFT, 597, "F1", 9, "Adresa trvalého")
    page.text(LEFT, 586, "F1", 9, "pobytu *")
    page.text(LEFT, 517, "F1", 9, "Město (obec) *")

    page.box(LEFT, 474, RIGHT - LEFT, 18, [0.85, 0.88, 0.93])
    page.text(LEFT + 6, 479, "F2", 11, "2. Poznámka")
    page.text(LEFT, 458, "F1", 9, "Uveďte důvod žádosti a další sdělení pro úřad.", 0.3)

    page.box(LEFT, 325, RIGHT - LEFT, 18, [0.85, 0.88, 0.93])
    page.text(LEFT + 6, 330, "F2", 11, "3. Souhlas se zpracováním osobních údajů")
    page.text(70, 300, "F1", 9, "Souhlasím se zpracováním svých osobních údajů "
              "za účelem vyřízení této žádosti.")

    page.text(LEFT, 230, "F1", 10, "V")
    page.line(62, 228, 230, 228, 0.5, 0.4)
    page.text(240, 230, "F1", 10, "dne")
    page.line(262, 228, 345, 228, 0.5, 0.4)
    page.line(390, 228, RIGHT, 228, 0.5, 0.4)
    page.text(430, 216, "F1", 8, "podpis žadatele", 0.3)

    page.line(LEFT, 90, RIGHT, 90, 0.5, 0.5)
    page.text(LEFT, 76, "F1", 8, "Vyplněný a podepsaný tiskopis odevzdejte na podatelně "
              "úřadu nebo jej zašlete poštou.", 0.3)


def fields_tiskopis(form):
    form.text_field("Jmeno", "Jméno", [165, 650, 300, 668])
    form.text_field("Prijmeni", "Příjmení", [385, 650, RIGHT, 668])
    form.text_field("DatumNarozeni", "Datum narození", [165, 620, 260, 638])
    form.radio_group("Pohlavi", "Pohlaví", [([385, 624, 397, 636], "M"),
                                            ([440, 624, 452, 636], "Z")])
    form.text_field("Adresa", "Adresa trvalého pobytu", [165, 540, RIGHT, 608], FF_MULTILINE)
    form.text_field("Mesto", "Město (obec)", [165, 510, RIGHT, 528])
    form.text_field("Poznamka", "Poznámka", [LEFT, 360, RIGHT, 450],
                    FF_MULTILINE | FF_RICHTEXT, rich=True)
    form.check_box("Souhlas", "Souhlas se zpracováním osobních údajů", [LEFT, 296, 62, 308],
                   "Ano")


# ---------------------------------------------------------------------------
# The test fixture: one field of each kind

def draw_allfields(page):
    page.text(LEFT, 790, "F2", 14, "pdfform: všechny druhy polí")
    labels = [(740, "Jmeno (text)"), (700, "Poznamka (víceřádkový text)"),
              (620, "Souhlas (zaškrtávací pole, Ano)"), (580, "Pohlavi (přepínač, M / Z)"),
              (540, "Kraj (rozbalovací seznam)"), (500, "Jazyky (seznam, více voleb)")]
    for y, label in labels:
        page.text(LEFT, y, "F1", 9, label)
    page.text(262, 583, "F1", 9, "M")
    page.text(302, 583, "F1", 9, "Z")


def fields_allfields(form):
    form.text_field("Jmeno", "Jméno", [245, 734, RIGHT, 752])
    form.text_field("Poznamka", "Poznámka", [245, 640, RIGHT, 712], FF_MULTILINE)
    form.check_box("Souhlas", "Souhlas", [245, 616, 257, 628], "Ano")
    form.radio_group("Pohlavi", "Pohlaví", [([245, 580, 257, 592], "M"),
                                            ([285, 580, 297, 592], "Z")])
    form.choice_field("Kraj", "Kraj", [245, 534, 400, 552],
                      ["Praha", "Středočeský", "Jihomoravský", "Moravskoslezský"], FF_COMBO)
    form.choice_field("Jazyky", "Jazyky", [245, 440, 400, 512],
                      ["čeština", "slovenština", "angličtina", "němčina"], FF_MULTISELECT)


# ---------------------------------------------------------------------------
# The structures fixture: fields as real forms build them

FF_COMB = 1 << 24
STATE_LOW = RawName(b"do 400 Euro")
STATE_HIGH = RawName("über 400 Euro".encode("latin-1"))  # PDFDocEncoding: #FC
STATE_UTF8 = RawName("Höhe unbekannt".encode("utf-8"))   # UTF-8: #C3#B6


def empty_box(pdf, helv, w, h):
    return pdf.add(Stream({"Type": Name("XObject"), "Subtype": Name("Form"), "BBox": [0, 0, w, h],
                           "Resources": {"Font": {"Helv": helv}}},
                          box_ops(w, h) + b"\n/Tx BMC\nEMC\n"))


def state_appearances(pdf, s, on_states, mark):
    ring = box_ops(s, s) + b"\n"
    on = pdf.add(Stream({"Type": Name("XObject"), "Subtype": Name("Form"), "BBox": [0, 0, s, s],
                         "Resources": {}}, ring + mark))
    off = pdf.add(Stream({"Type": Name("XObject"), "Subtype": Name("Form"), "BBox": [0, 0, s, s],
                          "Resources": {}}, ring))
    entries = {state: on for state in on_states}
    entries["Off"] = off
    return entries


def write_structures():
    """Two pages; fields with widgets on both, a comb field, button states
    with letters beyond ASCII, a list box with a default, and /Helv without
    an /Encoding, as forms made by other programs have them."""
    pdf = PdfWriter()
    catalog, pages, acroform = pdf.reserve(), pdf.reserve(), pdf.reserve()
    helv = pdf.add(standard_font("Helvetica", None, "Helv"))  # no /Encoding
    encoding = pdf.add(czech_encoding())
    label_font = pdf.add(standard_font("Helvetica", encoding))
    page_refs = [pdf.reserve(), pdf.reserve()]
    annots = [[], []]
    fields = []
    mark = b"0 g 2 2 8 8 re f\n"

    def widget(page, rect, extra):
        entries = {"Type": Name("Annot"), "Subtype": Name("Widget"), "Rect": rect, "F": 4,
                   "P": page_refs[page], "BS": {"W": 1, "S": Name("S")},
                   "MK": {"BG": FIELD_BG, "BC": FIELD_BORDER}}
        entries.update(extra)
        return entries

    def text_widget(page, rect, extra=None):
        w, h = rect[2] - rect[0], rect[3] - rect[1]
        entries = widget(page, rect, {"AP": {"N": empty_box(pdf, helv, w, h)}})
        entries.update(extra or {})
        return entries

    def field_with_kids(entries, kid_entries):
        parent = pdf.reserve()
        kids = []
        for page, kid in kid_entries:
            kid["Parent"] = parent
            ref = pdf.add(kid)
            kids.append(ref)
            annots[page].append(ref)
        entries["Kids"] = kids
        pdf.set(parent, entries)
        fields.append(parent)

    def single(page, entries):
        ref = pdf.add(entries)
        fields.append(ref)
        annots[page].append(ref)

    # A number printed in the header of every page: one field, a widget on each.
    field_with_kids({"FT": Name("Tx"), "T": Text("Cislo"), "DA": b"/Helv 9 Tf 0 g"},
                    [(0, text_widget(0, [400, 800, 545, 818])), (1, text_widget(1, [400, 800, 545, 818]))])
    entries = {"FT": Name("Tx"), "T": Text("RodneCislo"), "Ff": FF_COMB, "MaxLen": 10,
               "DA": b"/Helv 0 Tf 0 g"}
    entries.update(text_widget(0, [150, 740, 350, 760]))
    single(0, entries)
    entries = {"FT": Name("Tx"), "T": Text("Jmeno"), "DA": b"/Helv 10 Tf 0 g"}
    entries.update(text_widget(0, [150, 700, 545, 718]))
    single(0, entries)
    entries = {"FT": Name("Tx"), "T": Text("Poznamka"), "Ff": FF_MULTILINE, "Q": 1,
               "DA": b"/Helv 10 Tf 0 0 1 rg"}
    entries.update(text_widget(0, [150, 600, 545, 680]))
    single(0, entries)
    # Radio buttons whose states are named in PDFDocEncoding and in UTF-8.
    radio_kids = []
    for x, state in ((150, STATE_LOW), (250, STATE_HIGH), (350, STATE_UTF8)):
        radio_kids.append((0, widget(0, [x, 560, x + 12, 572], {
            "AP": {"N": state_appearances(pdf, 12, [state], mark)}, "AS": Name("Off")})))
    field_with_kids({"FT": Name("Btn"), "T": Text("Prijem"), "Ff": FF_RADIO | FF_NO_TOGGLE_TO_OFF,
                     "V": Name("Off"), "DA": b"/Helv 0 Tf 0 g"}, radio_kids)
    # A check box shown on both pages.
    field_with_kids({"FT": Name("Btn"), "T": Text("Souhlas"), "V": Name("Off"), "DA": b"/Helv 0 Tf 0 g"},
                    [(page, widget(page, [150, 520, 162, 532], {
                        "AP": {"N": state_appearances(pdf, 12, ["Ano"], mark)}, "AS": Name("Off")}))
                     for page in (0, 1)])
    # A combo box on both pages, and a list box chosen in advance.
    field_with_kids({"FT": Name("Ch"), "T": Text("Kraj"), "Ff": FF_COMBO, "DA": b"/Helv 10 Tf 0 g",
                     "Opt": [[Text("PHA"), Text("Praha")], [Text("JHM"), Text("Jihomoravský")],
                             [Text("STC"), Text("Středočeský")]]},
                    [(page, text_widget(page, [150, 480, 350, 498])) for page in (0, 1)])
    entries = {"FT": Name("Ch"), "T": Text("Jazyk"), "Ff": 0, "DA": b"/Helv 10 Tf 0 g",
               "Opt": [Text(o) for o in ("čeština", "slovenština", "angličtina", "němčina")],
               "V": Text("němčina"), "I": [3]}
    entries.update(text_widget(0, [150, 380, 350, 440]))
    single(0, entries)

    for index, page_ref in enumerate(page_refs):
        page = Page()
        page.text(LEFT, 805, "F1", 9, "Číslo pojištěnce")
        if index == 0:
            for y, label in ((745, "Rodné číslo"), (705, "Jméno"), (640, "Poznámka"), (562, "Příjem"),
                             (522, "Souhlas"), (485, "Kraj"), (425, "Jazyk")):
                page.text(LEFT, y, "F1", 9, label)
        else:
            page.text(LEFT, 522, "F1", 9, "Souhlas")
            page.text(LEFT, 485, "F1", 9, "Kraj")
        contents = pdf.add(Stream({}, page.data()))
        pdf.set(page_ref, {"Type": Name("Page"), "Parent": pages, "MediaBox": [0, 0, 595, 842],
                           "Resources": {"Font": {"F1": label_font}}, "Contents": contents,
                           "Annots": annots[index]})
    pdf.set(pages, {"Type": Name("Pages"), "Kids": page_refs, "Count": len(page_refs)})
    pdf.set(acroform, {"Fields": fields, "DA": b"/Helv 0 Tf 0 g", "DR": {"Font": {"Helv": helv}}})
    pdf.set(catalog, {"Type": Name("Catalog"), "Pages": pages, "AcroForm": acroform})
    info = pdf.add({"Title": Text("pdfform: form structures"),
                    "Producer": Text("pdfform tools/make_form.py")})
    return pdf.write(catalog, info)


# ---------------------------------------------------------------------------
# The fitting fixture: what real forms ask of the drawing of values

def write_fitting():
    """One page of fields that real forms have and that a careless filler
    draws wrongly: a fixed size in a box lower than the line, a right-aligned
    amount in a narrow box, three lines in a low box, Helvetica with Czech
    letters through /Differences, a bold font without the Czech letters, an
    embedded subset font, and XFA data beside the fields."""
    pdf = PdfWriter()
    catalog, pages, acroform = pdf.reserve(), pdf.reserve(), pdf.reserve()
    helv = pdf.add(standard_font("Helvetica", Name("WinAnsiEncoding"), "Helv"))
    encoding = pdf.add(czech_encoding())
    czech = pdf.add(standard_font("Helvetica", encoding, "HeCz"))
    bold = pdf.add(standard_font("Helvetica-Bold", Name("WinAnsiEncoding"), "HeBo"))
    subset = embedded_truetype(pdf, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    fonts = {"Helv": helv, "HeCz": czech, "HeBo": bold, "DeSu": subset}
    page_ref = pdf.reserve()
    fields = []

    def text(name, rect, da, border=True, flags=0, quadding=0, font="Helv"):
        w, h = rect[2] - rect[0], rect[3] - rect[1]
        drawing = (box_ops(w, h) if border else b"") + b"\n/Tx BMC\nEMC\n"
        ap = pdf.add(Stream({"Type": Name("XObject"), "Subtype": Name("Form"), "BBox": [0, 0, w, h],
                             "Resources": {"Font": {font: fonts[font]}}}, drawing))
        entries = {"FT": Name("Tx"), "T": Text(name), "DA": da, "Type": Name("Annot"),
                   "Subtype": Name("Widget"), "Rect": rect, "F": 4, "P": page_ref, "AP": {"N": ap}}
        if border:
            entries["MK"] = {"BG": FIELD_BG, "BC": FIELD_BORDER}
            entries["BS"] = {"W": 1, "S": Name("S")}
        else:
            entries["MK"] = {}
            entries["BS"] = {"W": 0}
        if flags:
            entries["Ff"] = flags
        if quadding:
            entries["Q"] = quadding
        fields.append(pdf.add(entries))

    # Helv 12 in a box 11.5 points high without a border, as tax forms have it.
    text("Nazev", [150, 760, 450, 771.5], b"/Helv 12 Tf 0 g", border=False)
    text("Castka", [150, 720, 200, 736], b"/Helv 10 Tf 0 g", quadding=2)
    text("Adresa", [150, 670, 350, 694], b"/Helv 8 Tf 0 g", flags=FF_MULTILINE)
    text("Cislo", [150, 630, 450, 648], b"/HeCz 10 Tf 0 g", font="HeCz")
    text("Tucne", [150, 590, 450, 608], b"/HeBo 10 Tf 0 g", font="HeBo")
    text("Poznamka", [150, 550, 450, 568], b"0 g/Helv 10 Tf")
    text("Pismo", [150, 510, 450, 528], b"/DeSu 10 Tf 0 g", font="DeSu")
    text("PismoCizi", [150, 470, 450, 488], b"/DeSu 10 Tf 0 g", font="DeSu")

    page = Page()
    for y, label in ((763, "Název"), (725, "Částka"), (680, "Adresa"), (635, "Číslo"),
                     (595, "Tučně"), (555, "Poznámka"), (515, "Písmo"), (475, "Cizí písmo")):
        page.text(LEFT, y, "F1", 9, label)
    contents = pdf.add(Stream({}, page.data()))
    pdf.set(page_ref, {"Type": Name("Page"), "Parent": pages, "MediaBox": [0, 0, 595, 842],
                       "Resources": {"Font": {"F1": czech}}, "Contents": contents, "Annots": fields})
    pdf.set(pages, {"Type": Name("Pages"), "Kids": [page_ref], "Count": 1})
    xfa = pdf.add(Stream({}, b'<xdp:xdp xmlns:xdp="http://ns.adobe.com/xdp/"><xfa:datasets '
                             b'xmlns:xfa="http://www.xfa.org/schema/xfa-data/1.0/"><xfa:data><form>'
                             b'<Nazev>stara hodnota</Nazev></form></xfa:data></xfa:datasets></xdp:xdp>'))
    pdf.set(acroform, {"Fields": fields, "DA": b"/Helv 0 Tf 0 g", "DR": {"Font": fonts},
                       "XFA": [b"datasets", xfa]})
    pdf.set(catalog, {"Type": Name("Catalog"), "Pages": pages, "AcroForm": acroform})
    info = pdf.add({"Title": Text("pdfform: fitting values"),
                    "Producer": Text("pdfform tools/make_form.py")})
    return pdf.write(catalog, info)


# ---------------------------------------------------------------------------
# The looks fixture: what a reader of the filled copy sees

def write_looks():
    """One page as forms made by other programs have it: a form asking
    viewers to draw its fields whose buttons have empty appearance
    dictionaries (or none), a hidden tiny field with a value, a multi-line
    field for amounts, a comb of size 0, a push button, and a structure tree
    whose elements point to the widgets."""
    pdf = PdfWriter()
    catalog, pages, acroform, struct_root = pdf.reserve(), pdf.reserve(), pdf.reserve(), pdf.reserve()
    helv = pdf.add(standard_font("Helvetica", Name("WinAnsiEncoding"), "Helv"))
    zadb = pdf.add(standard_font("ZapfDingbats", None, "ZaDb"))
    encoding = pdf.add(czech_encoding())
    label_font = pdf.add(standard_font("Helvetica", encoding))
    page_ref = pdf.reserve()
    fields, annots = [], []
    look = {"BG": [1, 1, 0.8], "BC": [0, 0, 0.6]}

    def widget(rect, extra):
        entries = {"Type": Name("Annot"), "Subtype": Name("Widget"), "Rect": rect, "F": 4,
                   "P": page_ref, "BS": {"W": 1, "S": Name("S")}, "MK": dict(look)}
        entries.update(extra)
        return entries

    def text(name, rect, da, flags=0, extra=None):
        entries = widget(rect, {"FT": Name("Tx"), "T": Text(name), "DA": da, "StructParent": len(annots)})
        if flags:
            entries["Ff"] = flags
        entries.update(extra or {})
        ref = pdf.add(entries)
        fields.append(ref)
        annots.append(ref)

    # A radio group whose widgets have empty appearance dictionaries; their
    # on states are named by the field's /Opt (by position) and by /AP /D.
    radio = pdf.reserve()
    kids = []
    for index, (x, ca) in enumerate(((150, b"l"), (180, b"8"), (210, b"u"))):
        kid = pdf.add(widget([x, 760, x + 14, 774], {
            "Parent": radio, "MK": dict(look, CA=ca), "AP": {}, "AS": Name("Off"),
            "StructParent": len(annots)}))
        kids.append(kid)
        annots.append(kid)
    pdf.set(radio, {"FT": Name("Btn"), "T": Text("Volba"), "Ff": FF_RADIO | FF_NO_TOGGLE_TO_OFF,
                    "DA": b"/ZaDb 0 Tf 0 0 1 rg", "V": Name("Off"), "Kids": kids,
                    "Opt": [Text("jedna"), Text("dva"), Text("tri")]})
    fields.append(radio)
    # A check box with no appearance at all and its state only in /AP /D,
    # and one with nothing that names its on state.
    pressed = pdf.add(Stream({"Type": Name("XObject"), "Subtype": Name("Form"), "BBox": [0, 0, 14, 14],
                              "Resources": {}}, b"0.75 g 0 0 14 14 re f\n"))
    for name, rect, extra in (("Souhlas", [150, 730, 164, 744],
                               {"MK": dict(look, CA=b"4"), "AP": {"D": {"Ano": pressed, "Off": pressed}}}),
                              ("Potvrzeni", [180, 730, 194, 744], {"MK": {"CA": b"H"}})):
        ref = pdf.add(widget(rect, dict({"FT": Name("Btn"), "T": Text(name), "DA": b"/ZaDb 10 Tf 0 g",
                                         "AS": Name("Off"), "StructParent": len(annots)}, **extra)))
        fields.append(ref)
        annots.append(ref)
    # A hidden field 2 x 6 points with a value of its own.
    text("Skryte", [500, 800, 502, 806], b"/Helv 10 Tf 0 g", extra={"F": 6, "V": Text("12345678")})
    text("Castky", [150, 640, 330, 700], b"/Helv 10 Tf 0 g", flags=FF_MULTILINE)
    text("RodneCislo", [150, 600, 290, 612], b"/Helv 0 Tf 0 g", flags=FF_COMB, extra={"MaxLen": 10})
    text("Cislo", [150, 570, 290, 582], b"/Helv 9 Tf 0 g", flags=FF_COMB, extra={"MaxLen": 10})
    # A push button that prints.
    face = pdf.add(Stream({"Type": Name("XObject"), "Subtype": Name("Form"), "BBox": [0, 0, 80, 20],
                           "Resources": {"Font": {"Helv": helv}}},
                          b"0.5 0.5 0.5 rg 0 0 80 20 re f\nBT /Helv 10 Tf 1 g 1 0 0 1 20 6 Tm (Tisk) Tj ET\n"))
    button = pdf.add(widget([150, 520, 230, 540], {"FT": Name("Btn"), "T": Text("Tisk"), "Ff": 1 << 16,
                                                   "AP": {"N": face}, "StructParent": len(annots)}))
    fields.append(button)
    annots.append(button)

    # The structure tree: a Form element for each widget, as tagged forms have it.
    elements = []
    for index, ref in enumerate(annots):
        elements.append(pdf.add({"Type": Name("StructElem"), "S": Name("Form"), "P": struct_root,
                                 "Pg": page_ref, "K": [{"Type": Name("OBJR"), "Obj": ref, "Pg": page_ref}]}))
    label = pdf.add({"Type": Name("StructElem"), "S": Name("P"), "P": struct_root, "Pg": page_ref, "K": 0})
    parent_tree = pdf.add({"Nums": [item for index, element in enumerate(elements)
                                    for item in (index, element)] + [len(elements), [label]]})
    pdf.set(struct_root, {"Type": Name("StructTreeRoot"), "K": elements + [label],
                          "ParentTree": parent_tree, "ParentTreeNextKey": len(elements) + 1})

    page = Page()
    for y, words in ((764, "Volba"), (734, "Souhlas"), (690, "Částky"), (602, "Rodné číslo"),
                     (572, "Číslo"), (526, "Tisk")):
        page.text(LEFT, y, "F1", 9, words)
    contents = pdf.add(Stream({}, b"/P <</MCID 0>> BDC\n" + page.data() + b"\nEMC\n"))
    pdf.set(page_ref, {"Type": Name("Page"), "Parent": pages, "MediaBox": [0, 0, 595, 842],
                       "Resources": {"Font": {"F1": label_font}}, "Contents": contents, "Annots": annots,
                       "StructParents": len(elements)})
    pdf.set(pages, {"Type": Name("Pages"), "Kids": [page_ref], "Count": 1})
    pdf.set(acroform, {"Fields": fields, "NeedAppearances": True, "DA": TEXT_DA,
                       "DR": {"Font": {"Helv": helv, "ZaDb": zadb}}})
    pdf.set(catalog, {"Type": Name("Catalog"), "Pages": pages, "AcroForm": acroform,
                      "StructTreeRoot": struct_root, "MarkInfo": {"Marked": True}})
    info = pdf.add({"Title": Text("pdfform: looks"), "Producer": Text("pdfform tools/make_form.py")})
    return pdf.write(catalog, info)


# ---------------------------------------------------------------------------
# Forms of many fields, for the filling benchmark

def write_many(count):
    """count single-line text fields "Pole1" to "PoleN", 50 to a page, each
    with an empty box as its appearance."""
    pdf = PdfWriter()
    catalog, pages, acroform = pdf.reserve(), pdf.reserve(), pdf.reserve()
    helv = pdf.add(standard_font("Helvetica", Name("WinAnsiEncoding"), "Helv"))
    box = empty_box(pdf, helv, 200, 14)  # one appearance, shared as forms made by templates share it
    fields, page_refs = [], []
    per_page = 50
    for first in range(0, count, per_page):
        page_ref = pdf.reserve()
        annots = []
        for index in range(first, min(first + per_page, count)):
            y = 800 - (index - first) * 15
            ref = pdf.add({"FT": Name("Tx"), "T": Text("Pole%d" % (index + 1)), "DA": TEXT_DA,
                           "Type": Name("Annot"), "Subtype": Name("Widget"), "Rect": [150, y - 14, 350, y],
                           "F": 4, "P": page_ref, "MK": {"BG": FIELD_BG, "BC": FIELD_BORDER},
                           "BS": {"W": 1, "S": Name("S")}, "AP": {"N": box}})
            annots.append(ref)
            fields.append(ref)
        contents = pdf.add(Stream({}, b""))
        pdf.set(page_ref, {"Type": Name("Page"), "Parent": pages, "MediaBox": [0, 0, 595, 842],
                           "Resources": {}, "Contents": contents, "Annots": annots})
        page_refs.append(page_ref)
    pdf.set(pages, {"Type": Name("Pages"), "Kids": page_refs, "Count": len(page_refs)})
    pdf.set(acroform, {"Fields": fields, "DA": TEXT_DA, "DR": {"Font": {"Helv": helv}}})
    pdf.set(catalog, {"Type": Name("Catalog"), "Pages": pages, "AcroForm": acroform})
    info = pdf.add({"Title": Text("pdfform: %d fields" % count), "Producer": Text("pdfform tools/make_form.py")})
    return pdf.write(catalog, info)


FORMS = {
    "tiskopis": ("Žádost o vydání potvrzení o pobytu", draw_tiskopis, fields_tiskopis,
                 "examples/tiskopis.PDF"),
    "allfields": ("pdfform: všechny druhy polí", draw_allfields, fields_allfields,
                  "tests/data/forms/allfields.pdf"),
    "structures": (None, None, None, "tests/data/forms/structures.pdf"),
    "fitting": (None, None, None, "tests/data/forms/fitting.pdf"),
    "looks": (None, None, None, "tests/data/forms/looks.pdf"),
}


def build(form_name):
    if form_name == "structures":
        return write_structures()
    if form_name == "fitting":
        return write_fitting()
    if form_name == "looks":
        return write_looks()
    title, draw, fields, _ = FORMS[form_name]
    return write_form(title, draw, fields)


def save(data, path):
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)
    print("wrote %s (%d bytes)" % (path, len(data)))


def check(root):
    stale = 0
    for name, (_, _, _, path) in sorted(FORMS.items()):
        try:
            with open(os.path.join(root, path), "rb") as f:
                current = f.read() == build(name)
        except OSError as error:
            print("make_form.py: cannot read %s: %s" % (path, error.strerror), file=sys.stderr)
            current = False
        if not current:
            print("make_form.py: %s is out of date; run tools/make_form.py --all" % path,
                  file=sys.stderr)
            stale += 1
    return 1 if stale else 0


def main(argv):
    parser = argparse.ArgumentParser(description="Write pdfform's fillable PDF forms.")
    parser.add_argument("--form", choices=sorted(FORMS), help="the form to write")
    parser.add_argument("-o", "--output", help="where to write it")
    parser.add_argument("--fields", type=int,
                        help="write a form of this many text fields (for the benchmark), with -o")
    parser.add_argument("--all", action="store_true",
                        help="write every form to its place in the source tree")
    parser.add_argument("--check", action="store_true",
                        help="check that the forms in the source tree are what this script writes")
    args = parser.parse_args(argv)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if args.check:
        return check(root)
    if args.all:
        for name, (_, _, _, path) in sorted(FORMS.items()):
            save(build(name), os.path.join(root, path))
        return 0
    if args.fields and args.output:
        save(write_many(args.fields), args.output)
        return 0
    if not args.form or not args.output:
        parser.error("give --all, or --form and -o, or --fields and -o")
    save(build(args.form), args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
