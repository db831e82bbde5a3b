#!/usr/bin/python3
"""pdfform-view's progress window on a real X server: a form of 8,000
fields takes seconds to fill, so the window "PDF tiskopisy" shows, saying
"Vyplňuji PDF tiskopis…" and the form's name; it is gone once the PDF
viewer (a recorder) has been started, and the filled copy is complete.

The X server, D-Bus session and private XDG folders are those of the desktop
program's own end-to-end tests (tests/gui/gui_cases.py); the form is written
with the project's own form writer (tools/make_form.py).

Usage: e2e_progress.py PDFFORM_VIEW
"""

import os
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "gui"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools"))

import gui_cases  # noqa: E402  (the shared X, D-Bus and XDG set-up)
import make_form  # noqa: E402

FIELDS = 8000
FORM_NAME = "velky-tiskopis.pdf"
WAIT_TEXT = "Vyplňuji PDF tiskopis… " + FORM_NAME


def big_form():
    def fields(form):
        for i in range(FIELDS):
            # Boxes wide enough for each value, so that no warning follows.
            x, y = 20 + (i % 9) * 64, 20 + (i // 9) % 50 * 15
            form.text_field("F%d" % i, "F%d" % i, [x, y, x + 60, y + 13])
    return make_form.write_form("Velký tiskopis", lambda page: None, fields)


def xfdf():
    fields = "".join('<field name="F%d"><value>Řehoř %d</value></field>' % (i, i) for i in range(FIELDS))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<xfdf xmlns="http://ns.adobe.com/xfdf/"><fields>%s'
            '</fields><f href="%s"/></xfdf>\n' % (fields, FORM_NAME)).encode("utf-8")


class ViewScreen(gui_cases.Screen):
    def application(self):
        desktop = self.atspi.get_desktop(0)
        desktop.clear_cache()
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == "pdfform-view":
                return app
        return None


def run(session, view):
    session.add_application("recorder.desktop", "Document Viewer", '"%s" %%f' % session.recorder,
                            "application/pdf")
    session.set_defaults({"application/pdf": "recorder.desktop"})
    session.write(FORM_NAME, big_form())
    session.write("velky.xfdf", xfdf())
    started = time.monotonic()
    program = subprocess.Popen([view, "velky.xfdf"], cwd=session.work, env=session.env,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    session.processes.append(program)
    screen = ViewScreen()
    frame = screen.window("frame", "PDF tiskopisy")
    shown_after = time.monotonic() - started
    labels = screen.texts(frame, "label")
    if labels != [WAIT_TEXT]:
        gui_cases.fail("the progress window says %r" % labels)
    if shown_after < 0.4:
        gui_cases.fail("the window showed after %.2f s, before half a second" % shown_after)
    # Hang protection only: the fill may take long on a busy machine.
    _, err = program.communicate(timeout=240)
    args, _ = session.recorded()
    if program.returncode != 0 or err:
        gui_cases.fail("exit status %d, stderr %r" % (program.returncode, err))
    folder = os.path.join(session.env["XDG_CACHE_HOME"], "pdfform")
    if len(args) != 1 or os.path.dirname(args[0]) != folder or not re.fullmatch(r"velky-[0-9a-f]{8}\.pdf",
                                                                                  os.path.basename(args[0])):
        expected = os.path.join(folder, "velky-HASH.pdf")
        gui_cases.fail("the PDF viewer was started with %r, expected %r" % (args, expected))
    if any(screen.showing(w) for w in screen.windows()):
        gui_cases.fail("a window is still on the screen")
    print("the window showed after %.2f s; the fill took %.2f s" % (shown_after, time.monotonic() - started))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    view = os.path.abspath(sys.argv[1])
    session = gui_cases.Session(view)
    try:
        session.set_up(True)
        run(session, view)
    except AssertionError as error:
        print("FAILED e2e_progress: %s" % error)
        return 1
    finally:
        session.close()
    print("passed e2e_progress")
    return 0


if __name__ == "__main__":
    sys.exit(main())
