#!/usr/bin/env python3
"""The desktop presentation on a real X server.

Starts its own desktop (Xvfb with openbox, tests/support/desktop_testing.py), runs the real program and a small probe that shows
one dialog, and answers the dialogs with real key presses through xdotool.
Screenshots of the three dialog kinds are written into the build folder.

    gui_desktop_test.py <tilescribe binary> <dialog_probe binary> <build dir> <standalone|distribution>
"""
import os
import re
import resource
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import unittest
from contextlib import ExitStack

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from desktop_testing import (CLOSE_BOX, DEADLINE, ENTER, ESCAPE, STATUS_NAME, UNEXPECTED_TAIL, USAGE,  # noqa: E402
                             DesktopCase, map_bytes)

TILESCRIBE, PROBE, BUILD_DIR, BUILD_KIND = sys.argv[1:5]
del sys.argv[1:5]
# The standalone program carries its desktop module; the distribution
# build's finds it installed, or beside it in the build tree.
STANDALONE = BUILD_KIND == "standalone"


def icon_drawn(desktop, dialog, icon):
    """Whether a screenshot shows the dialog's icon at its top left, in its
    colour: drawn once the dialog is."""
    client_x, client_y, _, _ = desktop.client_box(dialog)

    def drawn(picture):
        r, g, b = picture.getpixel((client_x + 12 + 16, client_y + 12 + 4))
        return (r > 150 and g < 110) if icon == "error" else (b > 150 and r < 110)
    return drawn


class ProgramCase(DesktopCase):
    def copy_as(self, binary, name):
        """The binary under another file name; in the distribution build with
        the desktop module beside it, where such a program looks for it."""
        target = super().copy_as(binary, name)
        if not STANDALONE:
            shutil.copy(os.path.join(BUILD_DIR, "tilescribe_desktop.so"), self.path("tilescribe_desktop.so"))
        return target


