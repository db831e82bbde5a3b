#!/usr/bin/env python3
"""Writes the whole-document fixtures: NAME.txt (a data file) and NAME.xfdf
(the XFDF bytes pdfform must write for it).

The expected documents are written out here by hand, piece by piece; they
are never taken from the program's output. The data files hold CR, LF, NUL
and code page 852 bytes, which is why they are generated; the generated
files are committed, and this script only needs to run again when a
fixture changes.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def cp(text):
    """Text as the data file holds it in code page 852."""
    return text.encode("cp852")


def u8(text):
    return text.encode("utf-8")


def data_file(*lines, end=b"\r\n"):
    return b"".join(line + end for line in lines)


HEADER = (b'<?xml version="1.0" encoding="UTF-8" ?>\r\n'
          b'<xfdf xmlns="http://ns.adobe.com/xfdf/" xml:space="preserve">\r\n'
          b"\t<fields>\r\n")
RICH_START = (b'<value-richtext\r\n><body xmlns="http://www.w3.org/1999/xhtml" '
              b'xmlns:xfa="http://www.xfa.org/schema/xfa-data/1.0/" '
              b'xfa:APIVersion="Acrobat:6.0.2" xfa:spec="2.0.2" style="')
RICH_START_END = b'"\r\n><p\r\n>'
PLAIN_START = b"\t\t\t<value>"
PLAIN_END = b"</value>\r\n\t\t</field>\r\n"
RICH_END = b"</p\r\n></body\r\n></value-richtext>\r\n\t\t</field>\r\n"
CLOSE_TAG = b"</span\r\n>"
REPLACEMENT = u8("\ufffd")  # what control bytes of code page 852 become


def plain(name, value):
    return b'\t\t<field name="' + name + b'">\r\n' + PLAIN_START + value + PLAIN_END


def rich(name, style, value):
    return (b'\t\t<field name="' + name + b'">\r\n' + RICH_START + style + RICH_START_END +
            value + RICH_END)


def xfdf(pdf, *fields):
    return HEADER + b"".join(fields) + b'\t</fields>\r\n<f href="' + pdf + b'"/>\r\n</xfdf>'


FIXTURES = {}

# Code page 852: Czech letters in names, values, styles and the PDF path (all
# UTF-8 in the XFDF); escapes; "~"; rich text; styled runs; the graphics
# bytes.
FIXTURES["czech_cp852"] = (
    data_file(
        cp('"C:\\Temp\\f123 C:\\Formuláře\\daň"'),
        cp('"Jméno" "Jan Novák"'),
        cp('"Příjmení" "Dvořák & syn <s.r.o.>"'),
        cp('"Adresa" "Dlouhá 12~110 00 Praha 1"'),
        cp("\"Citace\" \"«Ano» ─ řekl 'on', 20\u00a0°C\""),
        cp('"Pozn" "$RichText$font-size:10pt;font-family:Arial$'
           'Příliš žluťoučký kůň~úpěl ďábelské ódy"'),
        cp('"Cena" "$RichText$font-size:9pt$Celkem: $Span$font-weight:bold$1 250 Kč$/Span$ bez DPH"'),
        cp("\"Styl\" \"$Span$font-family:'Čeština';color:#f00$Červená$/Span$ ~ obyčejná\""),
        cp('"Znaky" "┌─┐ ░▒▓ █ ■ ¤ § ÷ × ˇ ´ ¨"'),
    ),
    xfdf(
        u8("C:\\Formuláře\\daň.PDF"),
        plain(u8("Jméno"), u8("Jan Novák")),
        plain(u8("Příjmení"), u8("Dvořák &amp; syn &lt;s.r.o.&gt;")),
        plain(u8("Adresa"), u8("Dlouhá 12\r\n110 00 Praha 1")),
        plain(u8("Citace"), u8("«Ano» \u2014 řekl 'on', 20\u00a0°C")),
        rich(b"Pozn", b"font-size:10pt;font-family:Arial",
             u8("Příliš žluťoučký kůň\r\núpěl ďábelské ódy")),
        rich(b"Cena", b"font-size:9pt",
             u8('Celkem: <span style="font-weight:bold">1 250 Kč</span\r\n> bez DPH')),
        plain(b"Styl", u8("<span style=\"font-family:'Čeština';color:#f00\">"
                          "Červená</span\r\n> \r\n obyčejná")),
        plain(b"Znaky", u8("┌\u2014┐ ░▒▓ █ ■ ¤ § ÷ × ˇ ´ ¨")),
    ),
)

# UTF-8: nothing in a value is encoded, "~" included.
FIXTURES["czech_utf8"] = (
    data_file(
        b"[UTF-8]",
        b"C:\\Temp\\f124",
        u8("C:\\Formuláře\\přiznání"),
        u8('"Jméno" "Jan Novák"'),
        u8("\"Pozn\" \"a & b <c> ~ \"d\" 'e'\""),
        u8('"Text" "$RichText$font-size:10pt$Řádek 1~Řádek 2 '
           '$Span$font-weight:bold$tučně$/Span$!"'),
        u8('"Více" "první'),
        u8('druhý & třetí"'),
    ),
    xfdf(
        u8("C:\\Formuláře\\přiznání.PDF"),
        plain(u8("Jméno"), u8("Jan Novák")),
        plain(b"Pozn", b"a & b <c> ~ \"d\" 'e'"),
        rich(b"Text", b"font-size:10pt",
             u8('Řádek 1~Řádek 2 <span style="font-weight:bold">tučně</span\r\n>!')),
        plain(u8("Více"), u8("první\r\ndruhý & třetí")),
    ),
)

# Values over several records, with every kind of line end between them.
DIGITS = b"0123456789" * 500
FIXTURES["multi_record"] = (
    b'"out C:\\Forms\\multi"\r\n'
    + cp('"Adresa" "Dlouhá 12\r\n110 00 Praha 1  \r\n\r\nČesko"\n\r')
    + b"\r\n"
    + b'"Pozn" "$RichText$font-size:10pt$a $Span$color:red$b\n\rc & d\r\ne$/Span$ f"\r\n'
    + b'"Jedna" "x\ny"\r\n'
    + b'"Dva" "a\r\r\nb"\r\n'
    + b'"Dlouhy" "' + DIGITS + b'"\r\n'
    + cp('"Tri" "ř\rž"\r\n'),
    xfdf(
        b"C:\\Forms\\multi.PDF",
        plain(b"Adresa", u8("Dlouhá 12\r\n110 00 Praha 1\r\n\r\nČesko")),
        rich(b"Pozn", b"font-size:10pt",
             b'a <span style="color:red">b\r\nc &amp; d\r\ne</span\r\n> f'),
        plain(b"Jedna", b"x y"),
        plain(b"Dva", b"a\r\nb"),
        plain(b"Dlouhy", DIGITS),
        plain(b"Tri", u8("ř ž")),
    ),
)

# Records with missing quotes and stray markup, a zero byte in a value and
# in a name, and a quoted target line without a space: whatever it holds, a
# code page 852 file gives a well-formed document.
FIXTURES["malformed"] = (
    data_file(
        b"[CP852]",
        b'"C:\\f"',
        b'"Name"',
        b'Name Value"',
        b'"Name" Value"',
        b'""',
        b'"',
        b'"A&B<C>" "x"',
        b'"N" "a "b" c"',
        b'"Nul" "x\0y&"',
        b'"Na\0me" "v"',
        b'"S" "$Span$text$/Span$"',
        b'"T" "a$/Span$b$/Span$c"',
        b'"R" "$RichText$no style"',
        b'"U" "$Span$s$a$/Span$b$/Span$c"',
        b'"V" "x$/Span$y$Span$z$w"',
        b'"Sep" $RichText$a$ "v"',
        b'"$RichText$" "v"',
    ),
    xfdf(
        b'&quot;C:\\f.PDF',
        plain(b"Name", b"&quot;Name"),
        plain(b"", b""),
        plain(b"Name", b""),
        plain(b"", b"&quot;"),
        plain(b"", b""),
        plain(b"A&amp;B&lt;C&gt;", b"x"),
        plain(b"N", b"a &quot;b&quot; c"),
        plain(b"Nul", b"x" + REPLACEMENT + b"y&amp;"),
        plain(b"Na" + REPLACEMENT + b"me", b"v"),
        plain(b"S", b'<span style="text">/Span$' + CLOSE_TAG),
        plain(b"T", b"a$/Span$b$/Span$c"),
        rich(b"R", b"", b"no style"),
        plain(b"U", b'<span style="s">a' + CLOSE_TAG + b"b$/Span$c"),
        plain(b"V", b'x$/Span$y<span style="z">w' + CLOSE_TAG),
        plain(b"Sep", b"v"),
        plain(b"$RichText$", b"v"),
    ),
)

# The last value has no closing record: it is closed after its last line,
# the empty record after the final line break included.
FIXTURES["unclosed_value"] = (
    data_file(
        b'"out form"',
        b'"A" "1"',
        b'"B" "$RichText$color:blue$first',
        b"second",
    ),
    xfdf(
        b"form.PDF",
        plain(b"A", b"1"),
        rich(b"B", b"color:blue", b"first\r\nsecond\r\n\r\n"),
    ),
)

# A UTF-8 file that begins with the byte order mark, with and without the
# marker line after it.
BOM = b"\xef\xbb\xbf"
FIXTURES["bom_marker"] = (
    BOM + data_file(
        b"[UTF-8]",
        u8('"C:\\Temp\\f125 C:\\Formuláře\\žádost"'),
        u8('"Jméno" "Jiří & Věra ~"'),
    ),
    xfdf(u8("C:\\Formuláře\\žádost.PDF"), plain(u8("Jméno"), u8("Jiří & Věra ~"))),
)
FIXTURES["bom_target"] = (
    BOM + data_file(
        u8('"C:\\Temp\\f126 C:\\R&D\\Příloha"'),
        u8('"Příjmení" "$RichText$font-family:\'Čeština\'$Dvořák"'),
    ),
    xfdf(u8("C:\\R&amp;D\\Příloha.PDF"),
         rich(u8("Příjmení"), u8("font-family:'Čeština'"), u8("Dvořák"))),
)

# A data file saved as UTF-16 (Notepad's "Unicode"), in either byte order,
# is read as its UTF-8 twin with the byte order mark: the marker line after
# the mark is read as usual, a value may run over several lines, and a
# character beyond U+FFFF (a surrogate pair in UTF-16) comes through whole.
UTF16_TWIN_TEXT = (
    "[UTF-8]\r\n"
    '"C:\\Temp\\f127 C:\\Formuláře\\žádost"\r\n'
    '"Jméno" "Kateřina Dvořáková"\r\n'
    '"Adresa" "Hlavní 12\r\n110 00 Praha 1"\r\n'
    '"Znak" "\U0001D11E &amp; €"\r\n'
)
UTF16_TWIN_XFDF = xfdf(
    u8("C:\\Formuláře\\žádost.PDF"),
    plain(u8("Jméno"), u8("Kateřina Dvořáková")),
    plain(u8("Adresa"), u8("Hlavní 12\r\n110 00 Praha 1")),
    plain(u8("Znak"), u8("\U0001D11E &amp; €")),
)
FIXTURES["utf16_twin_utf8"] = (BOM + u8(UTF16_TWIN_TEXT), UTF16_TWIN_XFDF)
FIXTURES["utf16_twin_le"] = (b"\xff\xfe" + UTF16_TWIN_TEXT.encode("utf-16-le"), UTF16_TWIN_XFDF)
FIXTURES["utf16_twin_be"] = (b"\xfe\xff" + UTF16_TWIN_TEXT.encode("utf-16-be"), UTF16_TWIN_XFDF)

# Header lines only, and less.
FIXTURES["empty_body"] = (
    b'"C:\\Temp\\prazdny C:\\Forms\\prazdny"\r\n',
    xfdf(b"C:\\Forms\\prazdny.PDF"),
)
FIXTURES["only_marker"] = (b"[UTF-8]", xfdf(b".PDF"))
FIXTURES["zero_length"] = (b"", xfdf(b""))


def main():
    for name, (data, expected) in FIXTURES.items():
        with open(os.path.join(HERE, name + ".txt"), "wb") as f:
            f.write(data)
        with open(os.path.join(HERE, name + ".xfdf"), "wb") as f:
            f.write(expected)


if __name__ == "__main__":
    main()
