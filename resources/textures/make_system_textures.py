#!/usr/bin/env python3
"""Draws the program's system textures: one small procedural picture per name
of the system texture table (gui/shell/hdr_system_textures.cpp, read from its
rows), written as "<name without .dat>.tif" into the output folder. The
loader scales each to its slot's size.

Shapes (bokeh, brushes, grain) are soft bright discs, polygons or speckles on
black; colour palettes are bands of related hues; everything else is a tiling
pattern of waves and noise in a tint of its own. 48 x 48 pixels, 8-bit RGB,
uncompressed; the same files on every run (seeded by the file name).

Slots whose operators read a layout get it at the slot's exact size, drawn by
make_operator_textures.py as 16-bit RGB (no scaling at load, so the blocks
and the magenta stay exact): the cube picture "2d_cubes" (512 x 512, cube
size f in the 64-row block from (f - 1) * 64), the snow sheet "nat_snow"
(576 x 640, 9 x 10 tiles of 64), the sprite atlases "3d_brush_01" ..
"3d_brush_13" and the flake atlases "3d_brush_14", "3d_brush_15" (512 x 512,
4 x 4 sprites of 128 on magenta), the bubbles, brush shapes and bokeh
kernels.

Only the standard library.
Usage: make_system_textures.py <table .cpp> <output folder>
"""

import colorsys
import math
import os
import random
import re
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_operator_textures as drawers  # noqa: E402  (the layout drawers and both TIFF writers)

SIDE = 48
ROW = re.compile(r'\{"([^"]*)",\s*(\d+),\s*(\d+),\s*(\d+),')


def table_names(table_path):
    """File names of the table's loading rows, in table order."""
    names = []
    with open(table_path, encoding="utf-8") as f:
        for line in f:
            m = ROW.search(line)
            if not m:
                continue
            name, first, count, digits = m.group(1), int(m.group(2)), int(m.group(3)), int(m.group(4))
            for k in range(count):
                number = str(first + k).zfill(digits) if digits > 0 else ""
                names.append(name + number + ".dat")
    return names


def clamp8(v):
    return 0 if v < 0 else (255 if v > 255 else int(v))


def draw_shape(rnd):
    corners = rnd.choice([0, 0, 5, 6, 8])
    turn = rnd.random() * math.pi
    radius = SIDE * (0.3 + 0.15 * rnd.random())
    tint = [0.85 + 0.15 * rnd.random() for _ in range(3)]
    data = bytearray()
    c = (SIDE - 1) / 2.0
    for y in range(SIDE):
        for x in range(SIDE):
            dx, dy = x - c, y - c
            d = math.hypot(dx, dy)
            if corners:
                a = (math.atan2(dy, dx) - turn) % (2 * math.pi / corners) - math.pi / corners
                d *= math.cos(a) / math.cos(math.pi / corners)
            level = max(0.0, min(1.0, (radius - d) / 3.0))
            data += bytes(clamp8(255 * level * t) for t in tint)
    return data


def draw_palette(rnd):
    hue = rnd.random()
    bands = rnd.randint(3, 6)
    colours = []
    for b in range(bands):
        h = (hue + b * rnd.choice([0.08, 0.33, 0.5]) ) % 1.0
        colours.append([clamp8(255 * v) for v in colorsys.hsv_to_rgb(h, 0.4 + 0.5 * rnd.random(), 0.5 + 0.5 * rnd.random())])
    data = bytearray()
    for y in range(SIDE):
        for x in range(SIDE):
            data += bytes(colours[x * bands // SIDE])
    return data


def draw_pattern(rnd):
    waves = [(rnd.randint(1, 4), rnd.randint(0, 4), rnd.random() * 2 * math.pi, 0.3 + rnd.random()) for _ in range(3)]
    grid = [[rnd.random() for _ in range(8)] for _ in range(8)]
    tint = colorsys.hsv_to_rgb(rnd.random(), 0.35 * rnd.random(), 1.0)
    data = bytearray()
    for y in range(SIDE):
        for x in range(SIDE):
            v = 0.0
            for fx, fy, phase, amp in waves:
                v += amp * math.sin(2 * math.pi * (fx * x + fy * y) / SIDE + phase)
            gx, gy = x * 8 / SIDE, y * 8 / SIDE
            ix, iy = int(gx), int(gy)
            tx, ty = gx - ix, gy - iy
            a = grid[iy][ix] * (1 - tx) + grid[iy][(ix + 1) % 8] * tx
            b = grid[(iy + 1) % 8][ix] * (1 - tx) + grid[(iy + 1) % 8][(ix + 1) % 8] * tx
            v = 0.5 + 0.12 * v + 0.5 * (a * (1 - ty) + b * ty - 0.5)
            data += bytes(clamp8(255 * v * t) for t in tint)
    return data


SHAPES = ("bokeh", "brush", "aquarell", "grain", "bubble")


def draw(name):
    rnd = random.Random(zlib.crc32(name.encode("utf-8")))
    low = name.lower()
    if "harmonic" in low:
        return draw_palette(rnd)
    if any(s in low for s in SHAPES):
        return draw_shape(rnd)
    return draw_pattern(rnd)


def layout_drawers():
    """Name -> function giving (width, height, RGB48 values) at the slot size."""
    d = drawers
    layouts = {"2d_cubes.dat": lambda: d.cube_strip(512, 512), "nat_snow.dat": d.snow_sheet}
    sprites = (d.leaf, d.pebble, d.flake)
    for k in range(13):
        layouts["3d_brush_%02d.dat" % (k + 1)] = (lambda k=k: d.atlas(sprites[k % 3], 11 + k))
    for k in (13, 14):
        layouts["3d_brush_%02d.dat" % (k + 1)] = (lambda k=k: d.atlas(d.flake, 11 + k))
    for k in range(6):
        layouts["2d_bubble%d.dat" % (k + 1)] = (lambda k=k: d.bubble(k, 128))
    for k in range(32):
        layouts["2d_pbrush%02d.dat" % (k + 1)] = (lambda k=k: d.brush(k))
    for k in range(16):
        layouts["2d_Aquarell%02d.dat" % (k + 1)] = (lambda k=k: d.brush(k, 128, 7700))
    for k, kind in enumerate(("disc", "hexagon", "star")):
        layouts["3d_Bokeh%02d.dat" % (k + 1)] = (lambda kind=kind: d.dof_kernel(kind))
    return layouts


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    table, folder = sys.argv[1], sys.argv[2]
    names = table_names(table)
    if len(names) != 774:
        sys.exit("make_system_textures.py: %d names in %s, expected 774" % (len(names), table))
    os.makedirs(folder, exist_ok=True)
    layouts = layout_drawers()
    for name in names:
        base = name.replace(".dat", "")
        path = os.path.join(folder, base + ".tif")
        if name in layouts:
            w, h, px = layouts[name]()
            drawers.write_tiff_rgb48(path, w, h, px)
        else:
            drawers.write_tiff_rgb8(path, SIDE, SIDE, draw(name))


if __name__ == "__main__":
    main()
