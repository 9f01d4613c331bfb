#!/usr/bin/env python3
"""The desktop presentation on a real X server.

Starts its own Xvfb (on a display number the server picks itself) with the
openbox window manager, runs the real program and a small probe that shows
one dialog, and answers the dialogs with real key presses through xdotool.
Screenshots of the three dialog kinds are written into the build folder.

    gui_desktop_test.py <tilescribe binary> <dialog_probe binary> <build dir>
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from contextlib import contextmanager

from PIL import Image

TILESCRIBE, PROBE, BUILD_DIR = sys.argv[1:4]
del sys.argv[1:4]

USAGE = ("Tilescribe Usage: Tilescribe.exe <Show Trees (Y or N)> <Input Map File> <Output bitmap file> "
         "<Start X> <Start Y> <End X> <End Y>")
UNEXPECTED_TAIL = "\r\rPress Ok to ignore and risk data corruption.\rPress Cancel to kill the program."
STATUS_NAME = r"^Loading map\.\.\.$"
DEADLINE = 20.0  # seconds for anything to appear, change or end

# The keys a user answers with; the close box is the window manager's Close
# (openbox binds it to Alt+F4), which sends WM_DELETE_WINDOW like the box does.
ENTER, ESCAPE, CLOSE_BOX = ["Return"], ["Escape"], ["alt+F4"]


def poll(condition, what, deadline=DEADLINE):
    """Calls condition until it returns something true; fails after deadline."""
    end = time.monotonic() + deadline
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.05)


def map_bytes(width, height):
    """A map file: 8-byte header (width, height), 23-byte cell records."""
    header = bytes([width, 0, 0, 0, height, 0, 0, 0])
    cell = bytes([0, 0, 0, 0, 0, 255]) + bytes(17)  # terrain 0, rotation 0, no object
    return header + cell * (width * height)


class Desktop:
    """Xvfb with openbox, stopped again by close()."""

    def __init__(self, home):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env = {k: v for k, v in os.environ.items() if k not in ("XAUTHORITY", "SESSION_MANAGER")}
        self.env.update(DISPLAY=":" + number, HOME=home,
                        XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_CACHE_HOME=os.path.join(home, "cache"))
        self.wm = subprocess.Popen(["openbox"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        poll(self.manager_ready, "the window manager")

    def manager_ready(self):
        """Whether the manager takes over a window shown now. Openbox announces
        itself before it has finished starting and may drop windows mapped in
        between, so a throwaway window is shown until one is managed."""
        window = subprocess.Popen(["xmessage", "-title", "wm-ready", "ready"], env=self.env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            ids = poll(lambda: self.windows("^wm-ready$"), "the throwaway window")
            return poll(lambda: "window state: Normal" in self.prop(ids[0], "WM_STATE"), "", 2)
        except AssertionError:
            return False
        finally:
            window.kill()
            window.wait()
            poll(lambda: not self.windows("^wm-ready$"), "the throwaway window to go")

    def close(self):
        for process in (self.wm, self.xvfb):
            process.terminate()
            process.wait(timeout=DEADLINE)

    def run(self, *command, check=True):
        result = subprocess.run(command, env=self.env, capture_output=True, text=True, timeout=DEADLINE)
        if check and result.returncode != 0:
            raise AssertionError(f"{command} failed: {result.stderr}")
        return result.stdout

    def windows(self, name):
        """Ids of the windows whose title matches the pattern (mapped or not)."""
        return self.run("xdotool", "search", "--name", name, check=False).split()

    def wait_window(self, name):
        return poll(lambda: self.windows(name), "a window named " + name)[0]

    def prop(self, window, *names):
        return self.run("xprop", "-id", window, *names, check=False)

    def focused(self):
        return self.run("xdotool", "getwindowfocus", check=False).strip()

    def keys(self, *keys):
        self.run("xdotool", "key", "--clearmodifiers", *keys)

    def client_box(self, window):
        """Left, top, width, height of the window's client area."""
        info = self.run("xwininfo", "-id", window)
        return tuple(int(re.search(label + r":\s+(-?\d+)", info).group(1))
                     for label in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def frame_box(self, window):
        """Left, top, width, height of the window with its frame, and the
        client area's left and top."""
        x, y, w, h = self.client_box(window)
        extents = re.search(r"= (\d+), (\d+), (\d+), (\d+)", self.prop(window, "_NET_FRAME_EXTENTS"))
        left, right, top, bottom = map(int, extents.groups()) if extents else (0, 0, 0, 0)
        return x - left, y - top, w + left + right, h + top + bottom, x, y

    def screenshot(self, path):
        self.run("import", "-window", "root", path)
        return Image.open(path).convert("RGB")


class DesktopTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.home = tempfile.TemporaryDirectory(prefix="tilescribe-gui-")
        cls.desktop = Desktop(cls.home.name)

    @classmethod
    def tearDownClass(cls):
        cls.desktop.close()
        cls.home.cleanup()

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(prefix="tilescribe-gui-run-")
        self.addCleanup(self.dir.cleanup)

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def copy_as(self, binary, name):
        """The binary under another file name, in the test's own folder."""
        target = self.path(name)
        shutil.copy(binary, target)
        return target

    @contextmanager
    def running(self, binary, *args):
        """The program, ended (and its windows gone) however the block ends,
        so that a failed case leaves nothing behind for the next."""
        process = subprocess.Popen([binary, *args], cwd=self.dir.name, env=self.desktop.env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            yield process
        finally:
            if process.poll() is None:
                process.kill()
                process.communicate()
                poll(lambda: not self.desktop.windows(STATUS_NAME), "the status window to go")

    def finish(self, process):
        out, err = process.communicate(timeout=DEADLINE)
        self.assertEqual(process.returncode, 0)
        self.assertEqual(err, "")
        poll(lambda: not self.desktop.windows(STATUS_NAME), "the status window to go")
        return out

    def check_dialog(self, caption, text, icon, shot=None):
        """The dialog is up, mapped, focused, above the status window, with
        the text and icon it should have; returns its id."""
        d = self.desktop
        dialog = d.wait_window("^" + re.escape(caption) + "$")
        poll(lambda: dialog in d.run("xdotool", "search", "--onlyvisible", "--name", re.escape(caption), check=False),
             "the dialog to be mapped")
        poll(lambda: d.focused() == dialog, "the dialog to have the focus")
        self.assertNotIn("WM_TRANSIENT_FOR(WINDOW)", d.prop(dialog, "WM_TRANSIENT_FOR"))
        # Ctrl+C copies the message; the clipboard shows what the dialog says.
        d.keys("ctrl+c")
        expected = text.replace("\r", "\n")
        poll(lambda: d.run("xclip", "-o", "-selection", "clipboard", check=False) == expected, "the copied text")
        # The icon at the top left, in its colour, once the dialog is drawn.
        left, top, width, height, client_x, client_y = d.frame_box(dialog)
        path = os.path.join(BUILD_DIR, shot) if shot else os.path.join(self.home.name, "screen.png")

        def icon_drawn():
            r, g, b = d.screenshot(path).getpixel((client_x + 12 + 16, client_y + 12 + 4))
            return (r > 150 and g < 110) if icon == "error" else (b > 150 and r < 110)
        poll(icon_drawn, "the icon to be drawn")
        if shot:
            Image.open(path).crop((left, top, left + width, top + height)).save(path)
        return dialog

    def check_status_window(self):
        """The status window while a dialog is open: minimised, fixed size,
        no taskbar entry, no maximise, its own class name."""
        d = self.desktop
        status = d.wait_window(STATUS_NAME)
        props = d.prop(status)
        self.assertIn('WM_CLASS(STRING) = "TfrmTilescribe", "TfrmTilescribe"', props)
        self.assertIn("window state: Iconic", props)
        self.assertRegex(props, r"_NET_WM_STATE\(ATOM\) = .*_NET_WM_STATE_SKIP_TASKBAR")
        self.assertIn("program specified minimum size: 224 by 48", props)
        self.assertIn("program specified maximum size: 224 by 48", props)
        self.assertIn("_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0x1a", props)
        allowed = re.search(r"_NET_WM_ALLOWED_ACTIONS\(ATOM\) = (.*)", props).group(1)
        self.assertNotIn("MAXIMIZE", allowed)
        self.assertNotIn("RESIZE", allowed)
        return status

    # The program's own dialogs, answered every way, with the files as the
    # run leaves them: the map untouched, an old output gone. Rows: name,
    # executable name, argument list, caption, text, icon.
    def program_cases(self):
        missing = self.path("missing.map")
        return [
            ("error message", "tilescribe", ["Y", missing, "out.bmp", "0", "0", "1", "1"], "Error",
             "Error: Map file " + missing + " does not exist. " + USAGE, "error"),
            ("error message renamed", "a.b.exe", ["Y", missing, "out.bmp", "0", "0", "1", "1"], "Error",
             "Error: Map file " + missing + " does not exist. " + USAGE, "error"),
            ("unexpected error renamed", "a.b.exe", ["Y", "map.dat", "out.bmp", "abc", "0", "1", "1"], "a.b",
             '"abc" is an invalid integer.' + UNEXPECTED_TAIL, "error"),
            ("unexpected error", "tilescribe", ["Y", "map.dat", "out.bmp", "abc", "0", "1", "1"], "tilescribe",
             '"abc" is an invalid integer.' + UNEXPECTED_TAIL, "error"),
        ]

    def test_program_dialogs(self):
        shots = {"Error": "dialog-error.png", "a.b": "dialog-unexpected.png"}
        renamed = self.copy_as(TILESCRIBE, "a.b.exe")
        for name, exe, args, caption, text, icon in self.program_cases():
            for answer in (ENTER, ESCAPE, CLOSE_BOX):
                with open(self.path("map.dat"), "wb") as f:
                    f.write(map_bytes(3, 3))
                with open(self.path("out.bmp"), "wb") as f:
                    f.write(b"old")
                binary = TILESCRIBE if exe == "tilescribe" else renamed
                with self.subTest(case=name, answer=answer), self.running(binary, *args) as process:
                    self.check_dialog(caption, text, icon, shots.pop(caption, None))
                    self.check_status_window()
                    self.desktop.keys(*answer)
                    self.assertEqual(self.finish(process), "")
                    self.assertFalse(os.path.exists(self.path("out.bmp")))
                    self.assertEqual(open(self.path("map.dat"), "rb").read(), map_bytes(3, 3))

    def test_too_few_arguments(self):
        with self.running(TILESCRIBE, "Y", "map.dat") as process:
            self.check_dialog("Error", "Error: Wrong number of paramiters specified. " + USAGE, "error")
            self.desktop.keys(*ENTER)
            # The conversion error that follows shows nothing: termination was requested.
            self.assertEqual(self.finish(process), "")
        self.assertEqual(os.listdir(self.dir.name), [])

    # Each kind's answers, as the probe reports them: kind, keys, answer.
    ANSWERS = [
        ("error", ENTER, "Ok"), ("error", ESCAPE, "Ok"), ("error", CLOSE_BOX, "Cancel"),
        ("plain", ENTER, "Ok"), ("plain", ESCAPE, "Cancel"), ("plain", CLOSE_BOX, "Cancel"),
        ("unexpected", ENTER, "Ok"), ("unexpected", ESCAPE, "Cancel"), ("unexpected", CLOSE_BOX, "Cancel"),
        ("unexpected", ["Tab", "Return"], "Cancel"),   # Enter presses the focused button
        ("unexpected", ["Tab", "o"], "Ok"),            # O is OK's accelerator
        ("plain", ["alt+o"], "Ok"),
    ]

    def test_answers(self):
        probe = self.copy_as(PROBE, "a.b.exe")
        text = 'Can\'t load map file: "/maps/gone & lost@home.map" : File does not exist!'
        shot = "dialog-plain.png"
        for kind, keys, answer in self.ANSWERS:
            with self.subTest(kind=kind, keys=keys), self.running(probe, kind, text) as process:
                caption = "Error" if kind == "error" else "a.b"
                self.check_dialog(caption, text, "information" if kind == "plain" else "error",
                                  shot if kind == "plain" else None)
                if kind == "plain":
                    shot = None
                self.desktop.keys(*keys)
                self.assertEqual(self.finish(process), answer + "\n")

    def test_dialog_above_restored_status_window(self):
        """Restoring the status window neither hides the dialog nor takes
        its keys; the window comes back centred at its fixed size."""
        d = self.desktop
        with self.running(PROBE, "unexpected", "Line one\rLine two") as process:
            dialog = self.check_dialog("dialog_probe", "Line one\rLine two", "error")
            status = self.check_status_window()
            d.run("xdotool", "windowactivate", status)
            poll(lambda: "window state: Normal" in d.prop(status, "WM_STATE"), "the status window to be restored")
            # The manager animates the restore: wait for the window to arrive.
            centred = ((1024 - 224) // 2, (768 - 48) // 2, 224, 48)
            poll(lambda: d.client_box(status) == centred, "the status window centred at its size")
            stacking = d.run("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
            ids = [int(x, 16) for x in re.findall(r"0x[0-9a-f]+", stacking)]
            self.assertGreater(ids.index(int(dialog)), ids.index(int(status)))
            d.run("xdotool", "windowactivate", dialog)
            poll(lambda: d.focused() == dialog, "the dialog to have the focus again")
            d.keys(*ESCAPE)
            self.assertEqual(self.finish(process), "Cancel\n")

    def test_valid_run_shows_no_dialog(self):
        with open(self.path("map.dat"), "wb") as f:
            f.write(map_bytes(3, 3))
        with self.running(TILESCRIBE, "Y", "map.dat", "out.bmp", "0", "0", "1", "1") as process:
            # A dialog would wait for an answer that never comes.
            self.assertEqual(self.finish(process), "")
        with Image.open(self.path("out.bmp")) as picture:
            self.assertEqual((picture.format, picture.size), ("BMP", (80, 80)))


class HeadlessTest(unittest.TestCase):
    """Without a display the dialogs go to standard error, as before."""

    def test_no_display(self):
        with tempfile.TemporaryDirectory() as folder:
            # A display number with no server behind it, and none at all.
            unused = next(n for n in range(100, 1000)
                          if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"))
            for display in (None, f":{unused}"):
                with self.subTest(display=display):
                    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
                    if display:
                        env["DISPLAY"] = display
                    result = subprocess.run([TILESCRIBE], env=env, cwd=folder, capture_output=True, text=True,
                                            timeout=DEADLINE)
                    self.assertEqual(result.returncode, 0)
                    self.assertEqual(result.stdout, "")
                    self.assertEqual(result.stderr, "Error: Error: Wrong number of paramiters specified. " + USAGE + "\n")


if __name__ == "__main__":
    unittest.main(verbosity=2)
