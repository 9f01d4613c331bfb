#!/usr/bin/env python3
"""The real tilescribe.exe under Wine.

Without a display, in the test run's Wine prefix (WINEPREFIX, made by the
wine_prefix fixture): pictures byte for byte equal to the Linux build's on
random maps and rectangles, the messages on standard error equal to Linux's,
and the output faults Windows has. On a private X desktop (Xvfb with
openbox, tests/support/desktop_testing.py) with a Wine prefix of its own:
each dialog kind with its caption, text (read through Ctrl+C), buttons and
keys, the status window while a dialog waits, and names with blanks and
letters beyond ASCII.

    wine_program_test.py <tilescribe.exe> <dialog_probe.exe> <window_probe.exe> <hold_file.exe>
                         <Linux tilescribe> <build dir>
"""
import os
import random
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile
from contextlib import contextmanager

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from desktop_testing import (CLOSE_BOX, DEADLINE, ENTER, ESCAPE, STATUS_NAME, UNEXPECTED_TAIL, USAGE,  # noqa: E402
                             DesktopCase, map_bytes)

EXE, PROBE, WINDOW_PROBE, HOLD_FILE, LINUX_TILESCRIBE, BUILD_DIR = map(os.path.abspath, sys.argv[1:7])
del sys.argv[1:7]

SEED = 14
SOURCE_DIR = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def wine_env(base, prefix):
    env = {k: v for k, v in base.items() if k not in ("WINEDEBUG", "WINEPREFIX")}
    env.update(WINEPREFIX=prefix, WINEDEBUG="-all")
    return env


def random_map(rng, width, height):
    """A map of random cells: any terrain, any rotation byte (its high bits
    are ignored), an object on about one cell in three."""
    out = bytearray([width, rng.randrange(256), 0, 0, height, 0, rng.randrange(256), 0])
    for _ in range(width * height):
        record = bytearray(rng.randrange(256) for _ in range(23))
        if rng.random() < 0.66:
            record[5] = 255
        out += record
    return bytes(out)


def unexpected(title, message):
    """The unexpected-error dialog as standard error shows it."""
    text = message if message.endswith(".") else message + "."
    return title + ": " + (text + UNEXPECTED_TAIL).replace("\r", "\n") + "\n"


WRITING = ".tilescribe-writing"


def fnv1a(text):
    """The 8 hex digits that name a system in its temporaries' names."""
    value = 2166136261
    for byte in text.encode():
        value = ((value ^ byte) * 16777619) % 2**32
    return f"{value:08x}"


def windows_token(env):
    """The Wine prefix's: its MachineGuid."""
    query = subprocess.run(["wine", "reg", "query", "HKLM\\SOFTWARE\\Microsoft\\Cryptography", "/v", "MachineGuid"],
                           env=env, capture_output=True, text=True, timeout=DEADLINE, check=True).stdout
    return fnv1a(re.search(r"MachineGuid\s+REG_SZ\s+(\S+)", query).group(1))


def linux_token():
    """This boot's and PID namespace's."""
    with open("/proc/sys/kernel/random/boot_id") as f:
        boot = f.read().strip()
    namespace = os.stat("/proc/self/ns/pid")
    return fnv1a(f"{boot}/{namespace.st_dev}:{namespace.st_ino}")


def leftovers(folder, known):
    """Files in the folder that the test did not put there."""
    return sorted(set(os.listdir(folder)) - set(known))


