#!/usr/bin/python3
"""End-to-end tests of the pdfform program on a real X server.

Each case runs the built program under its own Xvfb, with its own D-Bus
session (for the accessibility bus, through which the windows are read and
their buttons pressed) and a private XDG data and config folder holding
the desktop entries of the case. A recorder script stands in for the PDF
viewer: it writes the arguments it was started with.

Usage: gui_cases.py PDFFORM CASE
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
MIME_XML = os.path.join(HERE, "..", "..", "platform", "gtk", "pdfform-xfdf.xml")

TEXT_145 = "Vyčkejte na zobrazení PDF tiskopisu."
TEXT_146 = "Soubor předaný jako parametr, nebyl nalezen!\n\n"
TEXT_147 = "Soubor s PDF sestavou nebyl nalezen!\n\n"
TEXT_148 = "Acrobat nebyl nalezen!"

# Hang protection only: nothing here measures speed.
PATIENCE = 30.0

RECORDER = """#!/bin/sh
# Stands in for a viewer: records where and with what it was started.
dir=$(dirname "$0")
pwd > "$dir/cwd.tmp"
printf '%s\\0' "$@" > "$dir/args.tmp"
mv "$dir/cwd.tmp" "$dir/cwd"
mv "$dir/args.tmp" "$dir/args"
"""


def fail(message):
    raise AssertionError(message)


def wait_for(predicate, what):
    deadline = time.monotonic() + PATIENCE
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.1)
    fail("gave up waiting for " + what)


class Session:
    """An X server, a D-Bus session and a private desktop for one case."""

    def __init__(self, pdfform):
        self.pdfform = pdfform
        self.root = tempfile.mkdtemp(prefix="pdfform-gui-")
        self.processes = []

    def set_up(self, with_display):
        self.work = self.folder("work")
        self.viewer_dir = self.folder("viewer dir")
        self.env = self.private_desktop_env()
        self.write_recorder()
        if with_display:
            self.start_x_server()
            self.start_session_bus()

    def folder(self, *parts):
        path = os.path.join(self.root, *parts)
        os.makedirs(path, exist_ok=True)
        return path

    def private_desktop_env(self):
        system = self.folder("system")
        # Only the MIME database and the icons of the system: no system
        # application may answer for a file type.
        os.symlink("/usr/share/mime", os.path.join(system, "mime"))
        os.symlink("/usr/share/icons", os.path.join(system, "icons"))
        data = self.folder("data")
        packages = self.folder("data", "mime", "packages")
        shutil.copy(MIME_XML, packages)
        subprocess.run(["update-mime-database", os.path.join(data, "mime")], check=True,
                       stdout=subprocess.DEVNULL, env=dict(os.environ, XDG_DATA_HOME=data))
        self.folder("data", "applications")
        env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "GDK_BACKEND", "DBUS_SESSION_BUS_ADDRESS", "NO_AT_BRIDGE"):
            env.pop(name, None)
        env.update({
            "HOME": self.folder("home"),
            "XDG_DATA_HOME": data,
            "XDG_DATA_DIRS": system,
            "XDG_CONFIG_HOME": self.folder("config"),
            "XDG_CONFIG_DIRS": self.folder("system-config"),
            "XDG_CACHE_HOME": self.folder("cache"),
        })
        return env

    def write_recorder(self):
        self.recorder = os.path.join(self.viewer_dir, "recorder.sh")
        with open(self.recorder, "w") as out:
            out.write(RECORDER)
        os.chmod(self.recorder, 0o755)

    def start_x_server(self):
        read_end, write_end = os.pipe()
        self.processes.append(subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stderr=subprocess.DEVNULL))
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            fail("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number
        os.environ["DISPLAY"] = ":" + number

    def start_session_bus(self):
        bus_env = dict(os.environ)
        daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=bus_env, text=True)
        self.processes.append(daemon)
        address = daemon.stdout.readline().strip()
        if not address:
            fail("the D-Bus session did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address

    def add_application(self, file_name, name, exec_line, mime_type):
        path = os.path.join(self.env["XDG_DATA_HOME"], "applications", file_name)
        with open(path, "w") as out:
            out.write("[Desktop Entry]\nType=Application\nName=%s\nExec=%s\nMimeType=%s;\n"
                      % (name, exec_line, mime_type))

    def set_defaults(self, defaults):
        with open(os.path.join(self.env["XDG_CONFIG_HOME"], "mimeapps.list"), "w") as out:
            out.write("[Default Applications]\n")
            for mime_type, file_name in defaults.items():
                out.write("%s=%s\n" % (mime_type, file_name))

    def write(self, name, data):
        with open(os.path.join(self.work, name), "wb") as out:
            out.write(data)

    def start(self, *args):
        self.program = subprocess.Popen([self.pdfform, *args], cwd=self.work, env=self.env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.processes.append(self.program)
        return self.program

    def finish(self):
        """Waits for the program; returns its standard error."""
        try:
            _, err = self.program.communicate(timeout=PATIENCE)
        except subprocess.TimeoutExpired:
            fail("pdfform did not end")
        if self.program.returncode != 0:
            fail("exit status %d, stderr: %r" % (self.program.returncode, err))
        return err.decode("utf-8", "replace")

    def recorded(self):
        """The recorder's arguments and folder, once it has run."""
        args_file = os.path.join(self.viewer_dir, "args")
        wait_for(lambda: os.path.exists(args_file), "the viewer to be started")
        with open(args_file, "rb") as data:
            args = data.read().split(b"\0")[:-1]
        with open(os.path.join(self.viewer_dir, "cwd")) as data:
            cwd = data.read().strip()
        return [a.decode("utf-8") for a in args], cwd

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.root, ignore_errors=True)


