#!/usr/bin/env python3
"""The real tilescribe-render.exe under Wine, beside the Linux build's
tilescribe-render: a console program importing only system libraries; PNG
(through the Windows Imaging Component), BMP and thumbnails with the Linux
program's pixels (read by ImageMagick); standard output; and each failure
with the Linux program's status and line.

    wine_render_test.py <tilescribe-render.exe> <Linux tilescribe-render>
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

EXE, LINUX = map(os.path.abspath, sys.argv[1:3])
del sys.argv[1:3]
SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SMALL = os.path.join(SOURCE_DIR, "examples", "small.map")
MEDIUM = os.path.join(SOURCE_DIR, "examples", "medium.map")


def wine(*args):
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    env["WINEDEBUG"] = "-all"
    return subprocess.run(["wine", EXE, *args], capture_output=True, env=env, timeout=300)


def linux(*args):
    return subprocess.run([LINUX, *args], capture_output=True, timeout=300)


def same_pixels(a, b):
    """ImageMagick's count of differing pixels, 0 when the pictures agree."""
    run = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    return run.stderr.strip()


class TheExecutable(unittest.TestCase):
    def test_is_a_console_program_importing_only_system_libraries(self):
        dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", EXE], capture_output=True, text=True,
                              check=True).stdout
        self.assertIn("(Windows CUI)", dump)
        self.assertEqual(sorted(re.findall(r"DLL Name: (\S+)", dump)),
                         ["GDI32.dll", "KERNEL32.dll", "OLEAUT32.dll", "USER32.dll", "msvcrt.dll", "ole32.dll"])


class Pictures(unittest.TestCase):
    def test_formats_and_thumbnails_hold_the_linux_pixels(self):
        cases = [
            (SMALL, ["--format", "png"]),
            (SMALL, ["--format", "bmp", "--no-trees"]),
            (MEDIUM, ["--format", "png", "--region", "3,5,40,-1"]),
            (MEDIUM, ["--format", "png", "--fit", "320"]),
            (MEDIUM, ["--format", "bmp", "--size", "x100", "--no-trees"]),
            (SMALL, ["--format", "png", "--minimap"]),
        ]
        with tempfile.TemporaryDirectory(prefix="tilescribe-render-wine-") as d:
            for n, (map_path, options) in enumerate(cases):
                fmt = options[1]
                mine, theirs = os.path.join(d, "w%d.%s" % (n, fmt)), os.path.join(d, "l%d.%s" % (n, fmt))
                run = wine(*options, map_path, "-o", mine)
                self.assertEqual((run.returncode, run.stderr), (0, b""), options)
                self.assertEqual(linux(*options, map_path, "-o", theirs).returncode, 0)
                self.assertEqual(same_pixels(mine, theirs), "0", options)
                if fmt == "bmp":
                    with open(mine, "rb") as a, open(theirs, "rb") as b:
                        self.assertEqual(a.read(), b.read(), "BMP bytes")

    def test_standard_output_carries_the_picture(self):
        run = wine("-o", "-", SMALL)
        self.assertEqual(run.returncode, 0, run.stderr)
        with tempfile.TemporaryDirectory(prefix="tilescribe-render-wine-") as d:
            mine, theirs = os.path.join(d, "w.png"), os.path.join(d, "l.png")
            with open(mine, "wb") as f:
                f.write(run.stdout)
            linux(SMALL, "-o", theirs)
            self.assertEqual(same_pixels(mine, theirs), "0")


class Failures(unittest.TestCase):
    def test_each_has_the_linux_status_and_line(self):
        with tempfile.TemporaryDirectory(prefix="tilescribe-render-wine-") as d:
            short = os.path.join(d, "short.map")
            with open(SMALL, "rb") as f, open(short, "wb") as out:
                out.write(f.read()[:2000])
            cases = [
                ["--colour", SMALL],
                [],
                ["--region", "0,0,abc,1", SMALL],
                [os.path.join(d, "none.map")],
                [short],
                ["--region", "0,0,99,1", SMALL],
                [SMALL, "-o", os.path.join(d, "no", "folder", "x.png")],
                [SMALL, "--size", "5000x"],
            ]
            for args in cases:
                got, want = wine(*args), linux(*args)
                self.assertEqual((got.returncode, got.stderr), (want.returncode, want.stderr), args)
                self.assertNotEqual(got.returncode, 0, args)
            self.assertEqual(os.listdir(os.path.join(d)), ["short.map"], "nothing left behind")

    def test_webp_is_refused_with_its_reason(self):
        with tempfile.TemporaryDirectory(prefix="tilescribe-render-wine-") as d:
            out = os.path.join(d, "x.webp")
            run = wine(SMALL, "-o", out)
            self.assertEqual(run.returncode, 5)
            self.assertEqual(run.stderr.decode(), "tilescribe-render: %s: WebP is not available on Windows; write PNG or BMP\n" % out)
            self.assertEqual(os.listdir(d), [])


if __name__ == "__main__":
    unittest.main()
