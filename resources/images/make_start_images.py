#!/usr/bin/env python3
"""Draws the pictures of the start: the splash picture "tarvostartuppro.png"
(shown while the program starts and at the top of the welcome page) and the
start page picture "tarvobackpro.png" (the information dock while nothing is
loaded). Both show the program's motif: a series of frames of one scene,
dark to light, merging into one bright picture, with an arrow from the
series to the result. Standard library only.

Usage: make_start_images.py OUTPUT_FOLDER
"""
import os
import struct
import sys
import zlib

ACCENT = (89, 176, 47)


def _png(width, height, pixel):
    rows = []
    for y in range(height):
        line = bytearray(b"\x00")
        for x in range(width):
            line += bytes(pixel(x, y))
        rows.append(bytes(line))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
            + chunk(b"IEND", b""))


def _scene(u, v, tone):
    """A landscape photograph at (u, v) in 0..1: sky, sun, hills; tone scales its light."""
    hill = 0.62 + 0.08 * ((u * 3.1) % 1.0 - 0.5) * (1 if int(u * 3.1) % 2 else -1)
    if (u - 0.72) ** 2 + ((v - 0.3) * 1.4) ** 2 <= 0.012:
        c = (250, 205, 70)
    elif v >= hill:
        c = (70, 110 + int(60 * (1 - v)), 60)
    else:
        c = (120 + int(80 * v), 160 + int(60 * v), 220)
    return tuple(min(255, int(ch * tone)) for ch in c)


def _motif(width, height, background):
    """Pixel function of the motif on a vertical gradient from the background colour."""
    fw, fh = width * 0.22, height * 0.3
    frames = []
    for i, tone in enumerate((0.35, 0.6, 0.85)):
        frames.append((width * 0.12 + i * width * 0.05, height * 0.22 + i * height * 0.1, fw, fh, tone))
    result = (width * 0.56, height * 0.2, width * 0.32, height * 0.46, 1.05)

    def pixel(x, y):
        t = y / height
        c = tuple(int(b * (1.15 - 0.45 * t)) for b in background)
        for ox, oy, w, h, tone in frames + [result]:
            if ox - 2 <= x <= ox + w + 2 and oy - 2 <= y <= oy + h + 2:
                if ox <= x <= ox + w and oy <= y <= oy + h:
                    c = _scene((x - ox) / w, (y - oy) / h, tone)
                else:
                    c = (230, 230, 230)
        # the arrow from the series to the result
        ax0, ax1, ay = width * 0.43, width * 0.53, height * 0.43
        if ax0 <= x <= ax1 - height * 0.04 and abs(y - ay) <= height * 0.012:
            c = ACCENT
        if ax1 - height * 0.06 <= x <= ax1 and abs(y - ay) <= (ax1 - x) * 0.8:
            c = ACCENT
        # the accent line at the foot
        if height * 0.86 <= y <= height * 0.86 + 3 and width * 0.1 <= x <= width * 0.9:
            c = ACCENT
        return c

    return pixel


def pictures():
    """(file name, PNG bytes) of each picture."""
    return [
        ("tarvostartuppro.png", _png(640, 360, _motif(640, 360, (60, 66, 72)))),
        ("tarvobackpro.png", _png(560, 315, _motif(560, 315, (46, 46, 46)))),
    ]


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, data in pictures():
        # a temporary file and a rename, so a reader never sees half a picture
        path = os.path.join(folder, name)
        with open(path + ".tmp", "wb") as f:
            f.write(data)
        os.replace(path + ".tmp", path)


if __name__ == "__main__":
    main()
