"""Runs the examples of the integrator's guides through pdfform-convert.

    check_guide_examples.py PDFFORM_CONVERT GUIDE...

A guide shows each example as a data file and the XFDF file it gives:

    ----- DATA, <code page>: <name> -----
        <the data file, indented by four spaces>
    ----- XFDF: <name> -----
        <the XFDF file, indented by four spaces>
    -----

The data file's lines are joined with CR LF (and end with one), and written
in code page 852 when the DATA line names 852, else in UTF-8. The XFDF
file's lines are joined with CR LF, without one at the end, as the format
has them. Each data file must convert to exactly those bytes, with no
warning and exit status 0. A guide without examples fails, so that a
change of the markers cannot leave the examples unchecked.
"""

import subprocess
import sys
import tempfile

INDENT = "    "


def blocks(text):
    """The (marker line, lines) pairs of the guide's example blocks."""
    found, marker, lines = [], None, []
    for line in text.replace("\r\n", "\n").split("\n"):
        if line.startswith("-----"):
            if marker is not None:
                found.append((marker, lines))
            marker = line if line.strip("- ") else None
            lines = []
        elif marker is not None:
            if line and not line.startswith(INDENT):
                raise AssertionError("line of an example not indented: %r" % line)
            lines.append(line[len(INDENT):])
    return found


def examples(text):
    """(name, data bytes, expected XFDF bytes) for each DATA block and the XFDF block after it."""
    pairs = blocks(text)
    result = []
    for (data_marker, data), (xfdf_marker, xfdf) in zip(pairs[::2], pairs[1::2]):
        if not data_marker.startswith("----- DATA") or not xfdf_marker.startswith("----- XFDF"):
            raise AssertionError("a DATA block and then its XFDF block expected: %r, %r" % (data_marker, xfdf_marker))
        encoding = "cp852" if "852" in data_marker.split(":")[0] else "utf-8"
        data_bytes = "".join(line + "\r\n" for line in data).encode(encoding)
        result.append((data_marker, data_bytes, "\r\n".join(xfdf).encode("utf-8")))
    return result


def check(convert, guide):
    with open(guide, encoding="utf-8") as f:
        found = examples(f.read())
    if not found:
        return ["%s: no examples found" % guide]
    failures = []
    for name, data, expected in found:
        with tempfile.TemporaryDirectory() as folder:
            path = folder + "/data.txt"
            with open(path, "wb") as f:
                f.write(data)
            run = subprocess.run([convert, "-o", "-", path], cwd=folder, capture_output=True)
        if run.returncode != 0 or run.stderr or run.stdout != expected:
            failures.append("%s: %s\n  status %d, stderr %r\n  got:      %r\n  expected: %r" %
                            (guide, name, run.returncode, run.stderr, run.stdout, expected))
    print("%s: %d examples" % (guide, len(found)))
    return failures


def main():
    convert, guides = sys.argv[1], sys.argv[2:]
    failures = [failure for guide in guides for failure in check(convert, guide)]
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
