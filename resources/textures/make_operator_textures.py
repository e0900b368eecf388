#!/usr/bin/env python3
"""Draws the pictures the pattern operators are tried and measured with.

glass_slopes.tif   256 x 256 RGB48, tiles without a seam: the slopes of a
                   hammered-glass height field, red the slope in x, blue the
                   slope in y (both 0.5 where the pane is flat), green the
                   height. What the glass pane operator reads from image slot 2.
wave_testcard.tif  1024 x 768 RGB48: a grid, grey ramps and colour bars that
                   show every displacement and brightening of the wave
                   distortion.
snow_sheet.tif     576 x 640 RGB48: the snow's sprite sheet (image slot 32),
                   9 x 10 tiles of 64 x 64: columns 0..7 six-armed flakes whose
                   size grows down the rows, column 8 soft round masks.
fog01.tif .. fog08.tif  512 x 512 RGB48, tiling: cloudy fog of growing
                   coarseness (slots 520..527, kept as 8 bits at load).

Only the standard library; the same files on every run (fixed seed).
Usage: make_operator_textures.py [output folder]   (default: beside this script)
"""

import math
import os
import random
import struct
import sys


def write_tiff_rgb48(path, width, height, pixels):
    """Uncompressed 16-bit RGB TIFF (little endian); pixels: flat list of
    width * height * 3 values 0..65535, rows top to bottom."""
    data = struct.pack("<%dH" % len(pixels), *pixels)
    entries = [
        (256, 4, 1, width),            # ImageWidth
        (257, 4, 1, height),           # ImageLength
        (258, 3, 3, None),             # BitsPerSample -> 16, 16, 16
        (259, 3, 1, 1),                # Compression: none
        (262, 3, 1, 2),                # Photometric: RGB
        (273, 4, 1, None),             # StripOffsets
        (277, 3, 1, 3),                # SamplesPerPixel
        (278, 4, 1, height),           # RowsPerStrip
        (279, 4, 1, len(data)),        # StripByteCounts
        (284, 3, 1, 1),                # PlanarConfiguration: chunky
    ]
    ifd_offset = 8
    ifd_size = 2 + 12 * len(entries) + 4
    bits_offset = ifd_offset + ifd_size
    data_offset = bits_offset + 6
    out = bytearray(b"II*\x00" + struct.pack("<I", ifd_offset))
    out += struct.pack("<H", len(entries))
    for tag, kind, count, value in entries:
        if tag == 258:
            out += struct.pack("<HHII", tag, kind, count, bits_offset)
        elif tag == 273:
            out += struct.pack("<HHII", tag, kind, count, data_offset)
        elif kind == 3:
            out += struct.pack("<HHIHH", tag, kind, count, value, 0)
        else:
            out += struct.pack("<HHII", tag, kind, count, value)
    out += struct.pack("<I", 0)
    out += struct.pack("<HHH", 16, 16, 16)
    out += data
    with open(path, "wb") as f:
        f.write(out)


def clamp16(v):
    return max(0, min(65535, int(round(v * 65535.0))))


def glass_slopes(size=256, bumps=90, seed=1971):
    """Height field of soft round bumps placed with wrap-around, so the
    texture tiles; its slopes by central differences."""
    rng = random.Random(seed)
    spots = [(rng.random() * size, rng.random() * size, 6.0 + rng.random() * 18.0, 0.4 + rng.random() * 0.6)
             for _ in range(bumps)]
    height = [0.0] * (size * size)
    for cx, cy, r, a in spots:
        reach = int(r * 2.5) + 1
        for dy in range(-reach, reach + 1):
            y = int(cy) + dy
            for dx in range(-reach, reach + 1):
                x = int(cx) + dx
                d2 = ((x - cx) ** 2 + (y - cy) ** 2) / (r * r)
                if d2 < 6.25:
                    height[(y % size) * size + (x % size)] += a * math.exp(-d2)
    top = max(height) or 1.0
    height = [h / top for h in height]
    pixels = []
    for y in range(size):
        for x in range(size):
            hx = height[y * size + (x + 1) % size] - height[y * size + (x - 1) % size]
            hy = height[((y + 1) % size) * size + x] - height[((y - 1) % size) * size + x]
            pixels += [clamp16(0.5 + 2.0 * hx), clamp16(height[y * size + x]), clamp16(0.5 + 2.0 * hy)]
    return size, size, pixels


