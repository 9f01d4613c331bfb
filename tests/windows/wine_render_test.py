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
import shutil
import subprocess
import sys
import tempfile
import unittest

EXE, LINUX = map(os.path.abspath, sys.argv[1:3])
del sys.argv[1:3]
SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SMALL = os.path.join(SOURCE_DIR, "examples", "small.map")
MEDIUM = os.path.join(SOURCE_DIR, "examples", "medium.map")


def wine(*args, cwd=None):
    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
    env["WINEDEBUG"] = "-all"
    return subprocess.run(["wine", EXE, *args], capture_output=True, env=env, timeout=300, cwd=cwd)


def linux(*args):
    return subprocess.run([LINUX, *args], capture_output=True, timeout=300)


def same_pixels(a, b):
    """ImageMagick's count of differing pixels, 0 when the pictures agree."""
    run = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True, text=True)
    return run.stderr.strip()


def psnr(a, b):
    """ImageMagick's PSNR of two pictures in dB."""
    run = subprocess.run(["compare", "-metric", "PSNR", a, b, "null:"], capture_output=True, text=True)
    return float("inf") if run.stderr.startswith("inf") else float(run.stderr.split()[0])


def identify(path):
    return subprocess.run(["identify", "-format", "%m %wx%h", path], capture_output=True, text=True).stdout


class LossyFormatsAndCells(unittest.TestCase):
    def test_jpeg_through_the_imaging_component(self):
        """JPEG at the default quality and at one asked for, against the
        Linux program's lossless picture of the same options."""
        cases = {
            "default quality": ["--fit", "320"],
            "quality 40": ["--fit", "320", "--quality", "40"],
            "jpeg extension, full size": ["--region", "0,0,9,4", "--quality", "$5A"],
        }
        with tempfile.TemporaryDirectory(prefix="tilescribe-render-wine-") as d:
            for name, options in cases.items():
                with self.subTest(name):
                    ext = ".jpeg" if "extension" in name else ".jpg"
                    mine, theirs = os.path.join(d, "w" + ext), os.path.join(d, "l.png")
                    run = wine(*options, MEDIUM, "-o", mine)
                    self.assertEqual((run.returncode, run.stderr), (0, b""))
                    lossless = [o for o in options if o not in ("--quality", "40", "$5A")]
                    self.assertEqual(linux(*lossless, MEDIUM, "-o", theirs).returncode, 0)
                    self.assertEqual(identify(mine), identify(theirs).replace("PNG", "JPEG"))
                    self.assertGreaterEqual(psnr(mine, theirs), 25 if "40" in options else 29)
                    self.assertLess(psnr(mine, theirs), float("inf"))

    def test_cells_hold_the_linux_pixels(self):
        cases = {
            "padded": ["--fit", "300x200", "--pad", "#336699", "--region", "0,0,20,5"],
            "padded in a box of N": ["--fit", "250", "--pad", "white", "--region", "0,0,4,20"],
            "cropped": ["--fit", "201x121", "--crop", "--region", "0,0,20,5"],
        }
        with tempfile.TemporaryDirectory(prefix="tilescribe-render-wine-") as d:
            for name, options in cases.items():
                with self.subTest(name):
                    for fmt in ("png", "bmp"):
                        mine, theirs = os.path.join(d, "w." + fmt), os.path.join(d, "l." + fmt)
                        run = wine(*options, MEDIUM, "-o", mine)
                        self.assertEqual((run.returncode, run.stderr), (0, b""))
                        self.assertEqual(linux(*options, MEDIUM, "-o", theirs).returncode, 0)
                        self.assertEqual(same_pixels(mine, theirs), "0")


class TheExecutable(unittest.TestCase):
    def test_is_a_console_program_importing_only_system_libraries(self):
        dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", EXE], capture_output=True, text=True,
                              check=True).stdout
        self.assertIn("(Windows CUI)", dump)
        # No USER32 or GDI32: it has no presentation, not even a message box.
        self.assertEqual(sorted(re.findall(r"DLL Name: (\S+)", dump)),
                         ["ADVAPI32.dll", "KERNEL32.dll", "OLEAUT32.dll", "msvcrt.dll", "ole32.dll"])


