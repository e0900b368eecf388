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
flag01.tif .. flag32.tif  240 x 160 RGB, 8 bits: made-up geometric flags
                   (stripes, crosses, discs, triangles) for slots 360..391.
football01.tif .. football10.tif, halloween01.tif .. halloween18.tif
                   256 x 256 RGB, 8 bits: dark motifs on white (balls, goals,
                   pitches; pumpkins, bats, ghosts, moons) for slots 420..429
                   and 480..497; the operators multiply the image by them.
cube_strip.tif     50 x 498 RGB48: the cube mask picture of image slot 3; cube
                   size f (1..8) starts at row (f - 1) * 64 with a shaded
                   cube of 2g x 2g pixels (g = 2f + 2, the default border),
                   red 0 outside the cube.
bubble01.tif .. bubble06.tif  64 x 64 RGB48: bubbles with a bright rim and
                   a highlight for image slots 40..45.
dof_disc.tif, dof_hexagon.tif, dof_star.tif  64 x 64 RGB48: white bokeh
                   kernels on black (disc, hexagon, five-pointed star) for the
                   depth of field's slots 550..552.
sprites_leaves.tif, sprites_pebbles.tif  512 x 512 RGB48: 4 x 4 sprites of
                   128 x 128 on pure magenta (transparent): leaves in autumn
                   colours and grey-brown pebbles, for the structure sprites'
                   slots 180 and 181.
flakes.tif         512 x 512 RGB48: 4 x 4 six-armed snowflakes of 128 x 128
                   on pure magenta, for the snow cover's slots 193 and 194.
brush01.tif .. brush32.tif, aquabrush01.tif .. aquabrush16.tif  64 x 64
                   RGB48: brush shapes (soft round, flat, bristle and splatter
                   strokes in turn), the coverage in green, for the brush
                   strokes' slots 440..471 and the watercolour's 770..785.
chalk01.tif .. chalk04.tif  256 x 256 RGB, 8 bits, tiling: chalk papers of
                   grainy noise (fine, coarse, streaked, mottled) for the
                   chalk drawing's slots 510..513.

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


def write_tiff_rgb8(path, width, height, pixels):
    """Uncompressed 8-bit RGB TIFF; pixels: flat list of width * height * 3
    values 0..255, rows top to bottom."""
    data = bytes(pixels)
    entries = [(256, 4, 1, width), (257, 4, 1, height), (258, 3, 3, None), (259, 3, 1, 1), (262, 3, 1, 2),
               (273, 4, 1, None), (277, 3, 1, 3), (278, 4, 1, height), (279, 4, 1, len(data)), (284, 3, 1, 1)]
    ifd_offset = 8
    bits_offset = ifd_offset + 2 + 12 * len(entries) + 4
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
    out += struct.pack("<HHH", 8, 8, 8)
    out += data
    with open(path, "wb") as f:
        f.write(out)


FLAG_COLOURS = [(200, 16, 46), (255, 255, 255), (0, 56, 168), (255, 205, 0), (0, 122, 61), (0, 0, 0),
                (255, 121, 0), (0, 155, 219), (128, 0, 64), (230, 230, 210)]


def flag(index, width=240, height=160):
    """Three colours from the palette and one of eight layouts, both from the index."""
    rng = random.Random(3600 + index)
    a, b, c = rng.sample(FLAG_COLOURS, 3)
    layout = index % 8
    pixels = []
    for y in range(height):
        for x in range(width):
            u, v = x / width, y / height
            if layout == 0:      # three vertical bands
                col = a if u < 1 / 3 else (b if u < 2 / 3 else c)
            elif layout == 1:    # three horizontal bands
                col = a if v < 1 / 3 else (b if v < 2 / 3 else c)
            elif layout == 2:    # off-centre cross
                col = b if abs(u - 0.36) < 0.07 or abs(v - 0.5) < 0.1 else a
            elif layout == 3:    # disc on a field
                col = c if (u - 0.5) ** 2 * 2.25 + (v - 0.5) ** 2 < 0.09 else a
            elif layout == 4:    # triangle at the hoist over two bands
                col = c if u < 0.5 * (1 - abs(2 * v - 1)) else (a if v < 0.5 else b)
            elif layout == 5:    # diagonal halves with a band
                d = u - v
                col = b if abs(d) < 0.08 else (a if d > 0 else c)
            elif layout == 6:    # canton over stripes
                col = c if u < 0.4 and v < 0.5 else (a if int(v * 7) % 2 == 0 else b)
            else:                # bordered field with a centre band
                edge = min(u, v, 1 - u, 1 - v)
                col = c if edge < 0.08 else (b if abs(v - 0.5) < 0.12 else a)
            pixels += col
    return width, height, pixels


