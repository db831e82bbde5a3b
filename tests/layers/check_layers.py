#!/usr/bin/env python3
"""Checks that no source includes from a layer above its own.

The layers are the rows of the first table under "## Layout" in the
README: the top row first, the bottom row last. Folders named in one row
are one layer; a subfolder belongs to its folder's row unless it has a row
of its own (framework/os/ under framework/). A file may include from its
own layer and from the layers below it.

Usage: check_layers.py ROOT   (reads ROOT/README.md and every source below
ROOT; build trees, the folders that hold a CMakeCache.txt, are passed over)
Exit status 0 when every include runs down or stays level, 1 otherwise,
with one line for each fault.
"""

import os
import re
import sys

SOURCE_ENDINGS = (".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".rc", ".rc.in")
INCLUDE = re.compile(r'^\s*#\s*include\s*(["<])([^">]+)[">]')
FOLDER = re.compile(r"`([^`]+/)`")


class LayoutError(Exception):
    """The README's table of layers cannot be read."""


def read_layers(readme_text):
    """The rows of the layout table, top first: a list of folder lists
    ("framework/os", without the trailing slash)."""
    lines = readme_text.splitlines()
    try:
        start = next(i for i, line in enumerate(lines) if line.strip() == "## Layout")
    except StopIteration:
        raise LayoutError("the README has no section '## Layout'") from None
    rows = []
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        if not line.startswith("|"):
            if rows:
                break  # the end of the first table
            continue
        first_cell = line.split("|")[1]
        if set(first_cell.strip()) <= set("-: "):
            continue  # the line under the header
        folders = [name.rstrip("/") for name in FOLDER.findall(first_cell)]
        if folders:
            rows.append(folders)
        elif rows:
            raise LayoutError(f"a row of the layout table names no folder: {line.strip()}")
    if not rows:
        raise LayoutError("the section '## Layout' has no table of folders")
    return rows


def row_of(path, rows):
    """The index of the row that the file or folder path (relative, with
    '/') belongs to, or None."""
    best, best_length = None, -1
    for index, folders in enumerate(rows):
        for folder in folders:
            if (path == folder or path.startswith(folder + "/")) and len(folder) > best_length:
                best, best_length = index, len(folder)
    return best


def folder_of(path, rows):
    """The table's folder that path belongs to (the longest that holds it)."""
    index = row_of(path, rows)
    candidates = [f for f in rows[index] if path == f or path.startswith(f + "/")]
    return max(candidates, key=len)


def source_files(root):
    """Every source below root, as paths relative to it with '/'."""
    for folder, subfolders, files in os.walk(root):
        if folder != root and "CMakeCache.txt" in files:
            subfolders[:] = []
            continue
        subfolders[:] = sorted(d for d in subfolders if not d.startswith("."))
        for name in sorted(files):
            if name.endswith(SOURCE_ENDINGS):
                yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")


def included_path(root, includer, written, quoted):
    """The tree path that an include names, or None for a header outside
    the tree (the system's, a library's, one the build generates)."""
    candidates = [written]
    if quoted:
        candidates.insert(0, os.path.join(os.path.dirname(includer), written))
    for candidate in candidates:
        path = os.path.normpath(candidate).replace(os.sep, "/")
        if not path.startswith("../") and os.path.isfile(os.path.join(root, path)):
            return path
    return None


def includes_of(root, path):
    """(line number, written name, tree path) of each include in the file
    at path that names a file of the tree."""
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
        for number, line in enumerate(source, start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = included_path(root, path, match.group(2), match.group(1) == '"')
            if target is not None:
                yield number, match.group(2), target


def check_tree(root, rows):
    """The faults of the tree at root against the rows, one line each."""
    faults = []
    for folders in rows:
        for folder in folders:
            if not os.path.isdir(os.path.join(root, folder)):
                faults.append(f"README.md: the table of layers names {folder}/, which is missing")
    for path in source_files(root):
        own = row_of(path, rows)
        if own is None:
            faults.append(f"{path}: its folder has no row in the README's table of layers")
            continue
        for number, written, target in includes_of(root, path):
            theirs = row_of(target, rows)
            if theirs is None:
                faults.append(f'{path}:{number}: includes "{written}" from a folder outside the table of layers')
            elif theirs < own:
                faults.append(f'{path}:{number}: {folder_of(path, rows)}/ includes "{written}" from '
                              f"{folder_of(target, rows)}/, a layer above it in the README's table")
    return faults


def main(argv):
    if len(argv) != 2:
        print("usage: check_layers.py ROOT", file=sys.stderr)
        return 2
    root = argv[1]
    try:
        with open(os.path.join(root, "README.md"), encoding="utf-8") as readme:
            rows = read_layers(readme.read())
    except (OSError, LayoutError) as error:
        print(f"check_layers: {os.path.join(root, 'README.md')}: {error}", file=sys.stderr)
        return 1
    faults = check_tree(root, rows)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
