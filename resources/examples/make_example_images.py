#!/usr/bin/env python3
"""Draws the images of the example projects as 16-bit PPM files.

Example 1: an exposure bracket of a synthetic scene (sky gradient, a sun,
hills, a house with a lit window), three exposures one stop apart.
Example 2: a focus stack of the same scene, three images each sharp in one
third of the picture and softened elsewhere.

    make_example_images.py OUTDIR
writes OUTDIR/1_0.ppm .. 1_2.ppm and OUTDIR/2_0.ppm .. 2_2.ppm.
"""
import math
import os
import struct
import sys

W, H = 480, 320


def scene(x, y):
    """Linear scene radiance (r, g, b), roughly 0..4."""
    sky = 1.0 - y / H
    r, g, b = 0.35 + 0.4 * sky, 0.55 + 0.45 * sky, 0.9 + 0.6 * sky
    dx, dy = x - 0.78 * W, y - 0.22 * H
    if dx * dx + dy * dy < (0.06 * W) ** 2:
        return 4.0, 3.6, 2.4
    hill = 0.62 * H + 0.08 * H * math.sin(x / W * 5.0) + 0.04 * H * math.sin(x / W * 13.0)
    if y > hill:
        shade = 0.5 + 0.5 * ((x // 6 + y // 6) % 2)
        r, g, b = 0.08 + 0.04 * shade, 0.22 + 0.08 * shade, 0.06
    if 0.2 * W < x < 0.42 * W and 0.45 * H < y < 0.75 * H:
        r, g, b = 0.45, 0.3, 0.22
        if 0.27 * W < x < 0.33 * W and 0.52 * H < y < 0.62 * H:
            r, g, b = 2.5, 2.0, 0.9
    return r, g, b


def write_ppm(path, pixels):
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n65535\n" % (W, H))
        row = bytearray()
        for v in pixels:
            row += struct.pack(">HHH", *v)
        f.write(row)


def tone(v):
    return int(max(0.0, min(1.0, v)) ** (1 / 2.2) * 65535 + 0.5)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    radiance = [scene(x, y) for y in range(H) for x in range(W)]
    for i, stops in enumerate((-1.0, 0.0, 1.0)):
        k = 2.0 ** stops * 0.5
        write_ppm(os.path.join(out, "1_%d.ppm" % i), [tuple(tone(c * k) for c in p) for p in radiance])
    sharp = [tuple(tone(c * 0.5) for c in p) for p in radiance]
    for i in range(3):
        pixels = []
        for y in range(H):
            for x in range(W):
                if i * W // 3 <= x < (i + 1) * W // 3:
                    pixels.append(sharp[y * W + x])
                else:
                    # a 3 x 3 box blur out of focus
                    acc = [0, 0, 0]
                    for yy in (max(0, y - 1), y, min(H - 1, y + 1)):
                        for xx in (max(0, x - 1), x, min(W - 1, x + 1)):
                            p = sharp[yy * W + xx]
                            acc[0] += p[0]
                            acc[1] += p[1]
                            acc[2] += p[2]
                    pixels.append(tuple(a // 9 for a in acc))
        write_ppm(os.path.join(out, "2_%d.ppm" % i), pixels)


if __name__ == "__main__":
    main()
