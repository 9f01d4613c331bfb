#!/usr/bin/env python3
"""The --tiles viewer in a real browser: Debian's Chromium, headless, driven
by Selenium, opens index.html from file:// and, after Leaflet's load event on
the tile layer, shows the expected picture at three zoom levels, the cell
under the pointer by its numbers and names, and the view in the address;
the console shows no error and no request leaves the folder.

    browser_viewer_test.py <tilescribe-render> <tilescribe> <examples folder> [<screenshot.png>]

With a fourth argument the viewer's screenshot for the README is written
there. Exits 77 (a skip) when Chromium or its driver is not installed.
"""
import io
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

RENDER, TILESCRIBE, EXAMPLES = map(os.path.abspath, sys.argv[1:4])
SCREENSHOT = os.path.abspath(sys.argv[4]) if len(sys.argv) > 4 else None
del sys.argv[1:5]

CHROMIUM, DRIVER = "/usr/bin/chromium", "/usr/bin/chromedriver"
if not (os.path.exists(CHROMIUM) and os.path.exists(DRIVER)):
    print("chromium and chromium-driver are not installed: the viewer is not tested in a browser")
    sys.exit(77)

from PIL import Image  # noqa: E402
from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

WAIT = 120  # seconds for a page's tiles, on a loaded machine; an event ends it, never the time
WIDTH, HEIGHT = 800, 600


def psnr(a, b):
    """Peak signal-to-noise ratio of two RGB pictures of one size, in dB."""
    pa, pb = a.tobytes(), b.tobytes()
    error = sum((x - y) * (x - y) for x, y in zip(pa, pb)) / len(pa)
    return math.inf if error == 0 else 10 * math.log10(255 * 255 / error)


