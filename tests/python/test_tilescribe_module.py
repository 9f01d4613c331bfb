"""The Python module tilescribe against the real tilescribe-render: the same
pixels for the same options, every kind of exception, cells written through
the arrays, maps written and read back, and drawing on two threads at once.

ctest runs it with the build tree's module on PYTHONPATH (the installed
layout) and names tilescribe-render and the source tree in the environment.
"""

import errno
import os
import pathlib
import pydoc
import subprocess
import sys
import threading
from concurrent.futures import ThreadPoolExecutor

import numpy as np
import pytest
from PIL import Image

import tilescribe

RENDER = os.environ["TILESCRIBE_RENDER"]
SOURCE = pathlib.Path(os.environ["TILESCRIBE_SOURCE"])


def example(name):
    return SOURCE / "examples" / f"{name}.map"


def render_command(tmp_path, map_path, *options):
    """The picture tilescribe-render draws, as an RGB array."""
    out = tmp_path / "command.png"
    subprocess.run([RENDER, str(map_path), "-o", str(out), *options], check=True)
    with Image.open(out) as picture:
        return np.asarray(picture.convert("RGB"))


# Each case: the module's call and tilescribe-render's options for the same picture.
# fmt: off
SAME_PICTURE = [
    pytest.param("small", lambda m: m.render(), [], id="small-full"),
    pytest.param("medium", lambda m: m.render(), [], id="medium-full"),
    pytest.param("medium", lambda m: m.render(region=(10, 20, 40, 35), trees=False),
                 ["--region", "10,20,40,35", "--no-trees"], id="medium-region-no-trees"),
    pytest.param("small", lambda m: m.render(region=(3, 3, -1, -1)), ["--region", "3,3,-1,-1"], id="small-region-to-ends"),
    pytest.param("full", lambda m: m.render(fit=320), ["--fit", "320"], id="full-fit"),
    pytest.param("medium", lambda m: m.render(size=(300, 200)), ["--size", "300x200"], id="medium-size-stretched"),
    pytest.param("medium", lambda m: m.render(size=(None, 150), trees=False), ["--size", "x150", "--no-trees"], id="medium-size-height-only"),
    pytest.param("small", lambda m: m.render(scale=0.25), ["--scale", "0.25"], id="small-scale"),
    pytest.param("medium", lambda m: m.render(region=(0, 0, 49, 29), fit=100), ["--region", "0,0,49,29", "--fit", "100"], id="medium-region-fit"),
    pytest.param("full", lambda m: m.minimap(), ["--minimap"], id="full-minimap"),
    pytest.param("medium", lambda m: m.minimap(region=(5, 5, 60, 40)), ["--minimap", "--region", "5,5,60,40"], id="medium-minimap-region"),
]
# fmt: on


@pytest.mark.parametrize("name, draw, options", SAME_PICTURE)
def test_picture_equals_the_commands(tmp_path, name, draw, options):
    picture = draw(tilescribe.open(example(name)))
    assert picture.dtype == np.uint8 and picture.ndim == 3 and picture.shape[2] == 3
    expected = render_command(tmp_path, example(name), *options)
    assert picture.shape == expected.shape
    assert np.array_equal(picture, expected)


def test_picture_is_the_returned_arrays_own_memory():
    picture = tilescribe.open(example("small")).render()
    assert picture.flags.owndata and picture.flags.c_contiguous and picture.flags.writeable
    assert picture.base is None
    Image.fromarray(picture)  # taken as it is


def test_render_draws_into_a_callers_array_in_place():
    island = tilescribe.open(example("small"))
    width, height = island.picture_size(fit=90)
    canvas = np.full((height + 4, width + 10, 3), 7, np.uint8)
    window = canvas[2:2 + height, 5:5 + width]  # rows apart by the canvas's stride
    assert island.render(fit=90, out=window) is window
    assert np.array_equal(window, island.render(fit=90))
    canvas[2:2 + height, 5:5 + width] = 7
    assert (canvas == 7).all()  # nothing drawn outside the window