def readme_batch_file():
    """The README's batch file for cmd.exe, as written there."""
    with open(os.path.join(SOURCE_DIR, "README.md"), encoding="utf-8") as f:
        text = f.read()
    return re.search(r"```bat\n(.*?)```", text[text.index("### Batch use"):], flags=re.S).group(1)


class ManyMaps(unittest.TestCase):
    """Many maps in one run of tilescribe-render.exe: each picture with the
    Linux program's pixels, each map's line, the README's batch file."""

    def prepare(self, d):
        os.mkdir(os.path.join(d, "maps"))
        shutil.copyfile(SMALL, os.path.join(d, "maps", "a.map"))
        shutil.copyfile(MEDIUM, os.path.join(d, "maps", "b.map"))
        shutil.copyfile(EXE, os.path.join(d, "tilescribe-render.exe"))

    def check_gallery(self, d, folder):
        for name in ("a", "b"):
            theirs = os.path.join(d, "l-%s.png" % name)
            self.assertEqual(linux("--fit", "320", os.path.join(d, "maps", name + ".map"), "-o", theirs).returncode, 0)
            self.assertEqual(same_pixels(os.path.join(d, folder, name + ".png"), theirs), "0", name)

    def test_a_pattern_and_a_line_for_each_map(self):
        with tempfile.TemporaryDirectory(prefix="tilescribe-render-wine-") as d:
            self.prepare(d)
            os.mkdir(os.path.join(d, "out"))
            run = wine("--fit", "320", "-j", "2", "-o", "out\\%n.png", "maps\\a.map", "maps\\b.map", "maps\\none.map", cwd=d)
            self.assertEqual(run.returncode, 3, run.stderr)
            self.assertEqual(sorted(run.stderr.decode().splitlines()), [
                "tilescribe-render: maps\\a.map: written to out\\a.png",
                "tilescribe-render: maps\\b.map: written to out\\b.png",
                "tilescribe-render: maps\\none.map: No such file or directory",
            ])
            self.assertEqual(sorted(os.listdir(os.path.join(d, "out"))), ["a.png", "b.png"])
            self.check_gallery(d, "out")

    def test_the_readme_batch_file(self):
        with tempfile.TemporaryDirectory(prefix="tilescribe-render-wine-") as d:
            self.prepare(d)
            with open(os.path.join(d, "gallery.bat"), "w", newline="\r\n") as f:
                f.write(readme_batch_file())
            env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
            env["WINEDEBUG"] = "-all"
            run = subprocess.run(["wine", "cmd", "/c", "gallery.bat"], capture_output=True, env=env, timeout=300, cwd=d)
            self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
            # cmd echoes each command: only a line of its own is the warning.
            self.assertNotIn(b"some maps failed", run.stdout.splitlines(), run.stdout)
            self.assertEqual(sorted(os.listdir(os.path.join(d, "gallery"))), ["a.png", "b.png"])
            self.check_gallery(d, "gallery")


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
                with self.subTest(map=os.path.basename(map_path), options=" ".join(options)):
                    fmt = options[1]
                    mine, theirs = os.path.join(d, "w%d.%s" % (n, fmt)), os.path.join(d, "l%d.%s" % (n, fmt))
                    run = wine(*options, map_path, "-o", mine)
                    self.assertEqual((run.returncode, run.stderr), (0, b""))
                    self.assertEqual(linux(*options, map_path, "-o", theirs).returncode, 0)
                    self.assertEqual(same_pixels(mine, theirs), "0")
                    if fmt == "bmp":
                        with open(mine, "rb") as a, open(theirs, "rb") as b:
                            self.assertEqual(a.read(), b.read(), "BMP bytes")

    def test_tiles_hold_the_linux_pixels_and_the_viewer(self):
        # Every tile of both layers, edge tiles and their transparency
        # included, and the viewer's files, as the Linux program writes them.
        with tempfile.TemporaryDirectory(prefix="tilescribe-render-wine-") as d:
            run = wine("--tiles", "w", "--region", "2,3,60,50", MEDIUM, cwd=d)
            self.assertEqual((run.returncode, run.stderr), (0, b""))
            self.assertEqual(linux("--tiles", os.path.join(d, "l"), "--region", "2,3,60,50", MEDIUM).returncode, 0)
            files = sorted(os.path.relpath(os.path.join(r, f), os.path.join(d, "l"))
                           for r, _, fs in os.walk(os.path.join(d, "l")) for f in fs)
            mine = sorted(os.path.relpath(os.path.join(r, f), os.path.join(d, "w"))
                          for r, _, fs in os.walk(os.path.join(d, "w")) for f in fs)
            self.assertEqual(mine, files)
            tiles = [f for f in files if f.endswith(".png") and f.split(os.sep)[0] in ("trees", "terrain")]
            self.assertGreater(len(tiles), 10)
            for name in tiles:
                with self.subTest(tile=name):
                    # RGBA compared as such: the transparent part counts.
                    self.assertEqual(same_pixels(os.path.join(d, "w", name), os.path.join(d, "l", name)), "0")
            for name in ("index.html", "viewer/leaflet.js", "viewer/LICENSE.leaflet", "viewer/names.js", "cells.js"):
                with open(os.path.join(d, "w", name), "rb") as a, open(os.path.join(d, "l", name), "rb") as b:
                    self.assertEqual(a.read(), b.read(), name)

    def test_standard_output_carries_the_picture(self):
        run = wine("-o", "-", SMALL)
        self.assertEqual(run.returncode, 0, run.stderr)
        with tempfile.TemporaryDirectory(prefix="tilescribe-render-wine-") as d:
            mine, theirs = os.path.join(d, "w.png"), os.path.join(d, "l.png")
            with open(mine, "wb") as f:
                f.write(run.stdout)
            linux(SMALL, "-o", theirs)
            self.assertEqual(same_pixels(mine, theirs), "0")


