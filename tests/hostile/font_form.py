"""Writes a form of one multi-line text field, "Jmeno", in a TrueType font
that the form embeds, for the hostile cases of the form's fonts.

Usage: font_form.py OUT.pdf PROGRAM.ttf        the font's program as given
       font_form.py OUT.pdf --zeros N PROGRAM  the program followed by N MB of
                                               zero bytes, deflated
"""
import sys
import zlib


def form(program, deflate):
    stream = zlib.compress(program, 9) if deflate else program
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /DR << /Font << /F1 5 0 R >> >> >> >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Annots [4 0 R] >>",
        b"<< /Type /Annot /Subtype /Widget /FT /Tx /T (Jmeno) /Rect [10 10 290 60] /P 3 0 R /Ff 4096 "
        b"/DA (/F1 0 Tf 0 g) >>",
        b"<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Pismo /FontDescriptor 6 0 R "
        b"/Encoding << /BaseEncoding /WinAnsiEncoding /Differences [200 /Ccaron 232 /ccaron] >> >>",
        b"<< /Type /FontDescriptor /FontName /ABCDEF+Pismo /Flags 32 /FontBBox [-200 -250 1200 950] "
        b"/ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 /FontFile2 7 0 R >>",
        b"<< /Length %d%s >>\nstream\n" % (len(stream), b" /Filter /FlateDecode" if deflate else b"")
        + stream + b"\nendstream",
    ]
    pdf = b"%PDF-1.7\n"
    xref = b"xref\n0 8\n0000000000 65535 f \n"
    for number, body in enumerate(objects, 1):
        xref += b"%010d 00000 n \n" % len(pdf)
        pdf += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    return pdf + xref + b"trailer\n<< /Size 8 /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % len(pdf)


def main(argv):
    out = argv[1]
    if argv[2] == "--zeros":
        program = open(argv[4], "rb").read() + bytes(int(argv[3]) << 20)
        data = form(program, True)
    else:
        data = form(open(argv[2], "rb").read(), False)
    with open(out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main(sys.argv)
