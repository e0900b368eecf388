#!/usr/bin/env python3
"""Draws the program's 32 x 32 mouse cursors and writes them as PNG files.

Standard library only. Every shape is drawn as a pixel mask, filled with its
colour and given a one-pixel black outline so it shows on light and dark
images. Run from any folder; the PNGs are written beside this script.
"""
import math
import os
import struct
import zlib

SIZE = 32
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
LIGHT = (210, 210, 210, 255)
GREY = (150, 150, 150, 255)
DARK = (70, 70, 70, 255)
SKIN = (250, 226, 200, 255)
BLUE = (90, 150, 230, 255)


class Canvas:
    def __init__(self):
        self.px = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]

    def put_mask(self, mask, colour, outline=True):
        if outline:
            for (x, y) in dilate(mask) - mask:
                self.px[y][x] = BLACK
        for (x, y) in mask:
            self.px[y][x] = colour

    def png(self):
        raw = b"".join(b"\x00" + b"".join(bytes(p) for p in row) for row in self.px)

        def chunk(tag, data):
            body = tag + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def inside(x, y):
    return 0 <= x < SIZE and 0 <= y < SIZE


def dilate(mask):
    out = set(mask)
    for (x, y) in mask:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                if inside(x + dx, y + dy):
                    out.add((x + dx, y + dy))
    return out


def polygon(points):
    """Pixels whose centres lie inside the polygon (even-odd rule)."""
    mask = set()
    for y in range(SIZE):
        cy = y + 0.5
        xs = []
        for i in range(len(points)):
            (x0, y0), (x1, y1) = points[i], points[(i + 1) % len(points)]
            if (y0 <= cy < y1) or (y1 <= cy < y0):
                xs.append(x0 + (cy - y0) * (x1 - x0) / (y1 - y0))
        xs.sort()
        for a, b in zip(xs[0::2], xs[1::2]):
            for x in range(SIZE):
                if a <= x + 0.5 <= b:
                    mask.add((x, y))
    return mask


def capsule(x0, y0, x1, y1, radius):
    """Pixels within radius of the segment (pixel coordinates are centres)."""
    mask = set()
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy
    for y in range(SIZE):
        for x in range(SIZE):
            t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
            px, py = x0 + t * dx, y0 + t * dy
            if (x - px) ** 2 + (y - py) ** 2 <= radius * radius:
                mask.add((x, y))
    return mask


def disc(cx, cy, radius):
    return capsule(cx, cy, cx, cy, radius)


def rect(x0, y0, x1, y1):
    return {(x, y) for x in range(x0, x1 + 1) for y in range(y0, y1 + 1) if inside(x, y)}


def stamp_mark(c):
    """Small stamp block at the top right: the stamp form of a tool."""
    c.put_mask(rect(23, 2, 29, 6), GREY)
    c.put_mask(rect(25, 7, 27, 9), DARK)


def arrow():
    c = Canvas()
    c.put_mask(polygon([(1, 0), (1, 22), (6, 17), (10, 25), (13, 24), (9, 16), (16, 16)]), WHITE)
    c.px[0][1] = WHITE
    return c


def pipette():
    c = Canvas()
    c.put_mask(capsule(0, 29, 9, 20, 1.0), WHITE)
    c.put_mask(capsule(8, 21, 20, 9, 2.6), LIGHT)
    c.put_mask(capsule(17, 8, 22, 13, 1.2), DARK)
    c.put_mask(disc(24, 6, 4.6), DARK)
    c.px[29][0] = WHITE
    return c


def hand(closed):
    c = Canvas()
    palm = polygon([(3, 9), (19, 9), (19, 16), (16, 21), (6, 21), (3, 16)])
    fingers = set()
    top = 7 if closed else 1
    for fx in (5, 9, 13, 17):
        fingers |= capsule(fx, top + (1 if fx in (5, 17) else 0), fx, 11, 1.7)
    thumb = capsule(2, 10, 5, 15, 1.7) if closed else capsule(0, 8, 4, 14, 1.7)
    c.put_mask(palm | fingers | thumb, SKIN)
    if not closed:
        # finger gaps
        for fx in (7, 11, 15):
            for y in range(top + 2, 9):
                c.px[y][fx] = BLACK
    return c


