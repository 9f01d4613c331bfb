#!/usr/bin/python3
"""Converts a map file into a Tiled map (TMX) that draws the same picture,
for comparing with Tiled's tmxrasterizer: the drawable cells (all but the
last column and row) as a tile layer of 40 x 40 tiles, and the objects as
tile objects of an image-collection tileset, in the order tilescribe draws
them.

The tiles come from our own artwork as one tileset image: tilescribe-render
draws a map holding every terrain tile in each of its four rotations, 32 to
a row. The sprites are the XPM texts of assets/ilTrees.imagelist, turned into
PNG with transparency by ImageMagick; their offsets are the object sprite
table of map/object_sprites.cpp.

usage: map_to_tmx.py RENDER_PROGRAM MAP OUTPUT_FOLDER
Writes OUTPUT_FOLDER/map.tmx, tiles.png and sprites/N.png.
"""
import os
import re
import struct
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CELL = 40
SHEET_COLUMNS = 32


def read_map(path):
    data = open(path, 'rb').read()
    width, height = data[0], data[4]  # header bytes 0 and 4
    cells = []
    for n in range(width * height):
        record = data[8 + 23 * n: 8 + 23 * (n + 1)]
        cells.append((record[0], record[3] % 4, record[5]))  # terrain, rotation, object id
    return width, height, cells


def sprite_table():
    """Object id -> (offset x, offset y, image index); 255 is no picture."""
    source = open(os.path.join(ROOT, 'map', 'object_sprites.cpp')).read()
    table = {i: (0, 0, 255) for i in range(256)}
    for m in re.finditer(r'\{ (\d+), (-?\d+), (-?\d+), (\d+) \}', source):
        table[int(m.group(1))] = (int(m.group(2)), int(m.group(3)), int(m.group(4)))
    return table


def sprite_texts():
    data = open(os.path.join(ROOT, 'assets', 'ilTrees.imagelist'), 'rb').read()
    count = struct.unpack_from('<I', data, 2)[0]  # "li", count, width, height
    at, texts = 14, []
    for _ in range(count):
        size = struct.unpack_from('<I', data, at)[0]
        texts.append(data[at + 4: at + 4 + size])
        at += 4 + size
    return texts


def tile_sheet(render, folder):
    """Every (rotation, terrain) at sheet index rotation * 256 + terrain."""
    columns, rows = SHEET_COLUMNS + 1, 1024 // SHEET_COLUMNS + 1
    out = bytearray(8)
    out[0], out[4] = columns, rows
    for n in range(columns * rows):
        x, y = n % columns, n // columns
        index = y * SHEET_COLUMNS + x if x < SHEET_COLUMNS and y < rows - 1 else 0
        record = bytearray(23)
        record[0], record[3], record[5] = index % 256, index // 256, 255
        out += record
    sheet_map = os.path.join(folder, 'sheet.map')
    open(sheet_map, 'wb').write(out)
    subprocess.run([render, '--no-trees', sheet_map, '-o', os.path.join(folder, 'tiles.png')], check=True)
    os.remove(sheet_map)


def main():
    render, map_path, folder = sys.argv[1:4]
    width, height, cells = read_map(map_path)
    os.makedirs(os.path.join(folder, 'sprites'), exist_ok=True)
    tile_sheet(render, folder)
    table = sprite_table()
    texts = sprite_texts()

    drawn_w, drawn_h = width - 1, height - 1
    gids, objects, used = [], [], {}
    for y in range(drawn_h):
        for x in range(drawn_w):
            terrain, rotation, _ = cells[y * width + x]
            gids.append(str(1 + rotation * 256 + terrain))
    for y in range(drawn_h):
        for x in range(drawn_w):
            object_id = cells[y * width + x][2]
            if object_id == 255:
                continue
            ox, oy, image = table[object_id]
            if image == 255:
                continue  # a single transparent pixel
            if image not in used:
                png = os.path.join(folder, 'sprites', '%d.png' % image)
                subprocess.run(['convert', 'xpm:-', 'png32:' + png], input=texts[image], check=True)
                size = subprocess.run(['identify', '-format', '%w %h', png], capture_output=True, text=True, check=True)
                used[image] = tuple(int(v) for v in size.stdout.split())
            w, h = used[image]
            # Tile objects stand on their bottom-left corner.
            objects.append('  <object id="%d" gid="%d" x="%d" y="%d" width="%d" height="%d"/>'
                           % (len(objects) + 1, 1025 + image, x * CELL + ox, y * CELL + oy + h, w, h))

    sprite_tiles = '\n'.join('  <tile id="%d"><image width="%d" height="%d" source="sprites/%d.png"/></tile>'
                             % (i, used[i][0], used[i][1], i) for i in sorted(used))
    tmx = f'''<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" renderorder="right-down" width="{drawn_w}" height="{drawn_h}" tilewidth="{CELL}" tileheight="{CELL}" infinite="0" nextlayerid="3" nextobjectid="{len(objects) + 1}">
 <tileset firstgid="1" name="tiles" tilewidth="{CELL}" tileheight="{CELL}" tilecount="1024" columns="{SHEET_COLUMNS}">
  <image source="tiles.png" width="{SHEET_COLUMNS * CELL}" height="{1024 // SHEET_COLUMNS * CELL}"/>
 </tileset>
 <tileset firstgid="1025" name="sprites" tilewidth="256" tileheight="256" tilecount="259" columns="0">
{sprite_tiles}
 </tileset>
 <layer id="1" name="terrain" width="{drawn_w}" height="{drawn_h}">
  <data encoding="csv">{",".join(gids)}</data>
 </layer>
 <objectgroup id="2" name="objects" draworder="index">
{chr(10).join(objects)}
 </objectgroup>
</map>
'''
    open(os.path.join(folder, 'map.tmx'), 'w').write(tmx)


if __name__ == '__main__':
    main()
