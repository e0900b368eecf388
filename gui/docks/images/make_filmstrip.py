#!/usr/bin/env python3
"""Draws the preview's film-strip tile "Filmstreifen.png" (74 x 30 px).

Standard library only. A dark strip with two rows of rounded sprocket holes;
tiles placed side by side continue the pattern. Run from any folder.
"""
import os
import struct
import zlib

W, H = 74, 30
HOLE_W, HOLE_H = 8, 6
HOLES_PER_TILE = 4          # 74 / 4 = 18.5 px pitch
ROWS = (4, H - 4 - HOLE_H)  # top edges of the two hole rows


def inside_hole(x, y):
    pitch = W / HOLES_PER_TILE
    for top in ROWS:
        if top <= y < top + HOLE_H:
            for k in range(HOLES_PER_TILE):
                left = k * pitch + (pitch - HOLE_W) / 2
                if left <= x < left + HOLE_W:
                    # rounded corners
                    cx = min(max(x, left + 1.5), left + HOLE_W - 1.5)
                    cy = min(max(y, top + 1.5), top + HOLE_H - 1.5)
                    return (x - cx) ** 2 + (y - cy) ** 2 <= 2.25
    return False


def pixel(px, y):
    x = px + 0.5
    yy = y + 0.5
    if inside_hole(x, yy):
        return (214, 214, 200, 255)
    # a faint frame line along the film's inner edge
    if y in (0, H - 1):
        return (40, 40, 40, 255)
    return (18, 18, 20, 255)


def main():
    rows = []
    for y in range(H):
        line = bytearray(b"\x00")
        for x in range(W):
            line += bytes(pixel(x, y))
        rows.append(bytes(line))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "Filmstreifen.png"), "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