def wave_testcard(width=1024, height=768):
    bars = [(1, 1, 1), (1, 1, 0), (0, 1, 1), (0, 1, 0), (1, 0, 1), (1, 0, 0), (0, 0, 1), (0, 0, 0)]
    pixels = []
    for y in range(height):
        for x in range(width):
            if y < height // 4:  # colour bars
                r, g, b = bars[x * len(bars) // width]
                v = (0.85 * r, 0.85 * g, 0.85 * b)
            elif y >= height * 3 // 4:  # grey ramp
                t = x / (width - 1)
                v = (t, t, t)
            else:  # grid of 32-pixel cells, lines every cell, a soft circle
                line = x % 32 == 0 or y % 32 == 0
                cx, cy = width / 2, height / 2
                d = math.hypot(x - cx, y - cy) / (height * 0.25)
                base = 0.25 + 0.5 * max(0.0, 1.0 - d)
                v = (1.0, 1.0, 1.0) if line else (base, base * 0.8, 0.35)
            pixels += [clamp16(v[0]), clamp16(v[1]), clamp16(v[2])]
    return width, height, pixels


def snow_sheet():
    """Flake shapes (green carries the shape; red and blue follow it) and
    masks; tile row o holds flakes of radius 30 - 3 o, so that the margin the
    snow cuts off (3 o) keeps the whole flake."""
    width, height = 576, 640
    pixels = [0] * (width * height * 3)
    for ty in range(10):
        for tx in range(9):
            for v in range(64):
                for u in range(64):
                    dx, dy = u - 31.5, v - 31.5
                    d = math.hypot(dx, dy)
                    if tx < 8:
                        r = max(2.0, 30.0 - 3.0 * ty)
                        arm = abs(math.cos(3.0 * math.atan2(dy, dx) + tx * 0.4))
                        core = max(0.0, 1.0 - d / (r * 0.35))
                        star = max(0.0, 1.0 - d / r) * arm ** (2 + tx)
                        val = min(1.0, core + star)
                    else:
                        r = 10.0 + 2.2 * ty
                        val = max(0.0, 1.0 - (d / r) ** 2)
                    i = ((ty * 64 + v) * width + tx * 64 + u) * 3
                    pixels[i] = pixels[i + 1] = pixels[i + 2] = clamp16(val)
    return width, height, pixels


def fog(index, size=512):
    """Value noise on a wrapping lattice, three octaves starting at 4 + 2 index cells."""
    rng = random.Random(5200 + index)
    octaves = []
    cells = 4 + 2 * index
    for o in range(3):
        n = cells << o
        octaves.append((n, [rng.random() for _ in range(n * n)], 0.5 ** o))
    total = sum(a for _, _, a in octaves)
    pixels = []
    for y in range(size):
        for x in range(size):
            val = 0.0
            for n, grid, amp in octaves:
                fx, fy = x * n / size, y * n / size
                x0, y0 = int(fx), int(fy)
                tx, ty = fx - x0, fy - y0
                tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
                a = grid[(y0 % n) * n + x0 % n]
                b = grid[(y0 % n) * n + (x0 + 1) % n]
                c = grid[((y0 + 1) % n) * n + x0 % n]
                d = grid[((y0 + 1) % n) * n + (x0 + 1) % n]
                val += amp * ((a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty)
            g = clamp16(val / total)
            pixels += [g, g, g]
    return size, size, pixels


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(folder, exist_ok=True)
    makers = [("glass_slopes.tif", glass_slopes), ("wave_testcard.tif", wave_testcard), ("snow_sheet.tif", snow_sheet)]
    makers += [("fog%02d.tif" % (k + 1), (lambda k=k: fog(k))) for k in range(8)]
    for name, make in makers:
        w, h, px = make()
        write_tiff_rgb48(os.path.join(folder, name), w, h, px)
        print("%s: %d x %d" % (os.path.join(folder, name), w, h))


if __name__ == "__main__":
    main()