@pytest.mark.parametrize("out, kind, says", [
    pytest.param(np.zeros((90, 90, 3), np.int32), TypeError, "uint8", id="not-bytes"),
    pytest.param(np.zeros((90, 91, 3), np.uint8), ValueError, "shape", id="other-shape"),
    pytest.param(np.zeros((90, 90, 3), np.uint8)[:, ::-1], ValueError, "side by side", id="columns-reversed"),
    pytest.param(np.zeros((90, 90, 4), np.uint8)[:, :, :3], ValueError, "side by side", id="pixels-apart"),
    pytest.param(np.lib.stride_tricks.as_strided(np.zeros((90, 90, 3), np.uint8), writeable=False), ValueError, "read-only", id="read-only"),
])
def test_render_refuses_an_array_it_cannot_draw_into(out, kind, says):
    before = out.copy()
    with pytest.raises(kind, match=says):
        tilescribe.open(example("small")).render(fit=90, out=out)
    assert np.array_equal(out, before)


@pytest.mark.parametrize("format_name, extension, magic", [
    pytest.param("png", ".png", b"\x89PNG", id="png"),
    pytest.param("webp", ".webp", b"RIFF", id="webp"),
    pytest.param("bmp", ".bmp", b"BM", id="bmp"),
    pytest.param(None, ".png", b"\x89PNG", id="by-extension"),
    pytest.param("bmp", ".png", b"BM", id="format-over-extension"),
])
def test_save_writes_the_commands_picture(tmp_path, format_name, extension, magic):
    target = tmp_path / f"saved{extension}"
    island = tilescribe.open(example("small"))
    island.save(target, format=format_name, region=(2, 2, 15, 12), trees=False)
    assert target.read_bytes().startswith(magic)
    with Image.open(target) as saved:
        pixels = np.asarray(saved.convert("RGB"))
    assert np.array_equal(pixels, render_command(tmp_path, example("small"), "--region", "2,2,15,12", "--no-trees"))
    assert sorted(p.name for p in tmp_path.iterdir() if not p.name.startswith(".")) == sorted({target.name, "command.png"})


def test_cells_are_views_over_the_maps_memory():
    world = tilescribe.Map.new(7, 5)
    assert (world.width, world.height) == (7, 5)
    for cells in (world.terrain, world.rotation, world.object):
        assert cells.shape == (5, 7) and cells.dtype == np.int32
        assert not cells.flags.owndata
    world.terrain[4, 6] = 9  # row 4, column 6: the last cell
    assert world.terrain[4, 6] == 9 and world.terrain.sum() == 9
    assert (world.object == 255).all() and (world.rotation == 0).all()
    terrain = world.terrain
    del world  # the array keeps the map alive
    terrain[0, 0] = 1
    assert terrain.sum() == 10


def test_cells_written_through_the_arrays_change_the_picture(tmp_path):
    world = tilescribe.Map.new(12, 9)
    before = world.render()
    world.terrain[2:6, 3:8] = 3
    world.rotation[2:6, 3:8] = 1
    world.object[4, 5] = 17
    after = world.render()
    assert not np.array_equal(before, after)
    # The picture of the cells written here is the command's of the written file.
    written = tmp_path / "world.map"
    world.write(written)
    assert np.array_equal(after, render_command(tmp_path, written))
    without_trees = world.render(trees=False)
    assert not np.array_equal(after, without_trees)
    world.object[4, 5] = 255
    assert np.array_equal(world.render(), without_trees)


@pytest.mark.parametrize("name", ["small", "medium", "full"])
def test_write_round_trips(tmp_path, name):
    original = tilescribe.open(example(name))
    copy = tmp_path / "copy.map"
    original.write(copy)
    assert copy.read_bytes() == example(name).read_bytes()
    for again in (tilescribe.open(copy), tilescribe.Map.from_bytes(copy.read_bytes())):
        for field in ("terrain", "rotation", "object"):
            assert np.array_equal(getattr(again, field), getattr(original, field)), field


def test_write_replaces_an_old_file_whole(tmp_path):
    target = tmp_path / "world.map"
    target.write_bytes(b"old")
    tilescribe.Map.new(3, 3).write(str(target))
    assert tilescribe.open(target).width == 3
    assert [p.name for p in tmp_path.iterdir() if not p.name.startswith(".")] == ["world.map"]