class Viewer(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory(prefix="tilescribe-viewer-")
        cls.web = os.path.join(cls.dir.name, "web")
        medium = os.path.join(EXAMPLES, "medium.map")
        subprocess.run([RENDER, "--tiles", cls.web, medium], check=True)
        full = os.path.join(cls.dir.name, "full.bmp")
        subprocess.run([TILESCRIBE, "Y", medium, full, "0", "0", "-1", "-1"], check=True,
                       env={k: v for k, v in os.environ.items() if k != "DISPLAY"})
        cls.full = Image.open(full).convert("RGB")
        with open(os.path.join(cls.web, "tiles.json")) as f:
            cls.info = json.load(f)
        cls.deepest = cls.info["maxzoom"]
        cls.url = "file://" + os.path.join(cls.web, "index.html")

        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                         "--force-device-scale-factor=1", "--force-color-profile=srgb",
                         f"--window-size={WIDTH},{HEIGHT}",
                         "--user-data-dir=" + os.path.join(cls.dir.name, "profile")):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        cls.browser = webdriver.Chrome(service=Service(DRIVER), options=options)
        cls.browser.set_script_timeout(WAIT)

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.dir.cleanup()

    def open(self, address=""):
        self.browser.get("about:blank")
        self.browser.get(self.url + address)
        WebDriverWait(self.browser, WAIT).until(
            lambda b: b.execute_script("return !!(window.tilescribeViewer && tilescribeViewer.loaded)"))

    def view(self, zoom, x, y):
        """Centres the view on pixel (x, y) of the 1:1 picture at zoom, and
        returns once the layer's new tiles have loaded."""
        self.browser.execute_async_script("""
            var done = arguments[arguments.length - 1], v = tilescribeViewer;
            v.layer().once('load', function () { done(true); });
            v.map.setView(v.map.unproject([arguments[1], arguments[2]], arguments[3]), arguments[0], { animate: false });
        """, zoom, x, y, self.deepest)

    def shown(self):
        """The map as the screen shows it, without the controls over it, and
        its top-left pixel in the level's picture."""
        corner = self.browser.execute_script("""
            document.querySelectorAll('.leaflet-control-container, #cell, #overview')
                .forEach(function (e) { e.style.visibility = 'hidden'; });
            var m = tilescribeViewer.map, p = m.containerPointToLayerPoint([0, 0]).add(m.getPixelOrigin());
            return [Math.round(p.x), Math.round(p.y)];
        """)
        picture = Image.open(io.BytesIO(self.browser.get_screenshot_as_png())).convert("RGB")
        self.browser.execute_script("""
            document.querySelectorAll('.leaflet-control-container, #cell, #overview')
                .forEach(function (e) { e.style.visibility = ''; });
        """)
        return picture, corner

    def expected(self, zoom, corner, size):
        """The crop the view should show: the full picture reduced by area to
        the level (ImageMagick's -scale, as the pyramid's own tests), or,
        beyond 1:1, its pixels repeated."""
        x, y = corner
        w, h = size
        if zoom <= self.deepest:
            k = self.deepest - zoom
            level_w, level_h = -(-self.full.width // 2 ** k), -(-self.full.height // 2 ** k)
            reduced = os.path.join(self.dir.name, f"level-{zoom}.png")
            subprocess.run(["convert", os.path.join(self.dir.name, "full.bmp"), "-scale", f"{level_w}x{level_h}!", reduced],
                           check=True)
            return Image.open(reduced).convert("RGB").crop((x, y, x + w, y + h))
        s = 2 ** (zoom - self.deepest)
        left, top = x // s, y // s
        part = self.full.crop((left, top, left + w // s + 2, top + h // s + 2))
        part = part.resize((part.width * s, part.height * s), Image.NEAREST)
        return part.crop((x - left * s, y - top * s, x - left * s + w, y - top * s + h))

    def test_screenshots_match_the_picture_at_three_zoom_levels(self):
        self.open()
        # Below 1:1 the tiles themselves are 32 dB from the area reduction
        # (the pyramid's bound), and the browser draws them pixel for pixel;
        # at 1:1 and beyond nothing is reduced, so all but rounding must
        # agree: 40 dB is about one level in two hundred.
        for zoom, least in ((self.deepest - 1, 32.0), (self.deepest, 40.0), (self.deepest + 1, 40.0)):
            with self.subTest(zoom=zoom):
                self.view(zoom, 1900, 1500)
                got, corner = self.shown()
                want = self.expected(zoom, corner, got.size)
                if os.environ.get("KEEP"):
                    got.save(os.path.join(os.environ["KEEP"], f"got-{zoom}.png"))
                    want.save(os.path.join(os.environ["KEEP"], f"want-{zoom}.png"))
                self.assertGreaterEqual(psnr(got, want), least)

    def test_the_pointer_shows_the_cell_by_its_numbers_and_names(self):
        self.open()
        self.view(self.deepest, 33 * 40 + 20, 41 * 40 + 20)
        at = self.browser.execute_script("""
            var m = tilescribeViewer.map;
            var p = m.latLngToContainerPoint(m.unproject([arguments[0], arguments[1]], arguments[2]));
            return [Math.round(p.x), Math.round(p.y)];
        """, 33 * 40 + 20, 41 * 40 + 20, self.deepest)
        map_element = self.browser.find_element("id", "map")
        size = map_element.size
        ActionChains(self.browser).move_to_element_with_offset(
            map_element, at[0] - size["width"] // 2, at[1] - size["height"] // 2).perform()
        # Cell 33,41 of medium.map: tile 8, which the tile catalogue calls
        # grass, and object 119, whose sprite (picture 70) the sprite
        # catalogue paints as a cypress.
        self.assertEqual(self.browser.find_element("id", "cell").text,
                         "column 33, row 41 \u00b7 tile 8: grass \u00b7 object 119: cypress")
        if SCREENSHOT:
            self.browser.save_screenshot(SCREENSHOT)

    def test_the_address_keeps_the_view(self):
        self.open()
        self.view(self.deepest - 1, 2000, 1000)
        address = self.browser.execute_script("return location.hash")
        self.assertEqual(address, f"#{self.deepest - 1}/50.00/25.00")
        self.open(address)
        state = self.browser.execute_script("""
            var m = tilescribeViewer.map, c = m.project(m.getCenter(), arguments[0]);
            return [m.getZoom(), Math.round(c.x), Math.round(c.y), location.hash];
        """, self.deepest)
        self.assertEqual(state, [self.deepest - 1, 2000, 1000, address])

    def test_no_console_error_and_no_request_outside_the_folder(self):
        self.browser.get_log("browser")
        self.browser.get_log("performance")
        self.open()
        self.view(self.deepest, 1000, 1000)
        self.browser.execute_script("document.querySelector('.leaflet-control-layers-selector:not(:checked)').click()")
        errors = [entry for entry in self.browser.get_log("browser") if entry["level"] == "SEVERE"]
        self.assertEqual(errors, [])
        requests = []
        for entry in self.browser.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            # The page's own requests, not those of the browser's pages.
            if message["method"] == "Network.requestWillBeSent" and \
                    message["params"].get("documentURL", "").startswith(self.url):
                requests.append(message["params"]["request"]["url"])
        self.assertTrue(any(url.endswith(".png") for url in requests), requests)
        outside = [url for url in requests if not url.startswith(("file://" + self.web + "/", "data:"))]
        self.assertEqual(outside, [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
