#!/usr/bin/env python3
"""tilescribe-render on a real X desktop (Xvfb with openbox, the display
named): each run ends by itself with its status and its line on standard
error, whatever it has to say, and no window appears.

    gui_render_test.py <tilescribe-render> <examples folder>
"""
import os
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "support"))
from desktop_testing import DEADLINE, DesktopCase, map_bytes  # noqa: E402

RENDER, EXAMPLES = map(os.path.abspath, sys.argv[1:3])
del sys.argv[1:3]


class NoWindowWhateverTheDisplay(DesktopCase):
    def visible_windows(self):
        return sorted(self.desktop.run("xdotool", "search", "--onlyvisible", "--name", ".", check=False).split())

    def test_runs_end_by_themselves_with_their_status(self):
        with open(self.path("map.dat"), "wb") as f:
            f.write(map_bytes(3, 3))
        small = os.path.join(EXAMPLES, "small.map")
        cases = [
            ([small, "-o", "out.png"], 0, ""),
            (["--bogus", small], 2, "tilescribe-render: unrecognized or ambiguous option '--bogus'; "
                                    "try 'tilescribe-render --help'\n"),
            (["none.map"], 3, "tilescribe-render: none.map: No such file or directory\n"),
            (["--region", "0,0,5,5", "map.dat"], 4, "tilescribe-render: map.dat: region 0,0,5,5 is out of range: a map "
                                                    "of 3 x 3 cells is drawn from columns 0..1 and rows 0..1, at least "
                                                    "two of each\n"),
            ([small, "-o", "no/folder/x.png"], 5, "tilescribe-render: no/folder/x.png: cannot create the file: its "
                                                  "folder does not exist\n"),
        ]
        before = self.visible_windows()
        for args, status, message in cases:
            with self.subTest(args=" ".join(os.path.basename(a) for a in args), status=status):
                run = subprocess.run([RENDER, *args], cwd=self.dir.name, env=self.env, capture_output=True, text=True,
                                     timeout=DEADLINE, stdin=subprocess.DEVNULL)
                self.assertEqual((run.returncode, run.stderr), (status, message))
                self.assertEqual(self.visible_windows(), before)
        self.assertEqual(sorted(os.listdir(self.dir.name)), ["map.dat", "out.png"])


if __name__ == "__main__":
    unittest.main()
