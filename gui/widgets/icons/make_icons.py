#!/usr/bin/env python3
"""Draws the widget library's icons and writes them as PNG files.

Standard library only. Shapes are rendered with 4 x 4 supersampling so their
edges are smooth. Run from any folder; the PNGs are written beside this script.

  help.png                           32 x 32  round help badge with a "?"
  CollapsableArrowUp.png             16 x 16  open section (arrow up)
  CollapsableArrowDown.png           16 x 16  collapsed section (arrow down)
  CollapsableArrowUp_Changed.png     16 x 16  open section holding changed settings
  CollapsableArrowDown_Changed.png   16 x 16  collapsed section holding changed settings
"""
import math
import os
import struct
import zlib

SUB = 4  # supersampling per axis

GREY = (205, 205, 205)
ACCENT = (235, 150, 40)
HELP_FILL = (70, 130, 200)
WHITE = (255, 255, 255)
OUTLINE = (30, 30, 30)


class Canvas:
    def __init__(self, size):
        self.size = size
        self.px = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]

    def fill(self, coverage, colour, alpha=1.0):
        """Blends colour over the canvas with the given per-pixel coverage (0..1)."""
        for y in range(self.size):
            for x in range(self.size):
                a = coverage(x, y) * alpha
                if a <= 0.0:
                    continue
                r0, g0, b0, a0 = self.px[y][x]
                out_a = a + a0 * (1.0 - a)
                if out_a <= 0.0:
                    continue
                mix = [(c * a + c0 * a0 * (1.0 - a)) / out_a for c, c0 in zip(colour, (r0, g0, b0))]
                self.px[y][x] = (mix[0], mix[1], mix[2], out_a)

    def png(self):
        rows = []
        for row in self.px:
            line = bytearray(b"\x00")
            for (r, g, b, a) in row:
                line += bytes((int(round(r)), int(round(g)), int(round(b)), int(round(a * 255))))
            rows.append(bytes(line))
        raw = b"".join(rows)

        def chunk(tag, data):
            body = tag + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def supersampled(inside):
    """Coverage function of a point-in-shape test."""
    def coverage(x, y):
        hits = 0
        for j in range(SUB):
            for i in range(SUB):
                if inside(x + (i + 0.5) / SUB, y + (j + 0.5) / SUB):
                    hits += 1
        return hits / (SUB * SUB)
    return coverage


def in_polygon(points):
    def inside(px, py):
        result = False
        n = len(points)
        for k in range(n):
            (x0, y0), (x1, y1) = points[k], points[(k + 1) % n]
            if (y0 > py) != (y1 > py):
                xc = x0 + (py - y0) * (x1 - x0) / (y1 - y0)
                if px < xc:
                    result = not result
        return result
    return inside


def in_disc(cx, cy, r):
    return lambda px, py: (px - cx) ** 2 + (py - cy) ** 2 <= r * r


def in_ring(cx, cy, r_out, r_in):
    return lambda px, py: r_in * r_in <= (px - cx) ** 2 + (py - cy) ** 2 <= r_out * r_out


def in_capsule(x0, y0, x1, y1, r):
    dx, dy = x1 - x0, y1 - y0
    l2 = dx * dx + dy * dy

    def inside(px, py):
        t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / l2))
        qx, qy = x0 + t * dx, y0 + t * dy
        return (px - qx) ** 2 + (py - qy) ** 2 <= r * r
    return inside


def in_arc(cx, cy, radius, width, start_deg, end_deg):
    """Thick circular arc; angles in degrees, 0 to the right, growing clockwise on screen."""
    def inside(px, py):
        d = math.hypot(px - cx, py - cy)
        if abs(d - radius) > width / 2:
            return False
        ang = math.degrees(math.atan2(py - cy, px - cx)) % 360.0
        s, e = start_deg % 360.0, end_deg % 360.0
        return s <= ang <= e if s <= e else (ang >= s or ang <= e)
    return inside


def grow(inside, amount):
    """The shape widened by amount in every direction (for outlines)."""
    offsets = [(amount * math.cos(a), amount * math.sin(a)) for a in
               [k * math.pi / 8 for k in range(16)]] + [(0.0, 0.0)]

    def widened(px, py):
        return any(inside(px + ox, py + oy) for (ox, oy) in offsets)
    return widened


def chevron(up):
    """A filled triangle pointing up or down, centred in 16 x 16."""
    if up:
        return [(3.0, 11.0), (8.0, 5.0), (13.0, 11.0)]
    return [(3.0, 6.0), (8.0, 12.0), (13.0, 6.0)]


def arrow_icon(up, changed):
    c = Canvas(16)
    tri = in_polygon(chevron(up))
    c.fill(supersampled(grow(tri, 1.0)), OUTLINE, 0.8)
    c.fill(supersampled(tri), ACCENT if changed else GREY)
    if changed:
        # a small dot in the corner marks settings that differ from their defaults
        dot = in_disc(13.5, 2.3, 1.8)
        c.fill(supersampled(grow(dot, 0.8)), OUTLINE, 0.8)
        c.fill(supersampled(dot), ACCENT)
    return c


def help_icon():
    c = Canvas(32)
    c.fill(supersampled(in_disc(16.0, 16.0, 15.0)), OUTLINE, 0.9)
    c.fill(supersampled(in_disc(16.0, 16.0, 13.8)), HELP_FILL)
    c.fill(supersampled(in_ring(16.0, 16.0, 13.8, 12.6)), WHITE, 0.35)
    # question mark: a hook, a short stem and a dot
    c.fill(supersampled(in_arc(16.0, 12.0, 5.0, 3.2, 180.0, 90.0)), WHITE)
    c.fill(supersampled(in_capsule(16.0, 17.0, 16.0, 19.5, 1.6)), WHITE)
    c.fill(supersampled(in_disc(16.0, 24.2, 1.9)), WHITE)
    return c


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    icons = {
        "help.png": help_icon(),
        "CollapsableArrowUp.png": arrow_icon(True, False),
        "CollapsableArrowDown.png": arrow_icon(False, False),
        "CollapsableArrowUp_Changed.png": arrow_icon(True, True),
        "CollapsableArrowDown_Changed.png": arrow_icon(False, True),
    }
    for name, canvas in icons.items():
        with open(os.path.join(here, name), "wb") as f:
            f.write(canvas.png())


if __name__ == "__main__":
    main()