class StandardOutputOnTheMap(unittest.TestCase):
    """A shell that opens standard output on the map (">> a.map", "1<> a.map")
    gets status 5 and the map as it was, as with -o naming the map."""

    def test_is_refused_and_the_map_stays(self):
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        env["WINEDEBUG"] = "-all"
        refused = b"tilescribe-render: standard output: is the map file itself\n"
        cases = [
            ("appended", ["bash", "-c", 'wine "$0" -o - --region 0,0,1,1 a.map >> a.map', EXE], 5, refused),
            ("opened for reading and writing", ["bash", "-c", 'wine "$0" -o - --region 0,0,1,1 a.map 1<> a.map', EXE], 5, refused),
            # cmd's own redirection holds the map open for writing, which
            # the reader does not share: the map cannot even be read.
            ("appended by cmd", ["wine", "cmd", "/c", "tilescribe-render.exe -o - --region 0,0,1,1 a.map >> a.map"], 3, None),
        ]
        with open(SMALL, "rb") as f:
            original = f.read()
        for name, command, status, message in cases:
            with self.subTest(name), tempfile.TemporaryDirectory(prefix="tilescribe-render-wine-") as d:
                with open(os.path.join(d, "a.map"), "wb") as f:
                    f.write(original)
                if command[0] == "wine":
                    shutil.copy(EXE, os.path.join(d, "tilescribe-render.exe"))
                run = subprocess.run(command, cwd=d, capture_output=True, env=env, timeout=300)
                self.assertEqual(run.returncode, status, run.stderr)
                if message is not None:
                    self.assertEqual(run.stderr, message)
                with open(os.path.join(d, "a.map"), "rb") as f:
                    self.assertTrue(f.read() == original, "the map was written")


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
                with self.subTest(args=" ".join(os.path.basename(a) for a in args)):
                    got, want = wine(*args), linux(*args)
                    self.assertEqual((got.returncode, got.stderr), (want.returncode, want.stderr))
                    self.assertNotEqual(got.returncode, 0)
            self.assertEqual(os.listdir(os.path.join(d)), ["short.map"], "nothing left behind")

    def test_webp_is_refused_with_its_reason(self):
        with tempfile.TemporaryDirectory(prefix="tilescribe-render-wine-") as d:
            out = os.path.join(d, "x.webp")
            run = wine(SMALL, "-o", out)
            self.assertEqual(run.returncode, 5)
            self.assertEqual(run.stderr.decode(), "tilescribe-render: %s: WebP is not available on Windows; write PNG, JPEG or BMP\n" % out)
            self.assertEqual(os.listdir(d), [])

    def test_transparent_padding_is_refused_with_its_reason(self):
        with tempfile.TemporaryDirectory(prefix="tilescribe-render-wine-") as d:
            out = os.path.join(d, "x.png")
            run = wine(SMALL, "--fit", "300x200", "--pad", "transparent", "-o", out)
            self.assertEqual(run.returncode, 5)
            self.assertEqual(run.stderr.decode(),
                             "tilescribe-render: %s: transparent pixels are not available on Windows; pad with a colour\n" % out)
            self.assertEqual(os.listdir(d), [])


    def test_a_read_only_old_output_is_named_as_the_cause(self):
        """The system's own words for why (not "the system refused it"), and
        that the old file is still there."""
        with tempfile.TemporaryDirectory(prefix="tilescribe-render-wine-") as d:
            out = os.path.join(d, "kept.png")
            with open(out, "wb") as f:
                f.write(b"old")
            os.chmod(out, 0o444)
            run = wine(SMALL, "-o", out)
            self.assertEqual(run.returncode, 5)
            self.assertRegex(run.stderr.decode(), "^tilescribe-render: %s: cannot create the file: "
                             "(?!the system refused it)\\w[^.;]*; the old file is still there\n$" % re.escape(out))
            with open(out, "rb") as f:
                self.assertEqual(f.read(), b"old")
            self.assertEqual(os.listdir(d), ["kept.png"])