def motif(kind, index, size=256):
    """Dark shapes on white: football (balls, goals, pitches) or Halloween
    (pumpkins, bats, ghosts, moons), placement from the index."""
    rng = random.Random((4200 if kind == "football" else 4800) + index)
    shapes = []
    for _ in range(1 + index % 4):
        shapes.append((rng.uniform(0.2, 0.8), rng.uniform(0.2, 0.8), rng.uniform(0.08, 0.2)))
    variant = index % 3
    pixels = []
    for y in range(size):
        for x in range(size):
            u, v = x / size, y / size
            col = (255, 255, 255)
            if kind == "football" and variant == 2:
                # pitch lines
                if abs(u - 0.5) < 0.006 or abs(((u - 0.5) ** 2 + (v - 0.5) ** 2) ** 0.5 - 0.15) < 0.006 \
                        or min(u, v, 1 - u, 1 - v) < 0.03:
                    col = (40, 110, 40)
            for cx, cy, r in shapes:
                dx, dy = u - cx, v - cy
                d = (dx * dx + dy * dy) ** 0.5
                if kind == "football":
                    if variant == 1:   # goal frame with a net
                        inside = abs(dx) < r * 1.5 and -r < dy < r * 0.6
                        if inside and (abs(abs(dx) - r * 1.5) < 0.01 or abs(dy + r) < 0.01
                                       or (int((dx + 1) * 60) % 2 == 0 and int((dy + 1) * 60) % 2 == 0)):
                            col = (60, 60, 60)
                    elif d < r:       # ball with dark patches
                        a = math.atan2(dy, dx)
                        patch = d < r * 0.3 or (r * 0.55 < d < r * 0.8 and int((a + math.pi) / (2 * math.pi) * 5) % 2 == 0)
                        col = (20, 20, 20) if patch or d > r * 0.94 else (235, 235, 235)
                else:
                    if variant == 0 and (dx / 1.25) ** 2 + dy * dy < r * r:   # pumpkin
                        eye = (abs(abs(dx) - r * 0.4) < r * 0.15 and abs(dy + r * 0.2) < r * 0.12) \
                            or (abs(dx) < r * 0.55 and abs(dy - r * 0.4) < r * 0.08)
                        col = (40, 20, 0) if eye else (255, 117, 24)
                    elif variant == 1 and abs(dy) < r * 0.3 * (1 - abs(dx) / (r * 1.6)) + r * 0.05 and abs(dx) < r * 1.6:
                        col = (15, 10, 20)                                   # bat
                    elif variant == 2 and d < r and dy < r * 0.8:           # ghost or moon
                        eye = abs(abs(dx) - r * 0.35) < r * 0.12 and abs(dy + r * 0.2) < r * 0.15
                        col = (30, 30, 40) if eye else (205, 215, 235)
            pixels += col
    return size, size, pixels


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


def cube_strip(width=50, height=498):
    """Isometric cubes: top face light, left face mid, right face dark;
    everything outside the hexagon outline has red 0."""
    pixels = [0] * (width * height * 3)
    for f in range(1, 9):
        g = 2 * f + 2
        top = (f - 1) * 64
        for y in range(2 * g):
            for x in range(2 * g):
                u = (x + 0.5 - g) / g
                v = (y + 0.5 - g) / g
                if abs(u) > 0.95 or abs(v) > 0.95 - 0.5 * abs(u) + 0.45:
                    continue
                if v < 0.5 * abs(u) - 0.45:
                    shade = 1.2           # top face
                elif u < 0:
                    shade = 0.95          # left face
                else:
                    shade = 0.7           # right face
                k = ((top + y) * width + x) * 3
                value = clamp16(shade * 43690.0 / 65535.0)
                pixels[k:k + 3] = [max(1, value), value, value]
    return width, height, pixels


