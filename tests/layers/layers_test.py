"""The layer check on small trees of its own, so that a checker that reads
nothing cannot pass."""

import os
import tempfile
import unittest

import check_layers

README = """# tiny

## Layout

The folders are layers.

| folder | what it holds |
|---|---|
| `fuzz/`, `bench/` | fuzzers and benchmarks |
| `app/` | the program |
| `lib/` | the library |
| `lib/os/` | the system |

The other folders:

| folder | what it holds |
|---|---|
| `tools/` | scripts |

## Next
"""


class ReadLayersTest(unittest.TestCase):
    def test_rows_top_first_with_a_shared_row(self):
        self.assertEqual(check_layers.read_layers(README),
                         [["fuzz", "bench"], ["app"], ["lib"], ["lib/os"]])
        self.assertEqual(check_layers.read_tables(README)[1:], [[["tools"]]])

    def test_a_readme_without_the_table(self):
        for text in ["# tiny\n", "## Layout\n\nNo table here.\n## Next\n| `a/` | b |\n"]:
            with self.subTest(text=text), self.assertRaises(check_layers.LayoutError):
                check_layers.read_layers(text)


class CheckTreeTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        self.write("README.md", README)
        for folder in ["fuzz", "bench", "app", "lib/os", "tools"]:
            os.makedirs(os.path.join(self.root, folder), exist_ok=True)

    def tearDown(self):
        self.folder.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)

    def faults(self):
        tables = check_layers.read_tables(README)
        return check_layers.check_folders(self.root, tables) + check_layers.check_includes(self.root, tables[0])

    def test_includes_down_and_level_pass(self):
        self.write("lib/os/file.h", "#pragma once\n")
        self.write("lib/text.h", '#include "lib/os/file.h"\n')
        self.write("lib/text.cpp", '#include "text.h"\n#include <string>\n#include "generated.h"\n')
        self.write("app/main.cpp", '#include "lib/text.h"\n#include "lib/os/file.h"\n')
        self.write("bench/helper.h", "#pragma once\n")
        self.write("fuzz/fuzz.cpp", '#include "bench/helper.h"\n#include "app/main.cpp"\n')
        self.assertEqual(self.faults(), [])

    def test_include_running_up_names_file_line_and_folders(self):
        self.write("app/app.h", "#pragma once\n")
        self.write("lib/os/file.cpp", '#include "lib/os/file.h"\n// two\n#include "lib/text.h"\n')
        self.write("lib/os/file.h", "#pragma once\n")
        self.write("lib/text.h", "#pragma once\n")
        self.write("lib/text.cpp", '#include "../app/app.h"\n')
        self.assertEqual(sorted(self.faults()), [
            "lib/os/file.cpp:3: lib/os/ includes \"lib/text.h\" from lib/, a layer above it in the README's table",
            "lib/text.cpp:1: lib/ includes \"../app/app.h\" from app/, a layer above it in the README's table",
        ])

    def test_code_outside_the_table_and_a_row_without_its_folder(self):
        os.rmdir(os.path.join(self.root, "bench"))
        self.write("extra/thing.cpp", "int x;\n")
        self.write("tools/tool.h", "#pragma once\n")
        self.write("app/main.cpp", '#include "tools/tool.h"\n')
        self.assertEqual(sorted(self.faults()), sorted([
            "README.md: the layout tables name bench/, which is missing",
            "README.md: the folder extra/ has no row in the layout tables",
            'app/main.cpp:1: includes "tools/tool.h" from a folder outside the table of layers',
            "extra/thing.cpp: its folder has no row in the README's table of layers",
            "tools/tool.h: its folder has no row in the README's table of layers",
        ]))

    def test_a_folder_named_in_no_table(self):
        os.makedirs(os.path.join(self.root, "notes"))
        self.assertEqual(self.faults(), ["README.md: the folder notes/ has no row in the layout tables"])

    def test_build_output_and_hidden_folders_are_passed_over(self):
        self.write(".gitignore", "/build*/\n/out/\n*.swp\n")
        self.write("build/CMakeCache.txt", "")
        self.write("build/lib/generated.cpp", '#include "app/main.cpp"\n')
        self.write("build-cross/linux/CMakeCache.txt", "")
        self.write("build-cross/prefix/windows.h", "")
        self.write("out/package/usr/include/x.h", "")
        self.write("cache/CMakeCache.txt", "")
        self.write(".git/hooks/hook.c", '#include "app/main.cpp"\n')
        self.write("lib/build-step/CMakeCache.txt", "")
        self.write("lib/build-step/generated.cpp", '#include "app/main.cpp"\n')
        self.write("app/main.cpp", "int main() {}\n")
        self.assertEqual(self.faults(), [])


if __name__ == "__main__":
    unittest.main()
