#!/usr/bin/env python3
"""Checks that no source includes from a layer above its own.

The layers are the rows of the first table under "## Layout" in the
README: the top row first, the bottom row last. Folders named in one row
are one layer; a subfolder belongs to its folder's row unless it has a row
of its own (framework/os/ under framework/). A file may include from its
own layer and from the layers below it.

The other tables of that section name the folders that hold no code of the
program; every folder at the top of the tree must have a row in one of them.

Usage: check_layers.py ROOT   (reads ROOT/README.md and every source below
ROOT; build output is passed over: the folders that hold a CMakeCache.txt,
and the folders at the top that ROOT/.gitignore ignores as "/NAME/")
Exit status 0 when every include runs down or stays level and the tables
match the folders, 1 otherwise, with one line for each fault.
"""

import fnmatch
import os
import re
import sys

SOURCE_ENDINGS = (".c", ".cc", ".cpp", ".cxx", ".h", ".hh", ".hpp", ".rc", ".rc.in")
INCLUDE = re.compile(r'^\s*#\s*include\s*(["<])([^">]+)[">]')
FOLDER = re.compile(r"`([^`]+/)`")


class LayoutError(Exception):
    """The README's table of layers cannot be read."""


def read_tables(readme_text):
    """The tables of the section "## Layout", each a list of its rows, each
    row the folders of its first cell ("framework/os", without the slash)."""
    lines = readme_text.splitlines()
    try:
        start = next(i for i, line in enumerate(lines) if line.strip() == "## Layout")
    except StopIteration:
        raise LayoutError("the README has no section '## Layout'") from None
    tables, rows = [], None
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        if not line.startswith("|"):
            rows = None  # a table ends at the first line that is not a row
            continue
        if rows is None:
            rows = []
            tables.append(rows)
            continue  # the header
        first_cell = line.split("|")[1]
        if set(first_cell.strip()) <= set("-: "):
            continue  # the line under the header
        folders = [name.rstrip("/") for name in FOLDER.findall(first_cell)]
        if not folders:
            raise LayoutError(f"a row of the layout table names no folder: {line.strip()}")
        rows.append(folders)
    if not tables or not tables[0]:
        raise LayoutError("the section '## Layout' has no table of folders")
    return tables


def read_layers(readme_text):
    """The rows of the first table, the layers, top first."""
    return read_tables(readme_text)[0]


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


def ignored_top_folders(root):
    """The patterns of the folders at the top that .gitignore ignores."""
    try:
        with open(os.path.join(root, ".gitignore"), encoding="utf-8") as ignore:
            lines = [line.strip() for line in ignore]
    except OSError:
        return []
    return [line[1:-1] for line in lines if re.fullmatch(r"/[^/]+/", line)]


def top_folders(root):
    """The folders at the top of the tree, less hidden ones and build output."""
    ignored = ignored_top_folders(root)
    for name in sorted(os.listdir(root)):
        path = os.path.join(root, name)
        if (name.startswith(".") or not os.path.isdir(path)
                or any(fnmatch.fnmatch(name, pattern) for pattern in ignored)
                or os.path.isfile(os.path.join(path, "CMakeCache.txt"))):
            continue
        yield name


def source_files(root):
    """Every source below root, as paths relative to it with '/'."""
    for top in top_folders(root):
        yield from sources_below(root, top)


def sources_below(root, top):
    """The sources of the folder top, less build trees and hidden folders."""
    for folder, subfolders, files in os.walk(os.path.join(root, top)):
        if "CMakeCache.txt" in files:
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


def check_folders(root, tables):
    """The folders named in the tables and missing, and the folders at the
    top named in none."""
    faults = []
    named = {folder for rows in tables for folders in rows for folder in folders}
    for folder in sorted(named):
        if not os.path.isdir(os.path.join(root, folder)):
            faults.append(f"README.md: the layout tables name {folder}/, which is missing")
    for top in top_folders(root):
        if top not in named:
            faults.append(f"README.md: the folder {top}/ has no row in the layout tables")
    return faults


def check_includes(root, rows):
    """The includes of the tree at root that run up the rows, one line each."""
    faults = []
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
            tables = read_tables(readme.read())
    except (OSError, LayoutError) as error:
        print(f"check_layers: {os.path.join(root, 'README.md')}: {error}", file=sys.stderr)
        return 1
    faults = check_folders(root, tables) + check_includes(root, tables[0])
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
