#!/usr/bin/python3
"""End to end on a real X server: pdfform on a data file, with no Acrobat and
pdfform-view registered for XFDF files. The PDF viewer is a recorder; it must
be started on a filled PDF whose fields hold the data file's values, and no
"Acrobat nebyl nalezen!" may stop pdfform.

The X server, D-Bus session and private XDG folders are those of the desktop
program's own end-to-end tests (tests/gui/gui_cases.py).

Usage: e2e_view.py PDFFORM PDFFORM_VIEW DESKTOP_ENTRY FORM
"""

import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "gui"))

import gui_cases  # noqa: E402  (the shared X, D-Bus and XDG set-up)

import gi  # noqa: E402
gi.require_version("Poppler", "0.18")
from gi.repository import Poppler  # noqa: E402

NAME = "Řehoř Čížek ůě 20 °C «ano»"
DATA_FILE = ('[UTF-8]\r\n"f123 allfields"\r\n"Jmeno" "%s"\r\n"Pohlavi" "Z"\r\n'
             '"Kraj" "Jihomoravský"\r\n' % NAME).encode("utf-8")


def install_view(session, view, entry):
    """The desktop entry with the built program, then --register."""
    with open(entry) as data:
        text = data.read().replace("Exec=pdfform-view ", "Exec=%s " % view)
    with open(os.path.join(session.env["XDG_DATA_HOME"], "applications", "pdfform-view.desktop"), "w") as out:
        out.write(text)
    done = subprocess.run([view, "--register"], env=session.env, capture_output=True, text=True)
    if done.returncode != 0:
        gui_cases.fail("--register failed: " + done.stderr)


def fields_of(path):
    document = Poppler.Document.new_from_file("file://" + path, None)
    values = {}
    for mapping in document.get_page(0).get_form_field_mapping():
        field = mapping.field
        name = field.get_name()
        kind = field.get_field_type()
        if kind == Poppler.FormFieldType.TEXT:
            values[name] = field.text_get_text()
        elif kind == Poppler.FormFieldType.CHOICE:
            values[name] = [field.choice_get_item(i) for i in range(field.choice_get_n_items())
                            if field.choice_is_item_selected(i)]
        elif kind == Poppler.FormFieldType.BUTTON and field.button_get_state():
            values.setdefault(name + " on", []).append(field.get_id())
    return values


def run(session, view, entry, form):
    session.add_application("recorder.desktop", "Document Viewer", '"%s" %%f' % session.recorder,
                            "application/pdf")
    session.set_defaults({"application/pdf": "recorder.desktop"})
    install_view(session, view, entry)
    shutil.copy(form, os.path.join(session.work, "allfields.PDF"))
    session.write("data.txt", DATA_FILE)
    session.start("data.txt")
    err = session.finish()
    if "Acrobat" in err:
        gui_cases.fail("pdfform said: %r" % err)
    args, _ = session.recorded()
    # The copy is named after the XFDF file, with a short hash of its path.
    folder = os.path.join(session.env["XDG_CACHE_HOME"], "pdfform")
    if len(args) != 1 or not re.fullmatch(re.escape(folder) + r"/f123-[0-9a-f]{8}\.pdf", args[0]):
        gui_cases.fail("the PDF viewer was started with %r, expected %s/f123-HASH.pdf" % (args, folder))
    values = fields_of(args[0])
    if values.get("Jmeno") != NAME or values.get("Kraj") != ["Jihomoravský"] or "Pohlavi on" not in values:
        gui_cases.fail("the filled PDF holds %r" % values)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    pdfform, view, entry, form = (os.path.abspath(a) for a in sys.argv[1:])
    session = gui_cases.Session(pdfform)
    try:
        session.set_up(True)
        run(session, view, entry, form)
    except AssertionError as error:
        print("FAILED e2e_view: %s" % error)
        return 1
    finally:
        session.close()
    print("passed e2e_view")
    return 0


if __name__ == "__main__":
    sys.exit(main())
