"""Tile maps drawn as pictures, in memory, as NumPy arrays.

tilescribe reads, makes and writes the map files of Tilescribe and draws them
with libtilescribe, in the calling process: a picture comes back as a NumPy
array of shape (height, width, 3) and dtype uint8, red, green and blue, which
PIL.Image.fromarray takes as it is. The cells are NumPy arrays over the map's
own memory, so a map generator writes them in place and draws at once.

Example::

    import tilescribe
    from PIL import Image

    world = tilescribe.Map.new(64, 64)         # every cell terrain 0, no object
    world.terrain[10:20, 5:30] = 3             # rows 10..19, columns 5..29
    world.object[12, 8] = 17                   # row 12, column 8
    picture = world.render(fit=320)            # (320, 320, 3) uint8
    Image.fromarray(picture).save("world.png")
    world.write("world.map")                   # a map file, written atomically

    island = tilescribe.open("island.map")
    island.save("island.webp", region=(0, 0, 9, 9), trees=False)

Calls that read a file, draw or encode let go of the interpreter's lock, so
a concurrent.futures.ThreadPoolExecutor draws on every core. Maps that are
only read (drawn, saved, written) may be shared between threads; a thread
that writes a map's cells must not overlap any other call on that map.

Failures are exceptions derived from tilescribe.Error: MapError and
WriteError (also OSError, with errno and filename), RegionError and
UsageError (also ValueError).
"""

import os

from . import _tilescribe
from ._errors import Error, MapError, RegionError, UsageError, WriteError

__all__ = ["Map", "open", "Error", "MapError", "RegionError", "UsageError", "WriteError", "__version__"]

#: libtilescribe's version, "MAJOR.MINOR.PATCH"
__version__ = _tilescribe.version

_FORMATS = {
    None: _tilescribe.FORMAT_BY_NAME,
    "bmp": _tilescribe.FORMAT_BMP,
    "png": _tilescribe.FORMAT_PNG,
    "webp": _tilescribe.FORMAT_WEBP,
}


def _options(region, trees, fit, size, scale, minimap=False, format=None):
    """The options tuple the native half takes; keyword names as
    tilescribe-render's options."""
    if region is not None:
        region = tuple(int(end) for end in region)
        if len(region) != 4:
            raise ValueError("region takes four numbers: (start column, start row, end column, end row)")
    width = height = 0
    if size is not None:
        width, height = size
        width, height = int(width or 0), int(height or 0)
    key = format.lower() if isinstance(format, str) else format
    if key not in _FORMATS:
        raise ValueError(f"format {format!r}: tilescribe writes 'bmp', 'png' or 'webp'")
    return (region, bool(trees), bool(minimap), int(fit or 0), width, height, float(scale or 0.0), _FORMATS[key])


class Map:
    """A map: width x height cells, each a terrain tile (0..255) in one of
    four rotations (0..3) with an object (0..255; 255 is none).

    Make one with tilescribe.open(path), Map.from_bytes(data) or
    Map.new(width, height). The cells are the arrays terrain, rotation and
    object, each of shape (height, width), int32, indexed [row, column]; they
    read and write the map's own memory, and keep the map alive. Values are
    checked when the map is drawn or written.
    """

    __slots__ = ("_native",)

    def __init__(self, native):
        """Use open(), Map.from_bytes() or Map.new() to make a map."""
        if not isinstance(native, _tilescribe.Map):
            raise TypeError("make a Map with tilescribe.open(), Map.from_bytes() or Map.new()")
        self._native = native

    @classmethod
    def from_bytes(cls, data):
        """The map whose file's bytes are data (bytes, bytearray, memoryview)."""
        return cls(_tilescribe.from_bytes(memoryview(data).cast("B")))

    @classmethod
    def new(cls, width, height):
        """A new map of width x height cells (each 3..220), every cell terrain 0,
        rotation 0 and object 255 (none)."""
        return cls(_tilescribe.new(int(width), int(height)))

    @property
    def width(self):
        """The map's width in cells (columns)."""
        return self._native.width

    @property
    def height(self):
        """The map's height in cells (rows)."""
        return self._native.height

    @property
    def terrain(self):
        """The terrain tile of every cell (0..255), [row, column], in place."""
        return self._native.terrain

    @property
    def rotation(self):
        """How each cell's tile is turned (0..3), [row, column], in place."""
        return self._native.rotation

    @property
    def object(self):
        """The object over each cell (0..255; 255 is none), [row, column], in place."""
        return self._native.object

    def __repr__(self):
        return f"<tilescribe.Map {self.width} x {self.height} cells>"

    def render(self, region=None, trees=True, fit=None, size=None, scale=None, out=None):
        """The picture as a uint8 array of shape (height, width, 3), RGB.

        region: (start column, start row, end column, end row), both corners
        drawn, -1 as an end for the last drawable one, as tilescribe-render's
        --region; None draws every drawable cell (a map's last column and row
        are never drawn). trees: objects over the terrain. At most one of fit
        (the longer side in pixels), size ((width, height), either None to
        keep the aspect) and scale (0 < scale <= 1) asks for a thumbnail.
        out: an array to draw into instead of a new one (uint8, of the
        picture's shape, each row's pixels side by side, as picture_size()
        gives it); it is returned.
        """
        return self._native.render(_options(region, trees, fit, size, scale), out)

    def minimap(self, region=None):
        """The mini-map, one pixel a cell, as a uint8 array (height, width, 3)."""
        return self._native.render(_options(region, True, None, None, None, minimap=True), None)

    def picture_size(self, region=None, fit=None, size=None, scale=None, minimap=False):
        """The (width, height) in pixels of the picture these options ask for."""
        return self._native.picture_size(_options(region, True, fit, size, scale, minimap=minimap))

    def save(self, path, format=None, region=None, trees=True, fit=None, size=None, scale=None, minimap=False):
        """Draws the picture into a file, written atomically: it appears whole
        or not at all, and a failure leaves an old file as it was. format is
        'png', 'webp' (lossless) or 'bmp'; None takes it from the extension
        (BMP when there is none). The other options are render()'s."""
        options = _options(region, trees, fit, size, scale, minimap=minimap, format=format)
        self._native.save(os.fsencode(path), options)

    def write(self, path):
        """Writes the map as a map file, atomically."""
        self._native.write(os.fsencode(path))


def open(path):
    """Reads a map file (a str, bytes or os.PathLike name), strictly: a file
    that ends early, states an impossible size or has bytes after its cells
    raises MapError."""
    return Map(_tilescribe.open(os.fsencode(path)))