class DesktopTest(ProgramCase):
    SHOT_DIR = BUILD_DIR

    def check_dialog(self, caption, text, icon, shot=None):
        """The dialog is up, mapped, focused, above the status window, with
        the text and icon it should have; returns its id."""
        d = self.desktop
        dialog = d.wait_window("^" + re.escape(caption) + "$")
        d.until(lambda: dialog in d.run("xdotool", "search", "--onlyvisible", "--name", re.escape(caption), check=False),
                "the dialog to be mapped")
        d.until(lambda: d.focused() == dialog, "the dialog to have the focus")
        self.assertNotIn("WM_TRANSIENT_FOR(WINDOW)", d.prop(dialog, "WM_TRANSIENT_FOR"))
        self.check_copied_text(text)
        self.wait_for_icon(dialog, icon_drawn(d, dialog, icon), shot)
        return dialog

    def check_status_window(self, title):
        """The status window while a dialog is open: minimised, fixed size,
        no maximise, its own class name; the application's one taskbar
        entry, which shows its icon name, the application title."""
        d = self.desktop
        status = d.wait_window(STATUS_NAME)
        props = d.prop(status)
        self.assertIn('WM_CLASS(STRING) = "TfrmTilescribe", "TfrmTilescribe"', props)
        self.assertIn("window state: Iconic", props)
        self.assertIn(f'WM_ICON_NAME(STRING) = "{title}"', props)
        self.assertIn(f'_NET_WM_ICON_NAME(UTF8_STRING) = "{title}"', props)
        self.assertEqual(d.taskbar_entries(), [status])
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
                binary = TILESCRIBE if exe == "tilescribe" else renamed

                def check():
                    self.check_dialog(caption, text, icon, shots.pop(caption, None))
                    self.check_status_window(os.path.splitext(exe)[0])
                with self.subTest(case=name, answer=answer):
                    self.assertFalse(self.answer_program_dialog(binary, args, answer, check))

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
        text = 'Can\'t load map file: "/maps/gone & lost@home.map" : File does not exist!'
        shots = {"plain": "dialog-plain.png"}

        def check(kind, caption):
            self.check_dialog(caption, text, "information" if kind == "plain" else "error", shots.pop(kind, None))
        self.answer_each(self.copy_as(PROBE, "a.b.exe"), text, self.ANSWERS, check)
        # Focus, keys and buttons leave no toolkit preferences in the home folder.
        self.assertNotIn(".fltk", os.listdir(self.home.name))

    def test_dialog_above_restored_status_window(self):
        """Restoring the status window neither hides the dialog nor takes
        its keys; the window comes back centred at its fixed size."""
        d = self.desktop
        with self.running(PROBE, "unexpected", "Line one\rLine two") as process:
            dialog = self.check_dialog("dialog_probe", "Line one\rLine two", "error")
            status = self.check_status_window("dialog_probe")
            centred = ((1024 - 224) // 2, (768 - 48) // 2, 224, 48)
            self.restore_below(dialog, status, lambda window: d.client_box(window) == centred)
            d.keys(*ESCAPE)
            self.assertEqual(self.finish(process), "Cancel\n")

    def test_valid_run_shows_no_dialog(self):
        self.check_valid_run(TILESCRIBE)


class SmallScreenTest(ProgramCase):
    """On a 640 x 480 screen a dialog with a long message stays on it, frame
    and all: the text wrapped (at blanks, inside a long name), a text too
    tall for the screen scrolled, the buttons in reach of the mouse; and the
    text copied is the message as it was, byte for byte."""
    SCREEN = (640, 480)
    SHOT_DIR = BUILD_DIR

    def check_on_screen(self, caption, text, shot):
        """The dialog, focused, drawn and inside the screen; returns its id."""
        d = self.desktop
        dialog = d.wait_mapped_window("^" + re.escape(caption) + "$")
        d.until(lambda: d.focused() == dialog, "the dialog to have the focus")
        left, top, width, height, _, _ = d.frame_box(dialog)
        self.assertTrue(left >= 0 and top >= 0 and left + width <= 640 and top + height <= 480,
                        f"the frame at {left},{top}, {width} x {height}")
        self.check_copied_text(text)
        self.wait_for_icon(dialog, icon_drawn(d, dialog, "error"), shot)
        return dialog

    def click_button(self, dialog, which):
        """Clicks the first or second of the two buttons centred in the
        bottom row (80 pixels wide, 8 apart, 26 high, 12 from the edge)."""
        x, y, width, height = self.desktop.client_box(dialog)
        left = x + (width - 168) // 2 + which * 88
        self.desktop.run("xdotool", "mousemove", str(left + 40), str(y + height - 12 - 13), "click", "1")

    def test_long_file_name(self):
        """The unexpected error of a 902-byte name, which has no blank."""
        self.write_map_and_old_output()
        name = "x" * 902
        text = 'Unable to open file "' + name + '": File name too long.' + UNEXPECTED_TAIL
        with self.running(TILESCRIBE, "Y", name, "out.bmp", "0", "0", "1", "1") as process:
            dialog = self.check_on_screen("tilescribe", text, "dialog-long-name.png")
            self.click_button(dialog, 0)
            self.assertEqual(self.finish(process), "")

    # Name, text, the button clicked and the answer the probe reports.
    LONG_TEXTS = [
        ("long path", 'Can\'t load map file: "/' + "/".join("folder%d" % n for n in range(60)) + '/big.map" : File '
         "does not exist!", 1, "Cancel"),
        ("long words and blanks", " ".join(["w" * 150] * 6), 0, "Ok"),
        ("tall", "\r".join("Line %d of a message taller than the screen" % n for n in range(80)), 1, "Cancel"),
    ]

    def test_long_texts(self):
        probe = self.copy_as(PROBE, "a.b.exe")
        for name, text, button, answer in self.LONG_TEXTS:
            with self.subTest(text=name), self.running(probe, "unexpected", text) as process:
                dialog = self.check_on_screen("a.b", text, "dialog-tall.png" if name == "tall" else None)
                self.click_button(dialog, button)
                self.assertEqual(self.finish(process), answer + "\n")

    def test_tall_text_scrolls(self):
        """Page Down shows lines further on, Page Up the first again, and
        the mouse wheel lines further on."""
        d = self.desktop
        text = "\r".join("Line %d" % n for n in range(80))
        with self.running(PROBE, "unexpected", text) as process:
            dialog = self.check_on_screen("dialog_probe", text, None)
            x, y, width, height = d.client_box(dialog)
            box = (x + 56, y + 12, x + width - 12, y + height - 50)
            path = os.path.join(self.home.name, "text.png")

            def text_shown():
                return d.screenshot(path).crop(box).tobytes()
            first = text_shown()
            d.keys("Next")
            d.until(lambda: text_shown() != first, "the text to scroll down")
            d.keys("Prior")
            d.until(lambda: text_shown() == first, "the text to scroll back up")
            d.run("xdotool", "mousemove", str(x + 120), str(y + 60), "click", "5")
            d.until(lambda: text_shown() != first, "the wheel to scroll the text down")
            d.keys(*ESCAPE)
            self.assertEqual(self.finish(process), "Cancel\n")


def unused_display():
    """A display number with no server behind it."""
    return ":%d" % next(n for n in range(100, 1000)
                        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"))


class HeadlessTest(unittest.TestCase):
    """Without a display the dialogs go to standard error, as before."""

    def test_no_display(self):
        with tempfile.TemporaryDirectory() as folder:
            # A display number with no server behind it, and none at all.
            for display in (None, unused_display()):
                with self.subTest(display=display):
                    env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
                    if display:
                        env["DISPLAY"] = display
                    result = subprocess.run([TILESCRIBE], env=env, cwd=folder, capture_output=True, text=True,
                                            timeout=DEADLINE)
                    self.assertEqual(result.returncode, 0)
                    self.assertEqual(result.stdout, "")
                    self.assertEqual(result.stderr, "Error: Error: Wrong number of paramiters specified. " + USAGE + "\n")

    def test_desktop_module_that_cannot_be_loaded(self):
        """A display is named but the desktop cannot be shown whatever it
        does: a run with a message says so in one line before it and goes on
        on standard error, a run that succeeds prints nothing, and the switch
        says so at once with the loader's reason. The module is written into
        a file in memory, which a file size limit smaller than it (and larger
        than the picture of 2 x 2 cells) refuses; the distribution build's
        program, copied away from the module it finds from where it lies,
        has none to load."""
        def small_files():
            if STANDALONE:
                resource.setrlimit(resource.RLIMIT_FSIZE, (32768, resource.RLIM_INFINITY))
        said = "tilescribe: the desktop cannot be shown; messages go to standard error\n"
        reason = re.escape("tilescribe: loading the desktop module: writing the module: File too large\n")
        if not STANDALONE:
            reason = (re.escape("tilescribe: loading the desktop module: ") + "/.*/tilescribe_desktop[.]so: "
                      + re.escape("cannot open shared object file: No such file or directory\n"))
        message = "Error: Error: Wrong number of paramiters specified. " + USAGE + "\n"
        draw = ["Y", "map.map", "out.bmp", "0", "0", "1", "1"]
        cases = (
            ("failing run", [], "", re.escape(said + message)),
            ("failing run, switch on", [], "1", re.escape(said) + reason + re.escape(message)),
            ("successful run", draw, "", ""),
            ("successful run, switch on", draw, "1", re.escape(said) + reason),
        )
        for name, args, debug, expected in cases:
            with self.subTest(name), tempfile.TemporaryDirectory() as folder:
                with open(os.path.join(folder, "map.map"), "wb") as f:
                    f.write(map_bytes(6, 6))
                env = dict(os.environ, DISPLAY=unused_display(), TILESCRIBE_DEBUG_DESKTOP=debug)
                program = TILESCRIBE if STANDALONE else shutil.copy(TILESCRIBE, os.path.join(folder, "tilescribe"))
                result = subprocess.run([program, *args], env=env, cwd=folder, capture_output=True, text=True,
                                        timeout=DEADLINE, preexec_fn=small_files)
                self.assertEqual((result.returncode, result.stdout), (0, ""))
                self.assertRegex(result.stderr, "^" + expected + "$")
                self.assertEqual(os.path.exists(os.path.join(folder, "out.bmp")), bool(args))


def x_setup_exchange(client, server):
    """Passes the connection setup (the client's greeting and the server's
    answer) from one socket to the other."""
    def read(sock, n):
        data = b""
        while len(data) < n:
            chunk = sock.recv(n - len(data))
            if not chunk:
                raise ConnectionError("closed during the setup")
            data += chunk
        return data

    def pad(n):
        return (n + 3) & ~3
    # The greeting: byte order, unused, protocol major and minor, lengths of
    # the authorisation name and data, unused; then name and data, padded.
    head = read(client, 12)
    order = "<" if head[:1] == b"l" else ">"
    name_length, data_length = struct.unpack(order + "HH", head[6:10])
    server.sendall(head + read(client, pad(name_length) + pad(data_length)))
    # The answer: status, reason length, protocol major and minor, then the
    # length of the rest in 4-byte units.
    answer = read(server, 8)
    (rest,) = struct.unpack(order + "H", answer[6:8])
    client.sendall(answer + read(server, rest * 4))


class FakeServer:
    """An X server on a TCP port the system picks, misbehaving one way:
    "silent" accepts and never answers; "hangs up" closes the connection
    during the greeting; "freezes" and "breaks" pass the greeting to a real
    server and then never answer again, or close the connection;
    "breaks later" and "freezes later" pass the first requests and their
    answers on, and then close the connection or never answer again."""

    def __init__(self, behaviour, real_socket=None):
        self.behaviour, self.real_socket = behaviour, real_socket
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.display = "127.0.0.1:%d" % (self.listener.getsockname()[1] - 6000)
        self.held = []
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            self.held.append(client)
            threading.Thread(target=self.converse, args=(client,), daemon=True).start()

    def converse(self, client):
        try:
            if self.behaviour == "hangs up":
                client.recv(1)
                client.close()
            elif self.behaviour in ("freezes", "breaks", "breaks later", "freezes later"):
                real = socket.socket(socket.AF_UNIX)
                self.held.append(real)
                real.connect(self.real_socket)
                x_setup_exchange(client, real)
                if self.behaviour.endswith("later"):
                    self.relay(client, real)
                if self.behaviour.startswith("freezes"):
                    while client.recv(65536):
                        pass
                else:
                    client.recv(1)
                    client.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

    @staticmethod
    def relay(client, real, requests_bytes=1500):
        """Passes the answers back as they come and the client's first
        requests on, up to about the given length."""
        passing = threading.Event()
        passing.set()

        def answers():
            try:
                while (data := real.recv(65536)) and passing.is_set():
                    client.sendall(data)
            except OSError:
                pass
        threading.Thread(target=answers, daemon=True).start()
        sent = 0
        while sent < requests_bytes and (data := client.recv(min(4096, requests_bytes - sent))):
            real.sendall(data)
            sent += len(data)
        passing.clear()

    def close(self):
        self.listener.close()
        for s in self.held:
            s.close()


def xauthority(path, cookie):
    """An authority file with one entry for every display: family Wild,
    empty address and number, MIT-MAGIC-COOKIE-1 and its 16 bytes."""
    def counted(data):
        return struct.pack(">H", len(data)) + data
    with open(path, "wb") as f:
        f.write(struct.pack(">H", 0xFFFF) + counted(b"") + counted(b"") + counted(b"MIT-MAGIC-COOKIE-1") + counted(cookie))


class UnrulyServerTest(unittest.TestCase):
    """Whatever the X server does, a run ends as a run without a display
    would: the picture written or the failure on standard error, exit status
    0, nothing left behind, and nothing written into the home folder."""

    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory(prefix="tilescribe-unruly-")
        self.addCleanup(self.scratch.cleanup)

    def folder(self, name):
        return tempfile.mkdtemp(prefix=name + "-", dir=self.scratch.name)

    def start_xvfb(self, cleanups, *options):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", *options],
                                pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        cleanups.callback(xvfb.wait)
        cleanups.callback(xvfb.kill)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        return xvfb, number

    def server(self, behaviour, cleanups):
        """The environment that names a server behaving so."""
        if behaviour == "wrong cookie":
            server_auth, client_auth = (os.path.join(self.folder("auth"), n) for n in ("server", "client"))
            xauthority(server_auth, os.urandom(16))
            xauthority(client_auth, os.urandom(16))
            _, number = self.start_xvfb(cleanups, "-auth", server_auth)
            return {"DISPLAY": ":" + number, "XAUTHORITY": client_auth}
        real = None
        if behaviour in ("freezes", "breaks", "breaks later", "freezes later"):
            _, number = self.start_xvfb(cleanups)
            real = "/tmp/.X11-unix/X" + number
        fake = FakeServer(behaviour, real)
        cleanups.callback(fake.close)
        return {"DISPLAY": fake.display}

    def run_case(self, display, succeeds, on_start=None, limits=None):
        """Runs a converting run (or one whose map is missing) on the display
        and checks how it ends."""
        work, home = self.folder("work"), self.folder("home")
        with open(os.path.join(work, "map.dat"), "wb") as f:
            f.write(map_bytes(3, 3))
        with open(os.path.join(work, "out.bmp"), "wb") as f:
            f.write(b"old")
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "XAUTHORITY")}
        env.update(display, HOME=home)
        map_name = "map.dat" if succeeds else os.path.join(work, "missing.map")
        process = subprocess.Popen([TILESCRIBE, "Y", map_name, "out.bmp", "0", "0", "1", "1"], cwd=work, env=env,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   text=True, preexec_fn=limits)
        try:
            if on_start:
                on_start()
            out, err = process.communicate(timeout=3 * DEADLINE)
        finally:
            if process.poll() is None:
                process.kill()
                process.communicate()
        self.assertEqual((process.returncode, out), (0, ""))
        if succeeds:
            self.assertEqual(err, "")
            self.assertEqual(sorted(os.listdir(work)), ["map.dat", "out.bmp"])
            with Image.open(os.path.join(work, "out.bmp")) as picture:
                self.assertEqual((picture.format, picture.size), ("BMP", (80, 80)))
        else:
            self.assertEqual(err, "Error: Error: Map file " + map_name + " does not exist. " + USAGE + "\n")
            self.assertEqual(os.listdir(work), ["map.dat"])
        self.assertEqual(os.listdir(home), [])

    def test_servers_that_misbehave(self):
        for behaviour in ("silent", "hangs up", "freezes", "freezes later", "breaks", "breaks later",
                          "wrong cookie"):
            for succeeds in (True, False):
                with self.subTest(server=behaviour, succeeds=succeeds), ExitStack() as cleanups:
                    self.run_case(self.server(behaviour, cleanups), succeeds)

    def test_server_killed_while_a_dialog_waits(self):
        with ExitStack() as cleanups:
            xvfb, number = self.start_xvfb(cleanups)

            def kill_at_the_dialog():
                subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Error$"],
                               env=dict(os.environ, DISPLAY=":" + number), stdout=subprocess.DEVNULL,
                               timeout=DEADLINE, check=True)
                xvfb.kill()
            self.run_case({"DISPLAY": ":" + number}, False, kill_at_the_dialog)

    def test_no_thread_for_the_display(self):
        # A thread's stack is as large as the stack limit: at a terabyte none
        # can be made, while the main thread runs as before.
        def huge_stacks():
            resource.setrlimit(resource.RLIMIT_STACK, (1 << 40, resource.RLIM_INFINITY))
        for succeeds in (True, False):
            with self.subTest(succeeds=succeeds), ExitStack() as cleanups:
                _, number = self.start_xvfb(cleanups)
                self.run_case({"DISPLAY": ":" + number}, succeeds, limits=huge_stacks)


if __name__ == "__main__":
    unittest.main(verbosity=2)