class Screen:
    """The program's windows, read through the accessibility bus."""

    def __init__(self):
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        self.atspi = Atspi

    def application(self):
        desktop = self.atspi.get_desktop(0)
        desktop.clear_cache()
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == "pdfform":
                return app
        return None

    def windows(self):
        app = self.application()
        if app is None:
            return []
        app.clear_cache()
        found = []
        for i in range(app.get_child_count()):
            window = app.get_child_at_index(i)
            if window is not None:
                found.append(window)
        return found

    def window(self, role, name):
        def find():
            for window in self.windows():
                if window.get_role_name() == role and window.get_name() == name and self.showing(window):
                    return window
            return None
        return wait_for(find, "a %s named %r" % (role, name))

    def showing(self, accessible):
        return accessible.get_state_set().contains(self.atspi.StateType.SHOWING)

    def descendants(self, accessible, role):
        found = []
        for i in range(accessible.get_child_count()):
            child = accessible.get_child_at_index(i)
            if child is None:
                continue
            if child.get_role_name() == role:
                found.append(child)
            found.extend(self.descendants(child, role))
        return found

    def texts(self, accessible, role):
        result = []
        for item in self.descendants(accessible, role):
            if role == "text":
                Text = self.atspi.Text
                result.append(Text.get_text(item, 0, Text.get_character_count(item)))
            else:
                result.append(item.get_name())
        return result

    def extents(self, accessible):
        box = accessible.get_extents(self.atspi.CoordType.SCREEN)
        return box.x, box.y, box.width, box.height

    def press_ok(self, dialog):
        buttons = [b for b in self.descendants(dialog, "push button") if b.get_name() == "OK"]
        if len(buttons) != 1:
            fail("the message box has no single OK button")
        self.atspi.Action.do_action(buttons[0], 0)


def check_message_box(screen, text, icon="Error"):
    """The modal message box titled pdfform: its text and icon; then OK."""
    box = screen.window("dialog", "pdfform")
    labels = screen.texts(box, "label")
    if labels != [text]:
        fail("message box says %r, expected %r" % (labels, text))
    icons = screen.texts(box, "icon")
    if icons != [icon]:
        fail("message box icon %r, expected %r" % (icons, icon))
    screen.press_ok(box)


DATA_FILE = b'"out form"\r\n"Jmeno" "Jan~Novak"\r\n'


def case_window_and_texts(session):
    """No viewer for XFDF or PDF files: the progress window stays up under
    message 148. An XML editor is there, but an XFDF file is not plain XML
    to pdfform."""
    session.add_application("xml-editor.desktop", "XML Editor", '"%s" %%f' % session.recorder,
                            "application/xml;text/xml;text/plain")
    session.set_defaults({"application/xml": "xml-editor.desktop", "text/xml": "xml-editor.desktop",
                          "text/plain": "xml-editor.desktop"})
    session.write("data.txt", DATA_FILE)
    session.write("form.PDF", b"%PDF-1.4\n")
    session.start("data.txt")
    screen = Screen()
    box = screen.window("dialog", "pdfform")
    frame = screen.window("frame", "PDF tiskopisy")
    labels = screen.texts(frame, "label")
    if labels != [TEXT_145]:
        fail("progress window says %r" % labels)
    hidden = screen.texts(frame, "text")
    if hidden != ["data.txt", "out.XFDF", "form.PDF"]:
        fail("hidden fields hold %r" % hidden)
    x, y, width, height = screen.extents(frame)
    if not (width > 3 * height and height > 20):
        fail("progress window is %dx%d" % (width, height))
    if abs(x + width / 2 - 512) > 2 or abs(y + height / 2 - 384) > 30:
        fail("progress window is not centred: %r" % ((x, y, width, height),))
    check_message_box(screen, TEXT_148)
    session.finish()
    if not os.path.exists(os.path.join(session.work, "out.XFDF")):
        fail("no XFDF file")
    if os.path.exists(os.path.join(session.viewer_dir, "args")):
        fail("the XML editor was started")