class TheExecutable(unittest.TestCase):
    """One file that runs where it is copied, and the zip it ships in."""

    def test_imports_only_system_libraries(self):
        dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", EXE], capture_output=True, text=True,
                              check=True).stdout
        self.assertIn("(Windows GUI)", dump)
        # ADVAPI32 reads the machine's identity; GDI32 measures a message in its box's font.
        self.assertEqual(sorted(re.findall(r"DLL Name: (\S+)", dump)),
                         ["ADVAPI32.dll", "GDI32.dll", "KERNEL32.dll", "USER32.dll", "msvcrt.dll"])

    def test_package_holds_the_program_its_papers_and_maps(self):
        with tempfile.TemporaryDirectory(prefix="tilescribe-package-") as build:
            zips = [read_bytes(make_zip(build)) for _ in range(2)]
            self.assertEqual(zips[0], zips[1], "the same files give the same zip")
            with zipfile.ZipFile(make_zip(build)) as z:
                maps = ["tilescribe/examples/" + n for n in source_files("examples", ".map")]
                docs = ["tilescribe/docs/" + n for n in source_files("docs", ".md", ".png")]
                papers = ["tilescribe/README.md", "tilescribe/LICENSE", "tilescribe/LICENSE.leaflet", "tilescribe/render.cmd",
                          "tilescribe/render.ps1"]
                programs = ["tilescribe/tilescribe.exe", "tilescribe/tilescribe-render.exe"]
                library = ["tilescribe/library/tilescribe.dll", "tilescribe/library/libtilescribe.dll.a",
                           "tilescribe/library/include/tilescribe/tilescribe.h", "tilescribe/library/draw_map.c"]
                self.assertEqual(z.namelist(), sorted([*programs, *papers, *docs, *maps, *library]))
                self.assertEqual(z.read("tilescribe/tilescribe.exe"), read_bytes(EXE))
                self.assertEqual(z.read("tilescribe/LICENSE"), read_bytes(os.path.join(SOURCE_DIR, "LICENSE")))
                # Leaflet's, which tilescribe-render.exe carries for the --tiles viewer.
                self.assertEqual(z.read("tilescribe/LICENSE.leaflet"), read_bytes("/usr/share/doc/libjs-leaflet/copyright"))
                # Every relative link of the README leads to a file in the zip.
                links = re.findall(r"\]\(([^)\s#]+)", z.read("tilescribe/README.md").decode())
                self.assertTrue(links)
                for link in links:
                    if "://" not in link:
                        self.assertIn("tilescribe/" + link, z.namelist())


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def source_files(folder, *endings):
    """The names of the files in a folder of the sources that end so, sorted."""
    return sorted(n for n in os.listdir(os.path.join(SOURCE_DIR, folder)) if n.endswith(endings))


def make_zip(build):
    """Packs EXE and tilescribe-render.exe and the library beside it with the
    package script in a scratch build folder; returns the zip's path."""
    shutil.copy(EXE, build)
    for beside in ["tilescribe-render.exe", "tilescribe.dll", "libtilescribe.dll.a"]:
        shutil.copy(os.path.join(os.path.dirname(EXE), beside), build)
    subprocess.run([os.path.join(SOURCE_DIR, "scripts", "windows-package.sh"), build], check=True,
                   capture_output=True)
    return os.path.join(build, "tilescribe-windows-x86_64.zip")