def bubble(index, size=64):
    """A round bubble: a thin bright rim, a soft highlight up left and a
    faint tint that differs per picture."""
    tint = [(1.0, 0.95, 0.9), (0.9, 1.0, 1.0), (0.95, 0.9, 1.0), (1.0, 1.0, 0.9), (0.9, 0.95, 1.0), (1.0, 0.9, 0.95)][index]
    pixels = []
    for y in range(size):
        for x in range(size):
            dx = (x + 0.5) / size * 2.0 - 1.0
            dy = (y + 0.5) / size * 2.0 - 1.0
            d = math.sqrt(dx * dx + dy * dy)
            rim = d ** (6 + index) if d < 1.0 else 0.0
            spot = math.exp(-((dx + 0.4) ** 2 + (dy + 0.4) ** 2) * 40.0)
            v = min(1.0, rim + spot)
            pixels += [clamp16(v * tint[0]), clamp16(v * tint[1]), clamp16(v * tint[2])]
    return size, size, pixels


def dof_kernel(kind, size=64):
    c = size / 2.0
    r = 0.44 * size
    pixels = []
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - c, y + 0.5 - c
            d = math.hypot(dx, dy)
            a = math.atan2(dy, dx)
            if kind == "disc":
                inside = d <= r
            elif kind == "hexagon":
                sector = math.pi / 3
                local = (a % sector) - sector / 2
                inside = d * math.cos(local) <= r * math.cos(sector / 2)
            else:
                # Star: the radius swings between the tips and the notches.
                sector = 2 * math.pi / 5
                local = abs((a + math.pi / 2) % sector - sector / 2) / (sector / 2)
                inside = d <= r * (0.45 + 0.55 * local)
            v = 65535 if inside else 0
            pixels += [v, v, v]
    return size, size, pixels


MAGENTA = (65535, 0, 65535)


