"""What the desktop tests share: a private X desktop (Xvfb on a display
number the server picks itself, with the openbox window manager), the
xdotool, xprop and xclip calls they drive it with, the waits on its changes,
the keys a user answers with, the program's texts and small map files."""
import itertools
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest
from contextlib import contextmanager

from PIL import Image
from screen_changes import ScreenChanges

DEADLINE = 20.0  # seconds after which a wait fails: anything appears, changes or ends well before

USAGE = ("Tilescribe Usage: Tilescribe.exe <Show Trees (Y or N)> <Input Map File> <Output bitmap file> "
         "<Start X> <Start Y> <End X> <End Y>")
UNEXPECTED_TAIL = "\r\rPress Ok to ignore and risk data corruption.\rPress Cancel to kill the program."
STATUS_NAME = r"^Loading map\.\.\.$"

# The keys a user answers with; the close box is the window manager's Close
# (openbox binds it to Alt+F4), which sends WM_DELETE_WINDOW like the box does.
ENTER, ESCAPE, CLOSE_BOX = ["Return"], ["Escape"], ["alt+F4"]


def map_bytes(width, height):
    """A map file: 8-byte header (width, height), 23-byte cell records."""
    header = bytes([width, 0, 0, 0, height, 0, 0, 0])
    cell = bytes([0, 0, 0, 0, 0, 255]) + bytes(17)  # terrain 0, rotation 0, no object
    return header + cell * (width * height)


