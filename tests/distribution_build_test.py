#!/usr/bin/env python3
"""The distribution build (TILESCRIBE_STANDALONE=OFF), as a package makes it:
configured and built in a folder of the test build's own, installed under
/usr into a scratch DESTDIR, and compared with the standalone build's
programs. The programs use the system's C++ runtime and take the artwork from
libtilescribe; the desktop module is a file of its own under
<libdir>/tilescribe/, which the installed program finds from where it lies
and loads when a display is named.

    distribution_build_test.py <cmake> <source dir> <build folder> <libdir> <werror ON|OFF>
                               <standalone tilescribe> <standalone tilescribe-render>
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from desktop_testing import ENTER, DesktopCase  # noqa: E402

CMAKE, SOURCE, BUILD, LIBDIR, WERROR, STANDALONE_TILESCRIBE, STANDALONE_RENDER = sys.argv[1:8]
del sys.argv[1:8]
PROGRAMS = ("tilescribe", "tilescribe-render")
SMALL_MAP = os.path.join(SOURCE, "examples", "small.map")
WRONG_NUMBER = "Error: Wrong number of paramiters specified. "


def must_run(command, **options):
    run = subprocess.run(command, capture_output=True, text=True, stdin=subprocess.DEVNULL, **options)
    if run.returncode != 0:
        raise AssertionError(" ".join(command) + " failed:\n" + run.stdout + run.stderr)
    return run.stdout


class Installed:
    """The distribution build, built and installed under /usr below a
    scratch DESTDIR."""

    def __init__(self):
        must_run([CMAKE, "-S", SOURCE, "-B", BUILD, "-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=OFF",
                  "-DTILESCRIBE_STANDALONE=OFF", "-DTILESCRIBE_WERROR=" + WERROR, "--log-level=WARNING"], timeout=600)
        must_run([CMAKE, "--build", BUILD, "-j", str(os.cpu_count() or 2), "--target", "tilescribe",
                  "tilescribe-render", "tilescribe_library", "tilescribe_desktop", "install_files"], timeout=3000)
        self.folder = tempfile.TemporaryDirectory(prefix="tilescribe-distribution-")
        self.root = os.path.join(self.folder.name, "root")
        for component in ("Unspecified", "library"):
            must_run([CMAKE, "--install", BUILD, "--prefix", "/usr", "--component", component],
                     env=dict(os.environ, DESTDIR=self.root), timeout=600)
        self.bin = os.path.join(self.root, "usr", "bin")
        self.libdir = os.path.join(self.root, "usr", LIBDIR)
        # The library from the DESTDIR, as the system's loader finds it under /usr.
        self.env = dict(os.environ, LD_LIBRARY_PATH=self.libdir)
        self.env.pop("DISPLAY", None)

    def program(self, name):
        return os.path.join(self.bin, name)


class DistributionBuild(DesktopCase):
    @classmethod
    def setUpClass(cls):
        cls.installed = Installed()
        super().setUpClass()
        cls.env = dict(cls.env, LD_LIBRARY_PATH=cls.installed.libdir)

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        cls.installed.folder.cleanup()

    def test_programs_use_the_shared_runtime_and_library(self):
        for name in PROGRAMS:
            for where, path in (("built", os.path.join(BUILD, name)), ("installed", self.installed.program(name))):
                with self.subTest(program=name, where=where):
                    needed = re.findall(r"\(NEEDED\).*\[(.*)\]", must_run(["readelf", "-d", path]))
                    self.assertIn("libstdc++.so.6", needed)
                    self.assertIn("libtilescribe.so.0", needed)
                    self.assertFalse([n for n in needed if re.search("fltk|libX", n)], needed)

    def test_programs_carry_neither_module_nor_artwork(self):
        for name in PROGRAMS:
            with self.subTest(program=name):
                with open(self.installed.program(name), "rb") as f:
                    data = f.read()
                self.assertEqual(data.find(b"\x7fELF", 1), -1, "an ELF file inside")
                symbols = must_run(["nm", os.path.join(BUILD, name)])
                self.assertNotIn("ts_ilTiles0_pictures_begin", symbols)
                self.assertNotIn("ts_reduced_artwork_begin", symbols)
        # The library carries them, once.
        library = must_run(["nm", os.path.join(BUILD, "libtilescribe.so")])
        self.assertIn("ts_ilTiles0_pictures_begin", library)

    def test_module_is_installed_under_libdir(self):
        module = os.path.join(self.installed.libdir, "tilescribe", "tilescribe_desktop.so")
        self.assertTrue(os.path.isfile(module), module)
        self.assertEqual(sorted(os.listdir(self.installed.bin)), sorted(PROGRAMS))
        self.assertEqual(sorted(os.listdir(os.path.join(self.installed.libdir, "tilescribe"))),
                         ["tilescribe_desktop.so"])

    def test_installed_programs_draw_what_the_standalone_ones_draw(self):
        cases = (
            ("tilescribe", STANDALONE_TILESCRIBE, ["Y", SMALL_MAP, "out.bmp", "2", "3", "17", "20"]),
            ("tilescribe-render", STANDALONE_RENDER, [SMALL_MAP, "-o", "out.bmp"]),
            ("tilescribe-render thumbnail", STANDALONE_RENDER, [SMALL_MAP, "--fit", "120", "-o", "out.bmp"]),
        )
        for name, standalone, args in cases:
            with self.subTest(name):
                pictures = []
                for program in (standalone, self.installed.program(name.split()[0])):
                    with tempfile.TemporaryDirectory(prefix="tilescribe-distribution-run-") as folder:
                        run = subprocess.run([program, *args], cwd=folder, env=self.installed.env,
                                             capture_output=True, text=True, stdin=subprocess.DEVNULL, timeout=300)
                        self.assertEqual((run.returncode, run.stderr), (0, ""), program)
                        with open(os.path.join(folder, "out.bmp"), "rb") as f:
                            pictures.append(f.read())
                self.assertGreater(len(pictures[0]), 54)
                self.assertTrue(pictures[0] == pictures[1], "the pictures differ")

    def test_installed_program_shows_its_dialog_with_the_installed_module(self):
        module = os.path.realpath(os.path.join(self.installed.libdir, "tilescribe", "tilescribe_desktop.so"))
        with self.running(self.installed.program("tilescribe"), "Y") as process:
            self.desktop.wait_mapped_window("^Error$")
            with open(f"/proc/{process.pid}/maps") as f:
                mapped = {line.split()[-1] for line in f if line.count(" ") >= 5 and "/" in line}
            self.assertIn(module, mapped)
            self.assertFalse([m for m in mapped if m.startswith("/memfd:")], mapped)
            self.desktop.keys(*ENTER)
            self.assertEqual(self.finish(process), "")


if __name__ == "__main__":
    unittest.main(verbosity=2)