def case_missing_pdf_form(session):
    """The message comes before the window is shown; nothing is written."""
    session.write("data.txt", b'"out sub/form"\r\n')
    session.start("data.txt")
    screen = Screen()
    box = screen.window("dialog", "pdfform")
    for window in screen.windows():
        if window.get_name() == "PDF tiskopisy" and screen.showing(window):
            fail("the progress window is shown before the message")
    check_message_box(screen, TEXT_147 + "sub/form.PDF")
    session.finish()
    if os.path.exists(os.path.join(session.work, "out.XFDF")):
        fail("an XFDF file was written")


ODD_XFDF_BASE = "odd name \"quoted\" 'single' $HOME;x `id` %1"


def odd_data_file():
    # Two-line header: the XFDF base as it stands, then the PDF base.
    return (ODD_XFDF_BASE + "\r\nform\r\n\"Jmeno\" \"Jan\"\r\n").encode("utf-8")


def case_acrobat_fallback(session):
    """No XFDF handler; Adobe Acrobat Reader handles PDF: its command runs
    with the absolute XFDF path that was saved as one argument, however odd
    the path."""
    session.add_application("acroread.desktop", "Adobe Acrobat Reader",
                            '"%s" %%f' % session.recorder, "application/pdf")
    session.set_defaults({"application/pdf": "acroread.desktop"})
    session.write("data.txt", odd_data_file())
    session.write("form.PDF", b"%PDF-1.4\n")
    session.start("data.txt")
    session.finish()
    args, cwd = session.recorded()
    if args != [os.path.join(os.path.realpath(session.work), ODD_XFDF_BASE + ".XFDF")]:
        fail("viewer started with %r" % args)
    if os.path.realpath(cwd) != os.path.realpath(session.work):
        fail("viewer started in %r" % cwd)
    if not os.path.exists(os.path.join(session.work, ODD_XFDF_BASE + ".XFDF")):
        fail("no XFDF file")


def case_other_pdf_viewer(session):
    """The PDF handler is not Acrobat: message 148, nothing started."""
    session.add_application("evince.desktop", "Document Viewer", '"%s" %%f' % session.recorder,
                            "application/pdf")
    session.set_defaults({"application/pdf": "evince.desktop"})
    session.write("data.txt", DATA_FILE)
    session.write("form.PDF", b"")
    session.start("data.txt")
    check_message_box(Screen(), TEXT_148)
    session.finish()
    if os.path.exists(os.path.join(session.viewer_dir, "args")):
        fail("a viewer was started")


def case_xfdf_handler(session):
    """An application registered for XFDF files opens the file; the PDF
    handler is not asked."""
    session.add_application("xfdf-viewer.desktop", "Form Viewer",
                            '"%s" --xfdf %%f' % session.recorder, "application/vnd.adobe.xfdf")
    session.add_application("acroread.desktop", "Adobe Acrobat Reader", "/bin/false %f", "application/pdf")
    session.set_defaults({"application/vnd.adobe.xfdf": "xfdf-viewer.desktop",
                          "application/pdf": "acroread.desktop"})
    session.write("data.txt", odd_data_file())
    session.write("form.PDF", b"%PDF-1.4\n")
    session.start("data.txt")
    session.finish()
    args, _ = session.recorded()
    expected = os.path.join(os.path.realpath(session.work), ODD_XFDF_BASE + ".XFDF")
    if len(args) != 2 or args[0] != "--xfdf" or os.path.realpath(args[1]) != expected:
        fail("viewer started with %r, expected the file %r" % (args, expected))


