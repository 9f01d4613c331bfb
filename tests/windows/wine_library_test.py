#!/usr/bin/env python3
"""The C library's Windows build under Wine: tilescribe.dll importing only
system libraries and exporting the tilescribe_* functions alone, and the C
example, linked against the import library, drawing the Linux program's
pixels.

    wine_library_test.py <tilescribe.dll> <draw_map_example.exe> <Linux tilescribe-render>
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

DLL, EXAMPLE, LINUX = map(os.path.abspath, sys.argv[1:4])
del sys.argv[1:4]
SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
HEADER = os.path.join(SOURCE_DIR, "include", "tilescribe", "tilescribe.h")


def dump(path):
    return subprocess.run(["x86_64-w64-mingw32-objdump", "-p", path], capture_output=True, text=True,
                          check=True).stdout


def same_pixels(a, b):
    """ImageMagick's count of differing pixels, 0 when the pictures agree."""
    run = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    return run.stderr.strip()


class TheLibrary(unittest.TestCase):
    def test_imports_only_system_libraries(self):
        imports = sorted(re.findall(r"DLL Name: (\S+)", dump(DLL)))
        self.assertTrue(set(imports) <= {"ADVAPI32.dll", "GDI32.dll", "KERNEL32.dll", "OLEAUT32.dll", "USER32.dll",
                                         "msvcrt.dll", "ole32.dll"}, imports)

    def test_exports_the_headers_functions_alone(self):
        with open(HEADER) as header:
            declared = set(re.findall(r"TILESCRIBE_API[^;(]*\b(tilescribe_\w+)\(", header.read()))
        table = dump(DLL).split("[Ordinal/Name Pointer] Table")[1].split("\n\n")[0]
        exported = set(re.findall(r"\[\s*\d+\]\s+(\S+)", table))
        self.assertEqual(len(declared), 20)
        self.assertEqual(exported, declared)


class TheExample(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="tilescribe-wine-library-")
        self.addCleanup(shutil.rmtree, self.dir)
        for built in (DLL, EXAMPLE):
            shutil.copy(built, self.dir)

    def test_draws_the_linux_programs_pixels(self):
        small = os.path.join(SOURCE_DIR, "examples", "small.map")
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        env["WINEDEBUG"] = "-all"
        run = subprocess.run(["wine", os.path.join(self.dir, os.path.basename(EXAMPLE)), small, "small.bmp", "120"],
                             capture_output=True, text=True, env=env, cwd=self.dir, timeout=300)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertRegex(run.stdout, r"24 x 24 cells \(libtilescribe \d+\.\d+\.\d+\)\r?\n"
                                     r"thumbnail: 120 x 120 pixels, the middle one #[0-9a-f]{6}\r?\n"
                                     r"small.bmp: written")
        linux = os.path.join(self.dir, "linux.bmp")
        subprocess.run([LINUX, small, "-o", linux], check=True, timeout=300)
        with open(os.path.join(self.dir, "small.bmp"), "rb") as got, open(linux, "rb") as want:
            self.assertTrue(got.read() == want.read())
        self.assertEqual(same_pixels(os.path.join(self.dir, "small.bmp"), linux), "0")

    def test_refuses_webp_as_the_windows_program_does(self):
        small = os.path.join(SOURCE_DIR, "examples", "small.map")
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        env["WINEDEBUG"] = "-all"
        run = subprocess.run(["wine", os.path.join(self.dir, os.path.basename(EXAMPLE)), small, "small.webp"],
                             capture_output=True, text=True, env=env, cwd=self.dir, timeout=300)
        self.assertEqual(run.returncode, 5, run.stderr)
        self.assertEqual(run.stderr.replace("\r\n", "\n"),
                         "draw_map: small.webp: WebP is not available on Windows; write PNG, JPEG or BMP\n")
        self.assertEqual(sorted(os.listdir(self.dir)), sorted(os.path.basename(f) for f in (DLL, EXAMPLE)))


if __name__ == "__main__":
    unittest.main(verbosity=2)
