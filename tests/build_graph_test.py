#!/usr/bin/env python3
"""The build graph as CMake itself reports it: the tree is configured into a
fresh folder for each build (standalone and distribution), with a query for
CMake's file API, and the codemodel it answers with is read. Only the program
tilescribe (and what drives its application) may reach the desktop module,
FLTK or X11, whether by a link or by a build-order dependency.

    build_graph_test.py <cmake> <source dir>
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

CMAKE, SOURCE = sys.argv[1:3]
del sys.argv[1:3]

# What must build and run without the desktop.
WITHOUT_DESKTOP = ("tilescribe-render", "tilescribe_library", "tilescribe_platform", "tilescribe_image",
                   "tilescribe_map", "tilescribe_render", "tilescribe_artwork", "tilescribe_picture_formats",
                   "tilescribe_reduced_artwork_objects", "tilescribe_viewer", "imagelist", "reduceart", "viewernames",
                   "artgen", "mapgen", "contactsheet", "spritesheet")
DESKTOP_TARGETS = ("tilescribe_desktop", "tilescribe_desktop_loader")
DESKTOP_LIBRARY = re.compile(r"fltk|libX11|libXext|libXft|libXrender|libXfixes|libXinerama|libXcursor", re.I)
BUILDS = {"standalone": "ON", "distribution": "OFF"}


class Graph:
    """The targets of one configured build, by name: their direct
    dependencies and the fragments of their link lines."""

    def __init__(self, build_dir):
        reply = os.path.join(build_dir, ".cmake", "api", "v1", "reply")
        index = max(f for f in os.listdir(reply) if f.startswith("index-"))
        with open(os.path.join(reply, index)) as f:
            codemodel = next(r for r in json.load(f)["objects"] if r["kind"] == "codemodel")
        with open(os.path.join(reply, codemodel["jsonFile"])) as f:
            configuration = json.load(f)["configurations"][0]
        self.targets = {}
        by_id = {}
        for entry in configuration["targets"]:
            with open(os.path.join(reply, entry["jsonFile"])) as f:
                target = json.load(f)
            by_id[target["id"]] = target["name"]
            self.targets[target["name"]] = target
        self.needs = {name: {by_id[d["id"]] for d in t.get("dependencies", [])} for name, t in self.targets.items()}

    def reached(self, name):
        """The target and every target it depends on, directly or not."""
        seen, todo = set(), [name]
        while todo:
            current = todo.pop()
            if current not in seen:
                seen.add(current)
                todo.extend(self.needs[current])
        return seen

    def linked(self, name):
        """What the link lines of the target and of all it reaches name."""
        fragments = []
        for reached in self.reached(name):
            link = self.targets[reached].get("link", {})
            fragments += [c["fragment"] for c in link.get("commandFragments", []) if c["role"] == "libraries"]
        return fragments


def configure(build_dir, standalone):
    query = os.path.join(build_dir, ".cmake", "api", "v1", "query")
    os.makedirs(query)
    open(os.path.join(query, "codemodel-v2"), "w").close()
    run = subprocess.run([CMAKE, "-S", SOURCE, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=OFF",
                          "-DTILESCRIBE_STANDALONE=" + standalone, "--log-level=WARNING"],
                         capture_output=True, text=True, stdin=subprocess.DEVNULL, timeout=300)
    if run.returncode != 0:
        raise AssertionError("configuring failed:\n" + run.stdout + run.stderr)
    return Graph(build_dir)


class BuildGraph(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix="tilescribe-graph-")
        cls.graphs = {build: configure(os.path.join(cls.folder.name, build), standalone)
                      for build, standalone in BUILDS.items()}

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()

    def test_only_tilescribe_reaches_the_desktop(self):
        for build, graph in self.graphs.items():
            for name in WITHOUT_DESKTOP:
                with self.subTest(build=build, target=name):
                    self.assertTrue(name in graph.targets, f"no target {name}")
                    self.assertFalse(graph.reached(name) & set(DESKTOP_TARGETS))
                    self.assertEqual([f for f in graph.linked(name) if DESKTOP_LIBRARY.search(f)], [])
                    print(f"{build}: {name} builds without the desktop", file=sys.stderr)

    def test_tilescribe_reaches_the_module_and_only_the_module_links_fltk(self):
        for build, graph in self.graphs.items():
            with self.subTest(build=build):
                self.assertTrue(set(DESKTOP_TARGETS) <= graph.reached("tilescribe"))
                module = [f for f in graph.linked("tilescribe_desktop") if DESKTOP_LIBRARY.search(f)]
                self.assertTrue(any("fltk" in f for f in module), module)
                self.assertTrue(any("X11" in f for f in module), module)
                own = self.graphs[build].targets["tilescribe"]["link"]["commandFragments"]
                self.assertEqual([c["fragment"] for c in own if DESKTOP_LIBRARY.search(c["fragment"])], [])
                print(f"{build}: tilescribe reaches the desktop module", file=sys.stderr)

    def test_the_distribution_programs_take_the_artwork_from_the_library(self):
        for build, graph in self.graphs.items():
            for name in ("tilescribe", "tilescribe-render"):
                with self.subTest(build=build, program=name):
                    link = graph.targets[name]["link"]["commandFragments"]
                    linked = {os.path.basename(c["fragment"]) for c in link if c["role"] == "libraries"}
                    shared = [f for f in linked if f.startswith("libtilescribe.so")]
                    if build == "standalone":
                        self.assertIn("libtilescribe_artwork.a", linked)
                        self.assertEqual(shared, [])
                    else:
                        self.assertEqual(len(shared), 1, linked)
                        self.assertNotIn("libtilescribe_artwork.a", linked)
                        self.assertNotIn("libtilescribe_reduced_artwork.a", linked)
                    print(f"{build}: {name} links {sorted(linked)}", file=sys.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