def folder_files(folder):
    """Every file below the folder, by its path inside it, with its bytes."""
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, folder)] = f.read()
    return files


class CommandLine(unittest.TestCase):
    """tilescribe-render.exe splits its command line as the system does
    (CommandLineToArgvW), so that a list of arguments reaches it whole as
    Python's subprocess hands it over: Wine builds the command line from the
    list by the very rules of subprocess.list2cmdline (blanks in double
    quotes, a double quote escaped with a backslash, backslashes before one
    doubled). Each case: the file drawn, the status and line, and no other
    file touched. Beside 'x.map lie x.map and an old x.png, which a single
    quote taken as tilescribe's quoting would draw and replace."""

    HELP = "; try 'tilescribe-render --help'\n"
    CASES = (
        # name, arguments, status, standard error, the file made
        ("single quote starting the map's name", ["'x.map"], 0, "", "'x.png"),
        ("blank in the map's name", ["a b.map"], 0, "", "a b.png"),
        ("backslashes and blanks", ["-o", "sub\\out put.bmp", "sub\\c d.map"], 0, "", os.path.join("sub", "out put.bmp")),
        ("single quotes around a blank", ["--info", "'a", "b.map'"], 2, "extra operand 'b.map'': --info takes one map" + HELP, None),
        ("double quote alone", ["--info", "x.map", '"'], 2, "extra operand '\"': --info takes one map" + HELP, None),
        ("backslashes before a double quote", ["--format", 'a\\"b\\', "x.map"], 2,
         "--format: unknown format 'a\\\"b\\' (bmp, png, webp or jpeg)" + HELP, None),
    )

    def test_arguments_arrive_as_subprocess_gives_them(self):
        with open(SMALL, "rb") as f:
            small = f.read()
        for name, args, status, err, made in self.CASES:
            with self.subTest(name), tempfile.TemporaryDirectory(prefix="tilescribe-render-wine-") as d:
                os.mkdir(os.path.join(d, "sub"))
                for map_name in ("'x.map", "x.map", "a b.map", os.path.join("sub", "c d.map")):
                    with open(os.path.join(d, map_name), "wb") as f:
                        f.write(small)
                with open(os.path.join(d, "x.png"), "wb") as f:
                    f.write(b"an old picture")
                before = folder_files(d)

                run = wine(*args, cwd=d)

                self.assertEqual((run.returncode, run.stderr.decode()),
                                 (status, "tilescribe-render: " + err if err else ""))
                after = folder_files(d)
                if made:
                    self.assertIn(made, sorted(after))
                    signature = b"\x89PNG" if made.endswith(".png") else b"BM"
                    self.assertEqual(after.pop(made)[:len(signature)], signature)
                self.assertEqual(after, before, "no other file touched")


if __name__ == "__main__":
    unittest.main()