class Headless(unittest.TestCase):
    """No display: the run's own prefix, whose Wine has no desktop to show."""

    @classmethod
    def setUpClass(cls):
        cls.env = wine_env({k: v for k, v in os.environ.items() if k != "DISPLAY"}, os.environ["WINEPREFIX"])

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="tilescribe-wine-")
        self.addCleanup(self.remove_dir)

    def remove_dir(self):
        for root, folders, files in os.walk(self.dir):
            for name in folders + files:
                os.chmod(os.path.join(root, name), 0o755)
        shutil.rmtree(self.dir)

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def windows_run(self, *args):
        return subprocess.run(["wine", EXE, *args], cwd=self.dir, env=self.env, capture_output=True,
                              timeout=DEADLINE * 3)

    def linux_run(self, *args):
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        return subprocess.run([LINUX_TILESCRIBE, *args], cwd=self.dir, env=env, capture_output=True,
                              timeout=DEADLINE * 3)

    def test_pictures_equal_the_linux_builds(self):
        rng = random.Random(SEED)
        shutil.copy(os.path.join(SOURCE_DIR, "examples", "medium.map"), self.path("medium.map"))
        cases = [("medium", "Y", 0, 0, -1, -1)]
        for n in range(14):
            width, height = rng.randint(3, 40), rng.randint(3, 40)
            self.write(f"random{n}.map", random_map(rng, width, height))
            # At least two columns and rows; the last column and row are never drawn.
            x0, y0 = rng.randrange(width - 2), rng.randrange(height - 2)
            x1 = rng.choice([-1, rng.randint(x0 + 1, width - 2)])
            y1 = rng.choice([-1, rng.randint(y0 + 1, height - 2)])
            cases.append((f"random{n}", rng.choice("YNy"), x0, y0, x1, y1))
        for name, trees, *rect in cases:
            rect = [str(v) for v in rect]
            with self.subTest(map=name, trees=trees, rect=rect):
                linux = self.linux_run(trees, name + ".map", name + "-linux.bmp", *rect)
                self.assertTrue(os.path.exists(self.path(name + "-linux.bmp")), linux.stderr)
                windows = self.windows_run(trees, name + ".map", name + ".bmp", *rect)
                self.assertEqual((windows.returncode, windows.stdout, windows.stderr), (0, b"", b""))
                self.assertEqual(self.read(name + ".bmp"), self.read(name + "-linux.bmp"))

    def test_messages_equal_the_linux_builds(self):
        """The same arguments give the same standard error, byte for byte."""
        self.write("map.map", map_bytes(5, 4))
        os.mkdir(self.path("folder"))
        cases = [
            [],
            ["Y", "map.map"],
            ["Y", "map.map", "out.bmp"],
            ["Y", "map.map", "out.bmp", "abc", "0", "1", "1"],
            ["Y", "map.map", "out.bmp", "$10", "0", " 12", "1 "],
            ["Y", "none.map", "out.bmp", "0", "0", "1", "1"],
            ["Y", "map.map", "out.bmp", "0", "0", "4", "1"],
            ["Y", "map.map", "map.map", "0", "0", "1", "1"],
            ["Y", "map.map", "folder", "0", "0", "1", "1"],
        ]
        for args in cases:
            with self.subTest(args=args):
                linux = self.linux_run(*args)
                windows = self.windows_run(*args)
                self.assertEqual((windows.returncode, windows.stdout), (0, b""))
                self.assertNotEqual(linux.stderr, b"")
                self.assertEqual(windows.stderr.decode(), linux.stderr.decode())
                self.assertEqual(leftovers(self.dir, ["map.map", "folder"]), [])
                self.assertEqual(self.read("map.map"), map_bytes(5, 4))

    def test_output_faults_windows_has(self):
        """What Windows refuses as an output: a read-only file (kept), the
        input under another spelling of its name, a device. Nothing else is
        touched and no temporary file is left."""
        self.write("map.map", map_bytes(4, 4))
        same_as_input = "Error: Error: Output bitmap file {} is the input map file. " + USAGE + "\n"
        cases = [
            ("kept.bmp", unexpected("tilescribe", 'Unable to create file "kept.bmp".\rThe old file "kept.bmp" is still there')),
            ("MAP.MAP", same_as_input.format("MAP.MAP")),
            (".\\map.map", same_as_input.format(".\\map.map")),
            ("folder\\", unexpected("tilescribe", 'Unable to create file "folder\\"')),
        ] + [(device, unexpected("tilescribe", f'Unable to create file "{device}"'))
             for device in ["NUL", "CON", "LPT1", "con.bmp", "CONIN$", "aux .txt"]]
        os.mkdir(self.path("folder"))
        for output, message in cases:
            with self.subTest(output=output):
                self.write("kept.bmp", b"old")
                os.chmod(self.path("kept.bmp"), stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
                result = self.windows_run("Y", "map.map", output, "0", "0", "1", "1")
                self.assertEqual((result.returncode, result.stdout), (0, b""))
                self.assertEqual(result.stderr.decode(), message)
                self.assertEqual(self.read("kept.bmp"), b"old")
                self.assertEqual(self.read("map.map"), map_bytes(4, 4))
                self.assertEqual(leftovers(self.dir, ["map.map", "kept.bmp", "folder"]), [])
                os.chmod(self.path("kept.bmp"), 0o644)
        # With the system's cause, in its own words.
        result = self.windows_run("Y", "map.map", "no folder\\out.bmp", "0", "0", "1", "1")
        self.assertRegex(result.stderr.decode(), r'^tilescribe: Unable to create file "no folder\\out\.bmp": \w.*\.\n')

    @contextmanager
    def held(self, name, how=None):
        """Another program holds the file open for reading, sharing only
        reading; or for writing ("write"); or for reading, sharing reading
        and deleting ("delete")."""
        holder = subprocess.Popen(["wine", HOLD_FILE, name, *([how] if how else [])], cwd=self.dir, env=self.env,
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        try:
            self.assertEqual(holder.stdout.readline(), "held\n")
            yield
        finally:
            holder.communicate(timeout=DEADLINE)

    def test_files_another_program_holds_open(self):
        """An output held open is refused before anything is written, and
        kept; a map that another program reads is read too; a map held open
        for writing cannot be read, and the message names it and gives the
        system's reason."""
        self.write("map.map", map_bytes(4, 4))
        self.write("held.bmp", b"old")
        with self.held("held.bmp"):
            result = self.windows_run("Y", "map.map", "held.bmp", "0", "0", "1", "1")
        self.assertEqual((result.returncode, result.stdout), (0, b""))
        self.assertRegex(result.stderr.decode().split("\n")[0], r'^tilescribe: Unable to create file "held.bmp": \w.*\.$')
        self.assertEqual(self.read("held.bmp"), b"old")
        with self.held("map.map"):
            result = self.windows_run("Y", "map.map", "read.bmp", "0", "0", "1", "1")
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, b"", b""))
        with self.held("map.map", "write"):
            result = self.windows_run("Y", "map.map", "out.bmp", "0", "0", "1", "1")
        self.assertEqual((result.returncode, result.stdout), (0, b""))
        self.assertRegex(result.stderr.decode().split("\n")[0], r'^tilescribe: Unable to open file "map.map": \w.*\.$')
        self.assertEqual(leftovers(self.dir, ["map.map", "held.bmp", "read.bmp"]), [])

    def test_old_output_held_with_delete_sharing_goes(self):
        """An old output that another program holds open, letting it be
        deleted, is gone from its name after a failed run, as on Linux, and
        from the folder once that program closes it."""
        self.write("map.map", map_bytes(4, 4))
        self.write("out.bmp", b"old")
        with self.held("out.bmp", "delete"):
            result = self.windows_run("Y", "none.map", "out.bmp", "0", "0", "1", "1")
            self.assertNotIn("out.bmp", os.listdir(self.dir))
        self.assertEqual((result.returncode, result.stdout), (0, b""))
        self.assertEqual(leftovers(self.dir, ["map.map"]), [])

    def test_map_that_is_a_device(self):
        self.write("map.map", map_bytes(4, 4))
        for device in ["AUX", "COM1", "con.map"]:
            with self.subTest(device=device):
                result = self.windows_run("Y", device, "out.bmp", "0", "0", "1", "1")
                self.assertEqual((result.returncode, result.stdout), (0, b""))
                self.assertEqual(result.stderr.decode(),
                                 unexpected("tilescribe", f'Unable to open file "{device}": it is a device, not a file'))
                self.assertEqual(leftovers(self.dir, ["map.map"]), [])

    def test_concurrent_runs(self):
        """Many runs at once read one map, and write one output name: each
        succeeds, and the output is a whole picture."""
        self.write("map.map", map_bytes(6, 6))
        runs = [subprocess.Popen(["wine", EXE, "Y", "map.map", output, "0", "0", "4", "4"], cwd=self.dir, env=self.env,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                for n in range(16) for output in (f"own{n}.bmp", "shared.bmp")]
        results = [(run.wait(timeout=DEADLINE * 6), run.stdout.read(), run.stderr.read()) for run in runs]
        for run in runs:
            run.stdout.close()
            run.stderr.close()
        self.assertEqual(results, [(0, b"", b"")] * len(runs))
        # 5 x 5 cells of 40 pixels, 3 bytes each, behind the 54-byte headers.
        for name in ["shared.bmp"] + [f"own{n}.bmp" for n in range(16)]:
            self.assertEqual(len(self.read(name)), 54 + 200 * 200 * 3)
        self.assertEqual(leftovers(self.dir, ["map.map", "shared.bmp"] + [f"own{n}.bmp" for n in range(16)]), [])

    def test_leftover_temporaries_go(self):
        """A temporary that a killed run left in the writing folder goes with
        the next run into the folder; files of other names stay, and so do
        the hidden names of earlier versions beside the output."""
        self.write("map.map", map_bytes(4, 4))
        os.mkdir(self.path(WRITING))
        leftover = f"{WRITING}/{windows_token(self.env)}-4000000-0"
        others = [".tilescribe-4000000-0", ".tilescribe-x-0", "keep.tmp"]
        for name in [leftover, *others]:
            self.write(name, b"half a picture")
        result = self.windows_run("Y", "map.map", "out.bmp", "0", "0", "1", "1")
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        self.assertEqual(leftovers(self.dir, ["map.map", "out.bmp"]), sorted(others))

    def test_windows_and_linux_writers_share_a_folder(self):
        """A folder that both systems write (a Samba share): each run takes
        what a dead run of its own system left, and an hour-old temporary of
        any system, but never another system's young one, whose process
        number means nothing to it."""
        windows, linux = windows_token(self.env), linux_token()
        hour_and_more = time.time() - 3700
        cases = [
            # name, the run, {temporary: seconds since it was written}, what stays
            ("a Linux run keeps a young Windows temporary", self.linux_run,
             {f"{windows}-4000000-0": None, f"{linux}-999999999-0": None}, [f"{windows}-4000000-0"]),
            ("a Windows run keeps a young Linux temporary", self.windows_run,
             {f"{linux}-{os.getpid()}-0": None, f"{windows}-4000000-0": None}, [f"{linux}-{os.getpid()}-0"]),
            ("a Linux run takes an old Windows temporary", self.linux_run,
             {f"{windows}-1-0": hour_and_more, f"{linux}-999999999-0": None}, []),
            ("a Windows run takes an old Linux temporary", self.windows_run,
             {f"{linux}-1-0": hour_and_more, f"{windows}-4000000-0": None}, []),
        ]
        self.write("map.map", map_bytes(4, 4))
        for name, run, temporaries, stays in cases:
            with self.subTest(name):
                os.makedirs(self.path(WRITING), exist_ok=True)
                for temporary, written in temporaries.items():
                    self.write(f"{WRITING}/{temporary}", b"half a picture")
                    if written is not None:
                        os.utime(self.path(f"{WRITING}/{temporary}"), (written, written))
                result = run("Y", "map.map", "out.bmp", "0", "0", "1", "1")
                self.assertEqual((result.returncode, result.stderr), (0, b""))
                left = sorted(os.listdir(self.path(WRITING))) if os.path.isdir(self.path(WRITING)) else []
                self.assertEqual(left, sorted(stays))
                for temporary in left:
                    os.remove(self.path(f"{WRITING}/{temporary}"))

    def test_names_beyond_ascii_and_with_blanks(self):
        os.mkdir(self.path("my maps"))
        self.write("my maps/\u00dcbersicht \u5730\u56f3.map", map_bytes(4, 3))
        for output in ["out put \u00e9.bmp", "my maps\\\u00e9t\u00e9.bmp"]:
            with self.subTest(output=output):
                result = self.windows_run("N", "my maps\\\u00dcbersicht \u5730\u56f3.map", output, "0", "0", "-1", "-1")
                self.assertEqual((result.returncode, result.stderr), (0, b""))
                # Columns 0 to 2 and rows 0 to 1: 120 x 80 pixels.
                self.assertEqual(len(self.read(output.replace("\\", "/"))), 54 + 120 * 3 * 80)

    def test_quoted_names_from_cmd(self):
        """A batch file, as a user writes one: cmd hands the line over as it
        stands, quotes and all."""
        shutil.copy(EXE, self.path("tile scribe.exe"))
        for folder in ["my maps", "o'brien"]:
            os.mkdir(self.path(folder))
        self.write("my maps/big map.map", map_bytes(4, 3))
        self.write("o'brien/m.map", map_bytes(4, 3))
        with open(self.path("run.bat"), "w", newline="\r\n") as f:
            f.write('@"%~dp0tile scribe.exe" N "my maps\\big map.map" \'out put.bmp\' 0 0 -1 -1\n'
                    "@\"%~dp0tile scribe.exe\" Y o'brien\\m.map o'brien\\out.bmp 0 0 -1 -1\n")
        result = subprocess.run(["wine", "cmd", "/c", "run.bat"], cwd=self.dir, env=self.env, capture_output=True,
                                timeout=DEADLINE * 3)
        self.assertEqual(result.returncode, 0, result.stderr)
        for output in ["out put.bmp", "o'brien/out.bmp"]:
            # Columns 0 to 2 and rows 0 to 1: 120 x 80 pixels.
            self.assertEqual(len(self.read(output)), 54 + 120 * 3 * 80, output)


    def test_render_cmd_of_the_zip(self):
        """The zip's render.cmd, run as cmd runs it: it waits for the picture
        and says whether there is one."""
        with zipfile.ZipFile(make_zip(self.dir)) as z:
            z.extractall(self.dir)
        folder = self.path("tilescribe")
        self.linux_run("Y", os.path.join(folder, "examples", "medium.map"), "linux.bmp", "0", "0", "-1", "-1")
        for kind in ["drawn", "no map"]:
            with self.subTest(kind=kind):
                if kind == "no map":
                    os.remove(os.path.join(folder, "examples", "medium.map"))
                result = subprocess.run(["wine", "cmd", "/c", "render.cmd"], cwd=folder, env=self.env,
                                        capture_output=True, timeout=DEADLINE * 3)
                out = os.path.join(folder, "medium.bmp")
                if kind == "drawn":
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertIn(b"Written: ", result.stdout)
                    self.assertEqual(read_bytes(out), self.read("linux.bmp"))
                else:
                    self.assertEqual(result.returncode, 1, result.stderr)
                    self.assertIn(b"No picture was written", result.stdout)
                    self.assertIn(b"medium.map", result.stderr)
                    self.assertFalse(os.path.exists(out), "the old picture is gone")


class WineDesktopCase(DesktopCase):
    """Xvfb with openbox, and a Wine prefix whose desktop is it."""
    LAUNCHER = ["wine"]
    SHOT_DIR = BUILD_DIR

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.env = wine_env(cls.desktop.env, os.path.join(cls.home.name, "wine-prefix"))
        # As for the run's prefix (scripts/wine-prefix.sh): made once, its
        # server and Wine's own processes kept up apart from the tests.
        quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineboot", "--init"], env=cls.env, timeout=300, check=True, **quiet)
        subprocess.run(["wineserver", "-w"], env=cls.env, timeout=300, **quiet)
        subprocess.run(["wineserver", "-p60"], env=cls.env, timeout=60, **quiet)
        subprocess.run(["wine", "cmd", "/c", "exit"], env=cls.env, timeout=60, **quiet)

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["wineserver", "-k"], env=cls.env, timeout=60)
        super().tearDownClass()

    def probe_windows(self, caption):
        """What the Windows side sees: the status window and the box."""
        out = subprocess.run(["wine", WINDOW_PROBE, caption], env=self.env, capture_output=True, text=True,
                             timeout=DEADLINE).stdout
        return {line.split(" ", 1)[0]: dict(re.findall(r"(\w+)=((?:(?! \w+=).)*)", line)) for line in out.splitlines()}


