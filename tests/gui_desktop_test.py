#!/usr/bin/env python3
"""The desktop presentation on a real X server.

Starts its own desktop (Xvfb with openbox, tests/support/desktop_testing.py), runs the real program and a small probe that shows
one dialog, and answers the dialogs with real key presses through xdotool.
Screenshots of the three dialog kinds are written into the build folder.

    gui_desktop_test.py <tilescribe binary> <dialog_probe binary> <build dir>
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from desktop_testing import (CLOSE_BOX, DEADLINE, ENTER, ESCAPE, STATUS_NAME, UNEXPECTED_TAIL, USAGE,  # noqa: E402
                             DesktopCase, poll)

TILESCRIBE, PROBE, BUILD_DIR = sys.argv[1:4]
del sys.argv[1:4]


class DesktopTest(DesktopCase):
    SHOT_DIR = BUILD_DIR

    def check_dialog(self, caption, text, icon, shot=None):
        """The dialog is up, mapped, focused, above the status window, with
        the text and icon it should have; returns its id."""
        d = self.desktop
        dialog = d.wait_window("^" + re.escape(caption) + "$")
        poll(lambda: dialog in d.run("xdotool", "search", "--onlyvisible", "--name", re.escape(caption), check=False),
             "the dialog to be mapped")
        poll(lambda: d.focused() == dialog, "the dialog to have the focus")
        self.assertNotIn("WM_TRANSIENT_FOR(WINDOW)", d.prop(dialog, "WM_TRANSIENT_FOR"))
        self.check_copied_text(text)
        # The icon at the top left, in its colour, once the dialog is drawn.
        client_x, client_y, _, _ = d.client_box(dialog)

        def icon_drawn(picture):
            r, g, b = picture.getpixel((client_x + 12 + 16, client_y + 12 + 4))
            return (r > 150 and g < 110) if icon == "error" else (b > 150 and r < 110)
        self.wait_for_icon(dialog, icon_drawn, shot)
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
                binary = TILESCRIBE if exe == "tilescribe" else renamed

                def check():
                    self.check_dialog(caption, text, icon, shots.pop(caption, None))
                    self.check_status_window()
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

    def test_dialog_above_restored_status_window(self):
        """Restoring the status window neither hides the dialog nor takes
        its keys; the window comes back centred at its fixed size."""
        d = self.desktop
        with self.running(PROBE, "unexpected", "Line one\rLine two") as process:
            dialog = self.check_dialog("dialog_probe", "Line one\rLine two", "error")
            status = self.check_status_window()
            centred = ((1024 - 224) // 2, (768 - 48) // 2, 224, 48)
            self.restore_below(dialog, status, lambda window: d.client_box(window) == centred)
            d.keys(*ESCAPE)
            self.assertEqual(self.finish(process), "Cancel\n")

    def test_valid_run_shows_no_dialog(self):
        self.check_valid_run(TILESCRIBE)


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