def too_many_thumbnail_sizes(tmp_path):
    tilescribe.open(example("small")).render(fit=100, scale=0.5)


def region_off_the_map(tmp_path):
    tilescribe.open(example("small")).render(region=(0, 0, 30, 5))


def missing_map(tmp_path):
    tilescribe.open(tmp_path / "missing.map")


def folder_as_map(tmp_path):
    tilescribe.open(tmp_path)


def truncated_map(tmp_path):
    tilescribe.Map.from_bytes(example("small").read_bytes()[:-1])


def cell_out_of_range(tmp_path):
    world = tilescribe.Map.new(4, 4)
    world.terrain[1, 1] = 256
    world.render()


def too_small_a_map(tmp_path):
    tilescribe.Map.new(2, 10)


def picture_into_a_missing_folder(tmp_path):
    tilescribe.open(example("small")).save(tmp_path / "absent" / "out.png")


def map_into_a_missing_folder(tmp_path):
    tilescribe.Map.new(3, 3).write(tmp_path / "absent" / "out.map")


def picture_over_a_folder(tmp_path):
    (tmp_path / "taken.png").mkdir()
    tilescribe.open(example("small")).save(tmp_path / "taken.png")


def unknown_format(tmp_path):
    tilescribe.open(example("small")).save(tmp_path / "out.gif", format="gif")


def region_of_three(tmp_path):
    tilescribe.open(example("small")).render(region=(0, 0, 5))


def region_not_numbers(tmp_path):
    tilescribe.open(example("small")).render(region=5)


def map_from_a_number(tmp_path):
    tilescribe.Map.from_bytes(5)


# Each case: what fails, the exception's classes, and its errno (None: not the system's).
# fmt: off
FAILURES = [
    pytest.param(too_many_thumbnail_sizes, (tilescribe.UsageError, ValueError), None, id="usage-two-sizes"),
    pytest.param(too_small_a_map, (tilescribe.UsageError, ValueError), None, id="usage-map-side"),
    pytest.param(region_off_the_map, (tilescribe.RegionError, ValueError), None, id="region-out-of-range"),
    pytest.param(missing_map, (tilescribe.MapError, OSError), errno.ENOENT, id="map-missing"),
    pytest.param(folder_as_map, (tilescribe.MapError, OSError), None, id="map-is-a-folder"),
    pytest.param(truncated_map, (tilescribe.MapError,), None, id="map-truncated"),
    pytest.param(cell_out_of_range, (tilescribe.MapError,), None, id="map-cell-out-of-range"),
    pytest.param(picture_into_a_missing_folder, (tilescribe.WriteError, OSError), errno.ENOENT, id="write-picture-no-folder"),
    pytest.param(map_into_a_missing_folder, (tilescribe.WriteError, OSError), errno.ENOENT, id="write-map-no-folder"),
    pytest.param(picture_over_a_folder, (tilescribe.WriteError, OSError), None, id="write-over-a-folder"),
    pytest.param(unknown_format, (ValueError,), None, id="value-unknown-format"),
    pytest.param(region_of_three, (ValueError,), None, id="value-region-of-three"),
    pytest.param(region_not_numbers, (TypeError,), None, id="type-region"),
    pytest.param(map_from_a_number, (TypeError,), None, id="type-map-bytes"),
]
# fmt: on


@pytest.mark.parametrize("fail, kinds, code", FAILURES)
def test_each_failure_raises_its_exception(tmp_path, fail, kinds, code):
    with pytest.raises(kinds) as caught:
        fail(tmp_path)
    error = caught.value
    if isinstance(error, tilescribe.Error):
        assert str(error) == error.message and error.message
        assert error.status == {tilescribe.UsageError: 2, tilescribe.MapError: 3,
                                tilescribe.RegionError: 4, tilescribe.WriteError: 5}[type(error)]
    if isinstance(error, OSError):
        assert error.errno == code
        if code is not None:
            assert error.filename is not None
    else:
        assert code is None


def test_a_write_error_names_the_file_and_leaves_the_old_one(tmp_path):
    target = tmp_path / "absent" / "out.png"
    with pytest.raises(tilescribe.WriteError) as caught:
        tilescribe.open(example("small")).save(target)
    assert caught.value.filename == str(target)
    assert caught.value.strerror == os.strerror(errno.ENOENT)
    assert str(target.parent) in str(caught.value)