class OnADesktop(WineDesktopCase):
    """Real windows: each dialog kind, the status window, the taskbar."""

    def check_dialog(self, caption, text, icon, buttons, shot=None):
        """The box is up, focused, above everything, with its text, icon
        and buttons; the status window waits minimised and disabled, with
        no taskbar button."""
        d = self.desktop
        dialog = d.wait_mapped_window("^" + re.escape(caption) + "$")
        d.until(lambda: d.focused() == dialog, "the dialog to have the focus")
        windows = self.probe_windows(caption)
        self.assertEqual(windows["box"], {"visible": "1", "owner": "none", "foreground": "1", "topmost": "1",
                                          "buttons": buttons})
        self.assertEqual(windows["status"], {"caption": "Loading map...", "visible": "1", "iconic": "1",
                                             "taskbar": "0", "fixed_frame": "1", "enabled": "0"})
        self.assertIn("_NET_WM_STATE_ABOVE", d.prop(dialog, "_NET_WM_STATE"))
        self.check_copied_text(text)
        # The icon left of the text, in its colour, once the box is drawn.
        x, y, _, _ = d.client_box(dialog)

        def icon_drawn(picture):
            pixels = [picture.getpixel((x + i, y + j)) for i in range(8, 56, 2) for j in range(4, 56, 2)]
            if icon == "error":
                return any(r > 180 and g < 90 and b < 90 for r, g, b in pixels)
            return any(b > 150 and r < 110 for r, g, b in pixels)
        self.wait_for_icon(dialog, icon_drawn, shot)
        return dialog

    def check_taskbar(self, title, caption):
        """The application's one taskbar button: its own window, minimised and
        captioned with the title; the status window has none."""
        self.assertEqual(self.probe_windows(caption)["application"], {"caption": title, "taskbar": "1", "iconic": "1"})
        d = self.desktop
        entries = [w for w in d.taskbar_entries() if f'WM_ICON_NAME(STRING) = "{title}"' in d.prop(w, "WM_ICON_NAME")
                   and "window state: Iconic" in d.prop(w, "WM_STATE")]
        self.assertEqual(len(entries), 1)
        self.assertNotIn(d.wait_window(STATUS_NAME), d.taskbar_entries())

    # The program's own dialogs: name, executable name, arguments, caption,
    # text, icon, buttons, whether an existing output file survives.
    def program_cases(self):
        return [
            ("error message", "tilescribe.exe", ["Y", "missing.map", "out.bmp", "0", "0", "1", "1"], "Error",
             "Error: Map file missing.map does not exist. " + USAGE, "error", "&OK", False),
            ("unexpected error renamed", "a.b.exe", ["Y", "map.dat", "out.bmp", "abc", "0", "1", "1"], "a.b",
             '"abc" is an invalid integer.' + UNEXPECTED_TAIL, "error", "&OK,Cancel", False),
        ]

    def test_program_dialogs(self):
        shots = {"Error": "windows-dialog-error.png", "a.b": "windows-dialog-unexpected.png"}
        for name, exe, args, caption, text, icon, buttons, output_kept in self.program_cases():
            binary = self.copy_as(EXE, exe)
            for answer in (ENTER, ESCAPE, CLOSE_BOX):
                def check():
                    self.check_dialog(caption, text, icon, buttons, shots.pop(caption, None))
                    self.check_taskbar(os.path.splitext(exe)[0], caption)
                with self.subTest(case=name, answer=answer):
                    self.assertEqual(self.answer_program_dialog(binary, args, answer, check), output_kept)

    # Each kind's answers, as the probe reports them: kind, keys, answer.
    # Where OK is the only button, Escape and the close box simply close the
    # box; nobody uses that answer, and Wine's box gives Cancel for it.
    ANSWERS = [
        ("error", ENTER, "Ok"), ("error", ESCAPE, "Cancel"), ("error", CLOSE_BOX, "Cancel"),
        ("plain", ENTER, "Ok"), ("plain", ESCAPE, "Cancel"), ("plain", CLOSE_BOX, "Cancel"), ("plain", ["alt+o"], "Ok"),
        ("unexpected", ENTER, "Ok"), ("unexpected", ESCAPE, "Cancel"), ("unexpected", CLOSE_BOX, "Cancel"),
        ("unexpected", ["Tab", "Return"], "Cancel"),   # Enter presses the focused button
        ("unexpected", ["Tab", "o"], "Ok"),            # O is OK's accelerator
    ]

    def test_answers(self):
        # The text travels on the command line, which Wine builds with the C
        # runtime's escapes for double quotes; the program's own lines have none.
        text = "Can't load map file: C:\\maps\\gone & lost@h\u00f6me.map : File does not exist!"
        shots = {"plain": "windows-dialog-plain.png"}

        def check(kind, caption):
            self.check_dialog(caption, text, "information" if kind == "plain" else "error",
                              "&OK,Cancel" if kind == "unexpected" else "&OK", shots.pop(kind, None))
        self.answer_each(self.copy_as(PROBE, "a.b.exe"), text, self.ANSWERS, check)

    def test_dialog_above_restored_status_window(self):
        """Restoring the status window does not hide the box; the window
        comes back centred at its fixed size. (Windows keeps a window that a
        modal box has disabled from being restored at all; the window manager
        restores it here, which shows where it would go.)"""
        d = self.desktop
        with self.running(PROBE, "unexpected", "Line one\rLine two") as process:
            dialog = self.check_dialog("dialog_probe", "Line one\rLine two", "error", "&OK,Cancel")
            status = d.wait_window(STATUS_NAME)

            # Windows centres the window with its frame.
            def centred(window):
                left, top, width, height, _, _ = d.frame_box(window)
                return (d.client_box(window)[2:] == (224, 48) and abs(2 * left + width - 1024) <= 2
                        and abs(2 * top + height - 768) <= 2)
            self.restore_below(dialog, status, centred)
            d.keys(*ESCAPE)
            self.assertEqual(self.finish(process), "Cancel\n")

    def test_valid_run_shows_no_dialog(self):
        self.check_valid_run(EXE)


