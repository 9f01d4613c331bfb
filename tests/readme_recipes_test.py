#!/usr/bin/env python3
"""The README's batch recipes, run as written on a fresh folder holding only
maps/: each must make its own output folder, draw a 320-pixel thumbnail of
every map (read back by Pillow) and end with status 0. The Windows recipes
are the Windows tests' (tests/windows/).

    readme_recipes_test.py <README.md> <folder of tilescribe-render> <a map>
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

README, PROGRAM_DIR, MAP = map(os.path.abspath, sys.argv[1:4])
del sys.argv[1:4]
MAPS = ("a", "b.v2")


def batch_section():
    with open(README, encoding="utf-8") as f:
        text = f.read()
    start = text.index("### Batch use")
    return text[start:text.index("\n## ", start)]


def recipes():
    """(name, language, text) for each recipe: the indented shell lines,
    split where a comment names the next, and each fenced block."""
    section = batch_section()
    found = []
    unfenced = re.sub(r"```.*?```", "", section, flags=re.S)
    for block in re.findall(r"(?:^    .*\n)+", unfenced, flags=re.M):
        current = []
        for line in (l[4:] for l in block.splitlines()):
            if line.startswith("# ") and current:
                found.append(current)
                current = []
            current.append(line)
        found.append(current)
    named = []
    for lines in found:
        name = lines[0][2:] if lines[0].startswith("# ") else lines[-1].split()[0] + " " + lines[-1].split()[1]
        named.append((name, "sh", "\n".join(lines) + "\n"))
    for language, body in re.findall(r"```(\w+)\n(.*?)```", section, flags=re.S):
        named.append((body.splitlines()[0].lstrip("#rem ").strip(), language, body))
    return named


class ReadmeRecipes(unittest.TestCase):
    def test_every_recipe_runs_on_a_fresh_folder(self):
        cases = recipes()
        for name, language, text in cases:
            with self.subTest(recipe=name):
                if language in ("bat", "powershell"):
                    self.skipTest("a Windows recipe: tests/windows/ runs it")
                if "parallel " in text and shutil.which("parallel") is None:
                    self.skipTest("GNU parallel is not installed (scripts/install-deps.sh test installs it)")
                self.run_recipe(language, text)
                print(f"recipe {name!r}: ran", file=sys.stderr)

    def run_recipe(self, language, text):
        with tempfile.TemporaryDirectory(prefix="tilescribe-recipe-") as folder:
            os.mkdir(os.path.join(folder, "maps"))
            for name in MAPS:
                shutil.copyfile(MAP, os.path.join(folder, "maps", name + ".map"))
            env = dict(os.environ, PATH=PROGRAM_DIR + os.pathsep + os.environ["PATH"])
            env.pop("DISPLAY", None)
            command = ["/bin/bash", "-e", "-o", "pipefail", "-c", text] if language == "sh" else ["python3", "-c", text]
            run = subprocess.run(command, cwd=folder, env=env, capture_output=True, text=True,
                                 stdin=subprocess.DEVNULL, timeout=300)
            self.assertEqual(run.returncode, 0, run.stderr)
            if "--info" in text:
                self.assertEqual(run.stdout, "{'x0': 0, 'y0': 0, 'x1': 22, 'y1': 22}\n")
                return
            self.assertEqual(run.stdout, "", "a map failed")
            pictures = sorted(os.path.relpath(os.path.join(d, f), folder)
                              for d, _, files in os.walk(folder) for f in files if f.endswith(".png"))
            self.assertEqual(len(pictures), len(MAPS), pictures)
            for name, picture in zip(sorted(MAPS), pictures):
                self.assertIn(name, picture)
                with Image.open(os.path.join(folder, picture)) as image:
                    self.assertEqual((image.format, image.size), ("PNG", (320, 320)), picture)


if __name__ == "__main__":
    unittest.main()
