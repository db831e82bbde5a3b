#!/usr/bin/env python3
"""Writes an XFDF file that fills every field of a PDF form, for the filling
benchmark: text fields with Czech text (digits in comb fields), each as long
as the field allows, check boxes and radio groups with their first on state,
combo and list boxes with their second option. Reads the form's fields with
`qpdf --json`.

With --data, it also writes DATA.txt, a data file (UTF-8, CR LF) with the
same values that names XFDF_OUT as its XFDF file and the form, for
`pdfform-convert --pdf`.

Usage: xfdf_for_form.py FORM.pdf OUT.xfdf [--data DATA.txt XFDF_OUT]
"""

import json
import os
import subprocess
import sys
from xml.sax.saxutils import escape, quoteattr

TEXT = "Řehoř Čížek, Vodičkova 12, 110 00 Praha 1"
DIGITS = "1234567890" * 10


def field_objects(form):
    out = subprocess.run(["qpdf", "--json", "--json-key=acroform", "--json-key=qpdf", form],
                         check=True, capture_output=True).stdout
    data = json.loads(out.decode("utf-8", "surrogateescape"))  # names may be in any encoding
    objects = {}
    for part in data["qpdf"][1:]:
        objects.update(part)
    return data["acroform"]["fields"], objects


def entry(objects, ref, key):
    obj = objects.get("obj:" + ref, {}).get("value", {})
    return obj.get(key) if isinstance(obj, dict) else None


def value_for(field, objects):
    kind = field["fieldtype"]
    if kind == "/Tx":
        max_len = entry(objects, field["object"], "/MaxLen")
        text = DIGITS if field["fieldflags"] & (1 << 24) else TEXT
        return text[:max_len] if isinstance(max_len, int) else text
    if kind == "/Btn":
        normal = entry(objects, field["annotation"]["object"], "/AP") or {}
        normal = normal.get("/N") if isinstance(normal, dict) else None
        states = [k[1:] for k in normal if k != "/Off"] if isinstance(normal, dict) else []
        return states[0] if states and all(ord(c) < 0x80 for c in states[0]) else None  # plain names only
    if kind == "/Ch" and field["choices"]:
        return field["choices"][min(1, len(field["choices"]) - 1)]
    return None


def write_data_file(path, form, xfdf_out, values):
    """The values as a data file names them; the names lose the form's
    extension, which pdfform appends (in any case)."""
    lines = ["[UTF-8]", xfdf_out, os.path.splitext(form)[0]]
    lines += ['"%s" "%s"' % (name, value) for name, value in values.items() if value is not None]
    with open(path, "w", encoding="utf-8", newline="") as out:
        out.write("\r\n".join(lines) + "\r\n")


def main(form, out_path, data=None):
    fields, objects = field_objects(form)
    values = {}
    for field in fields:
        if field["fullname"] not in values:
            values[field["fullname"]] = value_for(field, objects)
    if data:
        write_data_file(data[0], form, data[1], values)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<xfdf xmlns="http://ns.adobe.com/xfdf/" xml:space="preserve">', "<fields>"]
    for name, value in values.items():
        if value is not None:
            lines.append("<field name=%s><value>%s</value></field>" % (quoteattr(name), escape(value)))
    lines += ["</fields>", "<f href=%s/>" % quoteattr(form), "</xfdf>"]
    with open(out_path, "w", encoding="utf-8") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    if len(sys.argv) == 3:
        main(sys.argv[1], sys.argv[2])
    elif len(sys.argv) == 6 and sys.argv[3] == "--data":
        main(sys.argv[1], sys.argv[2], sys.argv[4:6])
    else:
        sys.exit(__doc__)