def draw_thumbnail(path):
    return tilescribe.open(path).render(fit=200)


def test_a_pool_of_two_draws_the_serial_pictures():
    maps = [example(name) for name in ("small", "medium", "full", "medium", "small", "full")]
    serial = [draw_thumbnail(path) for path in maps]
    with ThreadPoolExecutor(max_workers=2) as pool:
        pooled = list(pool.map(draw_thumbnail, maps))
    for one, other in zip(serial, pooled):
        assert np.array_equal(one, other)


def test_one_map_drawn_by_two_threads_at_once():
    shared = tilescribe.open(example("medium"))
    serial = shared.render(trees=True)
    with ThreadPoolExecutor(max_workers=2) as pool:
        both = list(pool.map(lambda _: shared.render(trees=True), range(2)))
    assert all(np.array_equal(serial, picture) for picture in both)


def test_drawing_lets_another_thread_run():
    # With the switch interval this long, a thread that holds the lock keeps
    # it until it waits or ends: the second thread can set its event while the
    # first draws only if drawing lets go of the lock.
    big = tilescribe.open(example("medium"))
    started, second_ran = threading.Event(), threading.Event()
    seen = []

    def first():
        started.set()
        big.render()
        seen.append(second_ran.is_set())

    def second():
        started.wait()
        second_ran.set()

    interval = sys.getswitchinterval()
    sys.setswitchinterval(1000.0)
    try:
        threads = [threading.Thread(target=second), threading.Thread(target=first)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
    finally:
        sys.setswitchinterval(interval)
    assert seen == [True]


FIRST_CALLS_ON_TWO_THREADS = """
import sys, threading
from concurrent.futures import ThreadPoolExecutor
import tilescribe
maps = [tilescribe.open(path) for path in sys.argv[1:]]
both = threading.Barrier(2)
def draw(one):
    both.wait()
    return one.render(fit=64).shape
with ThreadPoolExecutor(max_workers=2) as pool:
    print(list(pool.map(draw, maps)))
"""


def test_the_first_calls_may_come_from_two_threads_at_once():
    # A fresh interpreter, NumPy not yet imported by anyone: the module's
    # first pictures are asked for on two threads at once. The timeout only
    # ends a process that hangs.
    run = subprocess.run([sys.executable, "-c", FIRST_CALLS_ON_TWO_THREADS, str(example("small")), str(example("medium"))],
                         capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    assert run.stdout == "[(64, 64, 3), (64, 64, 3)]\n"


def test_help_reads_like_a_modules():
    text = pydoc.render_doc(tilescribe, renderer=pydoc.plaintext)
    assert "Tile maps drawn as pictures" in text
    assert "Example" in text and "world.render(fit=320)" in text
    for name in ("class Map", "class MapError", "class WriteError", "open(path)", "render(self, region=None"):
        assert name in text, name
    for name in tilescribe.__all__:
        assert hasattr(tilescribe, name), name


def test_type_stubs_name_what_the_module_has():
    folder = pathlib.Path(tilescribe.__file__).parent
    assert (folder / "py.typed").exists()
    stubs = (folder / "__init__.pyi").read_text()
    compile(stubs, "__init__.pyi", "exec")
    for name in tilescribe.__all__:
        assert name in stubs, name
    for method in ("render", "minimap", "save", "write", "from_bytes", "new", "terrain", "rotation", "object"):
        assert f"def {method}(" in stubs, method


def test_readme_example_runs_as_written(tmp_path):
    script = SOURCE / "examples" / "python" / "draw_world.py"
    text = script.read_text()
    assert "```python\n" + text + "```\n" in (SOURCE / "README.md").read_text()
    run = subprocess.run([sys.executable, str(script)], cwd=tmp_path, capture_output=True, text=True, check=True)
    assert run.stdout == "2 no-such.map: No such file or directory\n"
    with Image.open(tmp_path / "world.png") as picture:
        assert picture.size == (320, 320)
        pixels = np.asarray(picture.convert("RGB"))
    assert np.array_equal(pixels, render_command(tmp_path, tmp_path / "world.map", "--fit", "320"))
