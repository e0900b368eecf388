#!/usr/bin/env python3
"""Draws the progress window's icons (32 x 32 RGBA PNG) beside this script.

  ProgressWait.png      ring of eight dots fading round, the busy sign
  ProgressContinue.png  green disc with a white forward triangle
  ProgressStop.png      red disc with a white square

Standard library only; each pixel is sampled 5 x 5 times for smooth edges.
"""
import math
import os
import struct
import zlib

SIZE = 32
SAMPLES = 5


def write_png(path, pixels):
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data
                + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def render(layers):
    """layers: list of (inside(x, y) -> bool, (r, g, b, a)) painted in order."""
    pixels = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            acc = [0.0, 0.0, 0.0, 0.0]  # premultiplied
            for j in range(SAMPLES):
                for i in range(SAMPLES):
                    px = x + (i + 0.5) / SAMPLES
                    py = y + (j + 0.5) / SAMPLES
                    c = [0.0, 0.0, 0.0, 0.0]
                    for inside, (r, g, b, a) in layers:
                        if inside(px, py):
                            k = a / 255.0
                            c = [r * k + c[0] * (1 - k), g * k + c[1] * (1 - k),
                                 b * k + c[2] * (1 - k), k + c[3] * (1 - k)]
                    for n in range(4):
                        acc[n] += c[n]
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha <= 0.0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(int(round(min(255.0, acc[k] / n / alpha))) for k in range(3))
                           + (int(round(alpha * 255)),))
        pixels.append(row)
    return pixels


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def triangle(p0, p1, p2):
    def side(a, b, x, y):
        return (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0])

    def inside(x, y):
        s0, s1, s2 = side(p0, p1, x, y), side(p1, p2, x, y), side(p2, p0, x, y)
        return (s0 >= 0 and s1 >= 0 and s2 >= 0) or (s0 <= 0 and s1 <= 0 and s2 <= 0)
    return inside


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def wait_icon():
    layers = []
    for k in range(8):
        angle = -math.pi / 2 + k * math.pi / 4
        cx = 16 + 10.5 * math.cos(angle)
        cy = 16 + 10.5 * math.sin(angle)
        alpha = int(60 + 195 * (k + 1) / 8)
        layers.append((disc(cx, cy, 3.2), (215, 215, 215, alpha)))
    return render(layers)


def continue_icon():
    return render([
        (disc(16, 16, 14.5), (30, 30, 30, 255)),
        (disc(16, 16, 13.5), (70, 160, 80, 255)),
        (triangle((12.5, 9.0), (12.5, 23.0), (23.5, 16.0)), (255, 255, 255, 255)),
    ])


def stop_icon():
    return render([
        (disc(16, 16, 14.5), (30, 30, 30, 255)),
        (disc(16, 16, 13.5), (200, 60, 55, 255)),
        (box(11.0, 11.0, 21.0, 21.0), (255, 255, 255, 255)),
    ])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for name, pixels in (("ProgressWait", wait_icon()),
                         ("ProgressContinue", continue_icon()),
                         ("ProgressStop", stop_icon())):
        write_png(os.path.join(here, name + ".png"), pixels)


if __name__ == "__main__":
    main()