def cross():
    c = Canvas()
    shape = rect(4, 15, 13, 15) | rect(19, 15, 28, 15) | rect(16, 3, 16, 12) | rect(16, 18, 16, 27) | rect(16, 15, 16, 15)
    c.put_mask(shape, WHITE)
    return c


def brush():
    c = Canvas()
    c.put_mask(capsule(12, 12, 27, 27, 2.2), BLUE)          # handle
    c.put_mask(capsule(9, 9, 13, 13, 3.0), GREY)            # ferrule
    c.put_mask(polygon([(2, 2), (10, 5), (5, 10)]), DARK)   # bristles, tip at the hot spot
    c.px[2][2] = DARK
    return c


def smoother():
    c = Canvas()
    c.put_mask(capsule(7, 5, 18, 22, 3.4), SKIN)            # finger
    c.put_mask(capsule(7, 5, 8, 7, 1.2), WHITE, outline=False)  # nail
    wave = set()
    for x in range(16, 31):
        y = int(round(27 + 2 * math.sin((x - 16) * math.pi / 4)))
        wave.add((x, y))
    c.put_mask(wave, WHITE)
    c.px[3][6] = BLACK
    return c


def eraser():
    c = Canvas()
    c.put_mask(polygon([(3, 8), (9, 2), (18, 11), (12, 17)]), WHITE)
    c.put_mask(polygon([(12, 17), (18, 11), (27, 20), (21, 26)]), BLUE)
    c.px[5][6] = BLACK
    return c


def deghost():
    c = Canvas()
    c.put_mask(capsule(3, 3, 10, 10, 0.9), WHITE)           # pointer tip
    body = disc(20, 17, 7.0) | rect(13, 17, 27, 26)
    for x in range(13, 28):
        cut = 26 - (x - 13) % 5 // 2 * 2
        for y in range(cut, 27):
            body.discard((x, y))
    c.put_mask(body, WHITE)
    for ex in (17, 23):
        c.px[15][ex] = BLACK
        c.px[16][ex] = BLACK
    c.px[3][3] = WHITE
    return c


def drag_direction():
    c = Canvas()
    cx, cy = 12, 12
    shape = rect(cx - 8, cy, cx + 8, cy) | rect(cx, cy - 8, cx, cy + 8)
    shape |= polygon([(cx - 11.5, cy + 0.5), (cx - 7.5, cy - 3.5), (cx - 7.5, cy + 4.5)])
    shape |= polygon([(cx + 12.5, cy + 0.5), (cx + 8.5, cy - 3.5), (cx + 8.5, cy + 4.5)])
    shape |= polygon([(cx + 0.5, cy - 11.5), (cx - 3.5, cy - 7.5), (cx + 4.5, cy - 7.5)])
    shape |= polygon([(cx + 0.5, cy + 12.5), (cx - 3.5, cy + 8.5), (cx + 4.5, cy + 8.5)])
    c.put_mask(shape, WHITE)
    return c


def fill():
    c = Canvas()
    c.put_mask(polygon([(14, 8), (24, 2), (30, 12), (20, 18)]), GREY)   # bucket
    c.put_mask(capsule(15, 6, 23, 1, 0.8), DARK)                      # handle
    c.put_mask(capsule(14, 9, 11, 15, 1.2) | disc(10, 19, 2.4), BLUE)  # pouring paint
    c.px[21][10] = BLUE
    return c


def with_stamp(make):
    def build():
        c = make()
        stamp_mark(c)
        return c
    return build


CURSORS = {
    "Cursor_Arrow.png": arrow,
    "Cursor_Pipette.png": pipette,
    "Cursor_ClosedHand.png": lambda: hand(True),
    "Cursor_OpenHand.png": lambda: hand(False),
    "Cursor_Cross.png": cross,
    "Cursor_Paint.png": brush,
    "Cursor_PaintStamp.png": with_stamp(brush),
    "Cursor_Smooth.png": smoother,
    "Cursor_SmoothStamp.png": with_stamp(smoother),
    "Cursor_DeGhost.png": deghost,
    "Cursor_Clear.png": eraser,
    "Cursor_ClearStamp.png": with_stamp(eraser),
    "Cursor_DragDirection.png": drag_direction,
    "Cursor_Fill.png": fill,
}


def main():
    folder = os.path.dirname(os.path.abspath(__file__))
    for name, make in CURSORS.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(make().png())


if __name__ == "__main__":
    main()