def atlas(draw, seed):
    """4 x 4 sprites of 128 x 128 on magenta; draw(rng, u, v) gives the
    colour of sprite-local point (u, v) in -1..1, or None (transparent)."""
    rng = random.Random(seed)
    shapes = [draw(rng) for _ in range(16)]
    pixels = []
    for y in range(512):
        for x in range(512):
            shape = shapes[(y // 128) * 4 + x // 128]
            u = ((x % 128) + 0.5) / 64.0 - 1.0
            v = ((y % 128) + 0.5) / 64.0 - 1.0
            col = shape(u, v)
            pixels += list(col if col is not None else MAGENTA)
    return 512, 512, pixels


def leaf(rng):
    turn = rng.uniform(0, math.pi)
    hue = rng.choice([(0.85, 0.35, 0.08), (0.75, 0.55, 0.1), (0.55, 0.2, 0.05), (0.45, 0.5, 0.12)])
    cs, sn = math.cos(turn), math.sin(turn)

    def shape(u, v):
        a = u * cs + v * sn
        b = -u * sn + v * cs
        w = 0.38 * (1 - a * a)
        if abs(a) > 0.9 or abs(b) > w:
            return None
        vein = 0.75 if abs(b) < 0.03 else 1.0
        shade = (0.8 + 0.2 * (1 - abs(b) / max(w, 1e-6))) * vein
        return tuple(clamp16(c * shade) for c in hue)
    return shape


def pebble(rng):
    ax, ay = rng.uniform(0.5, 0.85), rng.uniform(0.35, 0.7)
    grey = rng.uniform(0.35, 0.7)
    tint = (grey * 1.05, grey, grey * 0.85)

    def shape(u, v):
        q = (u / ax) ** 2 + (v / ay) ** 2
        if q > 1:
            return None
        light = 0.7 + 0.3 * (1 - q) - 0.15 * (u + v)
        return tuple(clamp16(c * light) for c in tint)
    return shape


def flake(rng):
    turn = rng.uniform(0, math.pi / 3)
    size = rng.uniform(0.55, 0.95)
    branch = rng.uniform(0.3, 0.6)

    def shape(u, v):
        d = math.hypot(u, v)
        if d > size:
            return None
        a = (math.atan2(v, u) + turn) % (math.pi / 3)
        a = min(a, math.pi / 3 - a)
        off = d * math.sin(a)
        along = d * math.cos(a)
        arm = off < 0.05
        side = abs(off - abs(along - branch * size) * 0.6) < 0.04 and along > branch * size * 0.6
        if arm or side or d < 0.1:
            return (65535, 65535, 65535)
        return None
    return shape


def brush(index, size=64, seed=4400):
    """Coverage of one of four stroke kinds, turned by an angle from the index."""
    rng = random.Random(seed + index)
    kind = index % 4
    turn = rng.uniform(0.0, math.pi)
    ct, st = math.cos(turn), math.sin(turn)
    streaks = [rng.uniform(-0.45, 0.45) for _ in range(14)]
    dots = [(rng.uniform(-0.4, 0.4), rng.uniform(-0.4, 0.4), rng.uniform(0.03, 0.12)) for _ in range(18)]
    pixels = []
    for y in range(size):
        for x in range(size):
            u, v = (x + 0.5) / size - 0.5, (y + 0.5) / size - 0.5
            a, b = u * ct + v * st, -u * st + v * ct
            if kind == 0:    # soft round
                c = max(0.0, 1.0 - 2.0 * math.hypot(u, v)) ** 0.7
            elif kind == 1:  # flat: a long rectangle with soft ends
                c = max(0.0, min(1.0, (0.45 - abs(a)) * 12.0)) * max(0.0, min(1.0, (0.18 - abs(b)) * 20.0))
            elif kind == 2:  # bristle: thin streaks along the stroke
                c = 0.0
                if abs(a) < 0.45:
                    for k in streaks:
                        c = max(c, 1.0 - abs(b - k * 0.5) * 60.0)
                    c *= min(1.0, (0.45 - abs(a)) * 8.0)
            else:            # splatter: dots of several sizes
                c = 0.0
                for dx, dy, r in dots:
                    c = max(c, 1.0 - math.hypot(u - dx, v - dy) / r)
            c = max(0.0, min(1.0, c))
            pixels += [0, int(c * 65535), 0]
    return size, size, pixels


def chalk_paper(index, size=256, seed=5100):
    """Tiling 8-bit grain: value noise on a wrapped grid plus fine noise."""
    rng = random.Random(seed + index)
    cells = (32, 8, 16, 4)[index % 4]
    grid = [[rng.random() for _ in range(cells)] for _ in range(cells)]
    stretch = index % 4 == 2
    pixels = []
    for y in range(size):
        for x in range(size):
            gx = x * cells / size
            gy = (y * cells / size) / (4.0 if stretch else 1.0)
            x0, y0 = int(gx) % cells, int(gy) % cells
            fx, fy = gx - int(gx), gy - int(gy)
            x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
            top = grid[y0][x0] * (1 - fx) + grid[y0][x1] * fx
            bottom = grid[y1][x0] * (1 - fx) + grid[y1][x1] * fx
            n = top * (1 - fy) + bottom * fy
            v = int(max(0.0, min(1.0, 0.35 + 0.45 * n + rng.uniform(-0.2, 0.2))) * 255)
            pixels += [v, v, v]
    return size, size, pixels


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(folder, exist_ok=True)
    makers = [("glass_slopes.tif", glass_slopes), ("wave_testcard.tif", wave_testcard), ("snow_sheet.tif", snow_sheet)]
    makers += [("fog%02d.tif" % (k + 1), (lambda k=k: fog(k))) for k in range(8)]
    makers += [("cube_strip.tif", cube_strip)]
    makers += [("bubble%02d.tif" % (k + 1), (lambda k=k: bubble(k))) for k in range(6)]
    makers += [("dof_%s.tif" % k, (lambda k=k: dof_kernel(k))) for k in ("disc", "hexagon", "star")]
    makers += [("sprites_leaves.tif", lambda: atlas(leaf, 11)), ("sprites_pebbles.tif", lambda: atlas(pebble, 12)),
               ("flakes.tif", lambda: atlas(flake, 13))]
    makers += [("brush%02d.tif" % (k + 1), (lambda k=k: brush(k))) for k in range(32)]
    makers += [("aquabrush%02d.tif" % (k + 1), (lambda k=k: brush(k, seed=7700))) for k in range(16)]
    for name, make in makers:
        w, h, px = make()
        write_tiff_rgb48(os.path.join(folder, name), w, h, px)
        print("%s: %d x %d" % (os.path.join(folder, name), w, h))
    pictures = [("flag%02d.tif" % (k + 1), (lambda k=k: flag(k))) for k in range(32)]
    pictures += [("football%02d.tif" % (k + 1), (lambda k=k: motif("football", k))) for k in range(10)]
    pictures += [("halloween%02d.tif" % (k + 1), (lambda k=k: motif("halloween", k))) for k in range(18)]
    pictures += [("chalk%02d.tif" % (k + 1), (lambda k=k: chalk_paper(k))) for k in range(4)]
    for name, make in pictures:
        w, h, px = make()
        write_tiff_rgb8(os.path.join(folder, name), w, h, px)
        print("%s: %d x %d" % (os.path.join(folder, name), w, h))


if __name__ == "__main__":
    main()