class Desktop:
    """Xvfb with openbox on a screen of the given size, stopped again by
    close()."""

    def __init__(self, home, screen=(1024, 768)):
        self.screen = screen
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % screen, "-nolisten", "tcp"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env = {k: v for k, v in os.environ.items() if k not in ("XAUTHORITY", "SESSION_MANAGER")}
        self.env.update(DISPLAY=":" + number, HOME=home,
                        XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_CACHE_HOME=os.path.join(home, "cache"))
        self.wm = None
        self.changes = None
        try:
            self.changes = ScreenChanges(self.env["DISPLAY"])
            self.wm = subprocess.Popen(["openbox"], env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # A loaded machine may take a while to start the manager; each
            # try below gives up on its throwaway window quickly and shows
            # another.
            tries = itertools.count()
            self.until(lambda: self.manager_ready(next(tries)), "the window manager", 3 * DEADLINE)
        except BaseException:
            # No test will run to stop them: a desktop left running would
            # outlive the test run.
            self.close()
            raise

    def manager_ready(self, n):
        """Whether the manager takes over a window shown now. Openbox announces
        itself before it has finished starting and may drop windows mapped in
        between, so a throwaway window, named anew each time, is shown until
        one is managed."""
        title = "wm-ready-%d" % n
        window = subprocess.Popen(["xmessage", "-title", title, "ready"], env=self.env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            ids = self.until(lambda: self.windows("^%s$" % title), "the throwaway window", 5)
            return self.until(lambda: "window state: Normal" in self.prop(ids[0], "WM_STATE"), "", 2)
        except AssertionError:
            return False
        finally:
            window.kill()
            window.wait()

    def close(self):
        if self.changes:
            self.changes.close()
        for process in (self.wm, self.xvfb):
            if process:
                process.terminate()
                process.wait(timeout=DEADLINE)

    def until(self, condition, what, deadline=DEADLINE):
        """Calls condition at once and again each time the server reports a
        change, until it returns something true, which it returns; fails if
        none has made it true within deadline."""
        end = time.monotonic() + deadline
        self.changes.drain()
        while True:
            value = condition()
            if value:
                return value
            if not self.changes.wait(end - time.monotonic()):
                raise AssertionError("timed out waiting for " + what)

    def run(self, *command, check=True):
        result = subprocess.run(command, env=self.env, capture_output=True, text=True, timeout=DEADLINE)
        if check and result.returncode != 0:
            raise AssertionError(f"{command} failed: {result.stderr}")
        return result.stdout

    def windows(self, name):
        """Ids of the windows whose title matches the pattern (mapped or not)."""
        return self.run("xdotool", "search", "--name", name, check=False).split()

    def wait_window(self, name):
        return self.until(lambda: self.windows(name), "a window named " + name)[0]

    def wait_mapped_window(self, name):
        """The first mapped window whose title matches: the application's
        minimised window may carry a dialog's caption too."""
        return self.until(lambda: self.run("xdotool", "search", "--onlyvisible", "--name", name, check=False).split(),
                          "a mapped window named " + name)[0]

    def prop(self, window, *names):
        return self.run("xprop", "-id", window, *names, check=False)

    def taskbar_entries(self):
        """Ids of the windows a taskbar lists: those the manager manages that
        do not ask to be left out of it."""
        managed = re.findall(r"0x[0-9a-f]+", self.run("xprop", "-root", "_NET_CLIENT_LIST"))
        return [str(int(w, 16)) for w in managed if "SKIP_TASKBAR" not in self.prop(w, "_NET_WM_STATE")]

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


class DesktopCase(unittest.TestCase):
    """Cases that run programs on one private desktop, each case in a
    scratch folder of its own. LAUNCHER runs a program (Wine, or nothing);
    SHOT_DIR is where the screenshots of dialogs are kept."""
    LAUNCHER = []
    SHOT_DIR = None
    SCREEN = (1024, 768)

    @classmethod
    def setUpClass(cls):
        cls.home = tempfile.TemporaryDirectory(prefix="tilescribe-gui-")
        cls.desktop = Desktop(cls.home.name, cls.SCREEN)
        cls.env = cls.desktop.env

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
        """The binary under another file name, in the case's own folder."""
        target = self.path(name)
        shutil.copy(binary, target)
        return target

    @contextmanager
    def running(self, binary, *args):
        """The program, ended (and its windows gone) however the block ends,
        so that a failed case leaves nothing behind for the next."""
        process = subprocess.Popen([*self.LAUNCHER, binary, *args], cwd=self.dir.name, env=self.env,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            yield process
        finally:
            if process.poll() is None:
                process.kill()
                process.communicate()
                self.desktop.until(lambda: not self.desktop.windows(STATUS_NAME), "the status window to go")

    def finish(self, process):
        """The program's standard output, once it has ended well and quietly."""
        out, err = process.communicate(timeout=DEADLINE)
        self.assertEqual(process.returncode, 0)
        self.assertEqual(err, "")
        self.desktop.until(lambda: not self.desktop.windows(STATUS_NAME), "the status window to go")
        return out

    def write_map_and_old_output(self):
        """A 3 x 3 map, map.dat, and an old picture, out.bmp, in the case's folder."""
        with open(self.path("map.dat"), "wb") as f:
            f.write(map_bytes(3, 3))
        with open(self.path("out.bmp"), "wb") as f:
            f.write(b"old")

    def answer_program_dialog(self, binary, args, answer, check_dialog):
        """A run beside a map and an old output whose dialog check_dialog()
        looks at and the keys of answer close; the run ends quietly and the
        map stays as it was. Returns whether the old output is still there."""
        self.write_map_and_old_output()
        with self.running(binary, *args) as process:
            check_dialog()
            self.desktop.keys(*answer)
            self.assertEqual(self.finish(process), "")
        with open(self.path("map.dat"), "rb") as f:
            self.assertEqual(f.read(), map_bytes(3, 3))
        return os.path.exists(self.path("out.bmp"))

    def check_valid_run(self, binary):
        """A valid run shows no dialog, which would wait for an answer that
        never comes, and writes its picture."""
        self.write_map_and_old_output()
        with self.running(binary, "Y", "map.dat", "out.bmp", "0", "0", "1", "1") as process:
            self.assertEqual(self.finish(process), "")
        with Image.open(self.path("out.bmp")) as picture:
            self.assertEqual((picture.format, picture.size), ("BMP", (80, 80)))
        self.assertEqual(os.path.getsize(self.path("out.bmp")), 54 + 80 * 80 * 3)

    def check_copied_text(self, text):
        """Ctrl+C copies the message; the clipboard shows what the dialog says."""
        d = self.desktop
        d.keys("ctrl+c")
        expected = text.replace("\r", "\n")
        d.until(lambda: d.run("xclip", "-o", "-selection", "clipboard", check=False) == expected, "the copied text")

    def wait_for_icon(self, dialog, drawn, shot=None):
        """Takes screenshots until drawn(picture) finds the icon; with shot,
        the last one is kept in SHOT_DIR under that name, cut to the dialog
        and its frame."""
        path = os.path.join(self.SHOT_DIR, shot) if shot else os.path.join(self.home.name, "screen.png")

        def screenshot_with_icon():
            picture = self.desktop.screenshot(path)
            return [picture] if drawn(picture) else None
        [picture] = self.desktop.until(screenshot_with_icon, "the icon to be drawn")
        if shot:
            left, top, width, height, _, _ = self.desktop.frame_box(dialog)
            picture.crop((left, top, left + width, top + height)).save(path)

    def restore_below(self, dialog, status, centred):
        """Restores the status window while the dialog is open: it comes
        back where centred(status) wants it, stays below the dialog, and the
        dialog takes the focus again."""
        d = self.desktop
        d.run("xdotool", "windowactivate", status)
        d.until(lambda: "window state: Normal" in d.prop(status, "WM_STATE"), "the status window to be restored")
        # The manager animates the restore: wait for the window to arrive.
        d.until(lambda: centred(status), "the status window centred at its size")
        stacking = d.run("xprop", "-root", "_NET_CLIENT_LIST_STACKING")
        ids = [int(x, 16) for x in re.findall(r"0x[0-9a-f]+", stacking)]
        self.assertGreater(ids.index(int(dialog)), ids.index(int(status)))
        d.run("xdotool", "windowactivate", dialog)
        d.until(lambda: d.focused() == dialog, "the dialog to have the focus again")

    def answer_each(self, probe, text, answers, check_dialog):
        """For each (kind, keys, answer): the probe shows a dialog of the
        kind, captioned as the program would be if named a.b.exe, which
        check_dialog(kind, caption) looks at; the keys answer it, and the
        probe reports the answer."""
        for kind, keys, answer in answers:
            with self.subTest(kind=kind, keys=keys), self.running(probe, kind, text) as process:
                check_dialog(kind, "Error" if kind == "error" else "a.b")
                self.desktop.keys(*keys)
                self.assertEqual(self.finish(process), answer + "\n")