def case_refused_xfdf_path(session):
    """An XFDF path too long to qualify: the framework's warning, nothing
    written or started."""
    session.add_application("acroread.desktop", "Adobe Acrobat Reader", '"%s" %%f' % session.recorder,
                            "application/pdf")
    session.set_defaults({"application/pdf": "acroread.desktop"})
    base = "x" * 300
    session.write("data.txt", ('"%s form"\r\n' % base).encode())
    session.write("form.PDF", b"")
    session.start("data.txt")
    screen = Screen()
    box = screen.window("dialog", "pdfform")
    labels = screen.texts(box, "label")
    # The path is broken into lines of at most 80 letters (the box breaks
    # the rest at spaces), so that the box fits the screen; nothing of it is
    # left out.
    if len(labels) != 1 or base + ".XFDF" not in labels[0].replace("\n", ""):
        fail("message box says %r" % labels)
    if any(len(run) > 80 for run in labels[0].split()):
        fail("the message box holds a run of over 80 letters: %r" % labels)
    if screen.texts(box, "icon") != ["Warning"]:
        fail("the framework's message has no warning icon")
    screen.press_ok(box)
    session.finish()
    if os.path.exists(os.path.join(session.viewer_dir, "args")):
        fail("a viewer was started")


def case_no_display(session):
    """Without a display: the same flow, messages on standard error."""
    session.start("-x", "missing.txt")
    err = session.finish()
    expected = "pdfform: " + TEXT_146 + "missing.txt\n"
    if err != expected:
        fail("standard error is %r, expected %r" % (err, expected))


def case_no_display_viewer(session):
    """Without a display the viewer is still started, and a missing viewer
    is reported on standard error."""
    session.add_application("acroread.desktop", "Adobe Acrobat Reader", '"%s" %%f' % session.recorder,
                            "application/pdf")
    session.set_defaults({"application/pdf": "acroread.desktop"})
    session.write("data.txt", DATA_FILE)
    session.write("form.PDF", b"")
    session.start("data.txt")
    if session.finish() != "":
        fail("messages on standard error")
    args, _ = session.recorded()
    if args != [os.path.join(os.path.realpath(session.work), "out.XFDF")]:
        fail("viewer started with %r" % args)


def case_czech_paths(session):
    """A code page 852 data file naming folders with Czech letters, and a form
    named with ".pdf" in lower case: pdfform finds the form, writes the XFDF
    file under the UTF-8 name and opens it; the href names the form as it is
    on disk. Without a display, as the work is the same."""
    session.add_application("acroread.desktop", "Adobe Acrobat Reader", '"%s" %%f' % session.recorder,
                            "application/pdf")
    session.set_defaults({"application/pdf": "acroread.desktop"})
    os.makedirs(os.path.join(session.work, "Žádosti"))
    os.makedirs(os.path.join(session.work, "Formuláře"))
    session.write(os.path.join("Formuláře", "daň.pdf"), b"%PDF-1.4\n")
    session.write("data.txt", '"Žádosti/f1 Formuláře/daň"\r\n"Jméno" "Jiří"\r\n'.encode("cp852"))
    session.start("data.txt")
    err = session.finish()
    if err != "":
        fail("messages on standard error: %r" % err)
    args, cwd = session.recorded()
    xfdf = os.path.join(session.work, "Žádosti", "f1.XFDF")
    if len(args) != 1 or os.path.realpath(os.path.join(cwd, args[0])) != os.path.realpath(xfdf):
        fail("viewer started with %r, expected the file %r" % (args, xfdf))
    with open(xfdf, "rb") as data:
        written = data.read()
    for part in ('<field name="Jméno">\r\n\t\t\t<value>Jiří</value>', '<f href="Formuláře/daň.pdf"/>'):
        if part.encode("utf-8") not in written:
            fail("the XFDF file lacks %r: %r" % (part, written))


CASES = {
    "window_and_texts": (case_window_and_texts, True),
    "missing_pdf_form": (case_missing_pdf_form, True),
    "acrobat_fallback": (case_acrobat_fallback, True),
    "other_pdf_viewer": (case_other_pdf_viewer, True),
    "xfdf_handler": (case_xfdf_handler, True),
    "refused_xfdf_path": (case_refused_xfdf_path, True),
    "no_display": (case_no_display, False),
    "no_display_viewer": (case_no_display_viewer, False),
    "czech_paths": (case_czech_paths, False),
}


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in CASES:
        sys.exit("usage: gui_cases.py PDFFORM {%s}" % ",".join(CASES))
    run, with_display = CASES[sys.argv[2]]
    session = Session(os.path.abspath(sys.argv[1]))
    try:
        session.set_up(with_display)
        run(session)
    except AssertionError as error:
        print("FAILED %s: %s" % (sys.argv[2], error))
        return 1
    finally:
        session.close()
    print("passed %s" % sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