class OnASmallScreen(WineDesktopCase):
    """On a 640 x 480 screen the box with a long message stays on it, as
    Windows and the window manager both see it: the text wrapped (inside a
    long name too), a text too tall cut short, and the text copied is the
    message as it was, byte for byte."""
    SCREEN = (640, 480)

    def check_on_screen(self, caption, text):
        d = self.desktop
        dialog = d.wait_mapped_window("^" + re.escape(caption) + "$")
        d.until(lambda: d.focused() == dialog, "the dialog to have the focus")
        windows = self.probe_windows(caption)
        self.assertEqual(windows["screen"], {"width": "640", "height": "480"})
        frame = windows["box_frame"]
        left, top, right, bottom = (int(frame[k]) for k in ("left", "top", "right", "bottom"))
        self.assertTrue(left >= 0 and top >= 0 and right <= 640 and bottom <= 480, frame)
        left, top, width, height, _, _ = d.frame_box(dialog)
        self.assertTrue(left >= 0 and top >= 0 and left + width <= 640 and top + height <= 480,
                        f"the frame at {left},{top}, {width} x {height}")
        self.check_copied_text(text)

    def test_long_file_name(self):
        """The error of a 902-byte name, which has no blank."""
        self.write_map_and_old_output()
        name = "x" * 902
        binary = self.copy_as(EXE, "tilescribe.exe")
        with self.running(binary, "Y", name, "out.bmp", "0", "0", "1", "1") as process:
            self.check_on_screen("Error", "Error: Map file " + name + " does not exist. " + USAGE)
            self.desktop.keys(*ENTER)
            self.assertEqual(self.finish(process), "")
        self.assertFalse(os.path.exists(self.path("out.bmp")))

    # Name and text; the probe shows each as an unexpected error.
    LONG_TEXTS = [
        ("long path", "Can't load map file: C:\\" + "\\".join("folder%d" % n for n in range(60)) + "\\big.map : File "
         "does not exist!"),
        ("tall", "\r".join("Line %d of a message taller than the screen" % n for n in range(80))),
    ]

    def test_long_texts(self):
        probe = self.copy_as(PROBE, "a.b.exe")
        for name, text in self.LONG_TEXTS:
            with self.subTest(text=name), self.running(probe, "unexpected", text) as process:
                self.check_on_screen("a.b", text)
                self.desktop.keys(*ENTER)
                self.assertEqual(self.finish(process), "Ok\n")


if __name__ == "__main__":
    unittest.main(verbosity=2)
