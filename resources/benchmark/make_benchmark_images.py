#!/usr/bin/env python3
"""Draws the pictures of the benchmark window and writes them as PNG files.

Standard library only; run from any folder, the PNGs are written beside this
script:
  Benchmark1.png   3840 x 768 panorama the benchmark scrolls over (five
                   768-pixel sections, one per measured operator)
  Tacho.png        63 x 63 speedometer dial (red, yellow, green arc)
  Star000.png .. Star100.png   16 x 16 rating stars, filled 0 to 100 %
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, width, height, rows, alpha):
    """rows: list of bytes objects, 3 or 4 bytes per pixel."""
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    colour_type = 6 if alpha else 2
    header = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def clamp(v):
    return 0 if v < 0 else (255 if v > 255 else int(v))


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


# ---- panorama -------------------------------------------------------------------------

W, H = 3840, 768


def ridge(x, seed, base, amp):
    y = base
    for k, (f, p) in enumerate(((0.0021, 0.3), (0.0047, 1.7), (0.011, 2.9), (0.027, 0.4))):
        y += amp / (k + 1) * math.sin(x * f * (1 + 0.1 * seed) + p + seed)
    return y


def panorama():
    sky_top, sky_low = (40, 80, 170), (250, 190, 120)
    far_col, near_col = (90, 110, 150), (40, 70, 50)
    water_line = 560
    balloons = [(300 + 760 * i + 170 * (i % 3), 150 + 60 * (i % 4), 40 + 12 * (i % 3)) for i in range(5)]
    balloon_cols = [(220, 40, 40), (240, 200, 30), (40, 170, 80), (40, 120, 230), (170, 60, 200)]
    far = [ridge(x, 1, 380, 70) for x in range(W)]
    near = [ridge(x, 3, 470, 55) for x in range(W)]
    rows = []
    for y in range(H):
        row = bytearray(W * 3)
        for x in range(W):
            src_y = y if y < water_line else 2 * water_line - y
            t = src_y / water_line
            c = mix(sky_top, sky_low, t)
            # sun with halo
            d = math.hypot(x - 1900, src_y - 330)
            if d < 60:
                c = (255, 240, 200)
            elif d < 260:
                c = mix(c, (255, 230, 170), (1 - d / 260) ** 2)
            for (bx, by, r), bc in zip(balloons, balloon_cols):
                if math.hypot(x - bx, (src_y - by) * 0.85) < r:
                    stripe = 1.0 if int((x - bx + r) / (r / 3)) % 2 == 0 else 0.75
                    c = tuple(v * stripe for v in bc)
            if src_y > far[x]:
                c = mix(far_col, sky_low, 0.25 * (1 - (src_y - far[x]) / 200))
            if src_y > near[x]:
                shade = 0.8 + 0.2 * math.sin(x * 0.09) * math.sin(src_y * 0.13)
                c = tuple(v * shade for v in near_col)
                # houses along the shore
                hx = x % 97
                if src_y > water_line - 46 and 20 < hx < 64:
                    wall = (210, 200, 180) if (x // 97) % 2 else (190, 90, 70)
                    c = wall
                    if (hx - 26) % 14 < 6 and (water_line - 36 < src_y < water_line - 26):
                        c = (60, 70, 90)
            if y >= water_line:
                ripple = 0.82 + 0.08 * math.sin(y * 0.9 + math.sin(x * 0.05) * 2)
                c = tuple(v * ripple * 0.9 + 10 for v in c)
            o = 3 * x
            row[o] = clamp(c[0])
            row[o + 1] = clamp(c[1])
            row[o + 2] = clamp(c[2])
        rows.append(bytes(row))
    return rows


# ---- speedometer ------------------------------------------------------------------------

def tacho():
    size = 63
    cx = cy = 31.0
    rows = []
    for y in range(size):
        row = bytearray(size * 4)
        for x in range(size):
            dx, dy = x - cx, y - cy
            r = math.hypot(dx, dy)
            px = (0, 0, 0, 0)
            if r <= 30.5:
                px = (24, 24, 24, 200)
            if 29 <= r <= 30.5:
                px = (200, 200, 200, 255)
            # angle 0 points up, positive clockwise, as the needle
            a = math.degrees(math.atan2(dx, -dy))
            if 22 <= r <= 27 and -120 <= a <= 120:
                f = (a + 120) / 240 * 2
                i = min(int(f), 1)
                w = f - i
                cols = [(255, 0, 0), (255, 255, 0), (0, 255, 0)]
                c = mix(cols[i], cols[i + 1], w)
                px = (clamp(c[0]), clamp(c[1]), clamp(c[2]), 255)
            if 18 <= r <= 21 and -120 <= a <= 120 and abs(((a + 120) % 24) - 12) > 10.5:
                px = (230, 230, 230, 255)
            if r <= 3:
                px = (120, 120, 120, 255)
            row[4 * x:4 * x + 4] = bytes(px)
        rows.append(bytes(row))
    return rows


# ---- stars -----------------------------------------------------------------------------

def inside_star(x, y, cx, cy, outer, inner):
    pts = []
    for k in range(10):
        rad = outer if k % 2 == 0 else inner
        a = math.pi / 5 * k - math.pi / 2
        pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    hit = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def star(fill):
    size = 16
    rows = []
    for y in range(size):
        row = bytearray(size * 4)
        for x in range(size):
            cover = 0
            gold = 0
            for sy in range(4):
                for sx in range(4):
                    px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
                    if inside_star(px, py, 8, 8.4, 7.8, 3.2):
                        cover += 1
                        if px < 1.6 + 12.8 * fill:
                            gold += 1
            if cover:
                g = gold / cover
                c = mix((90, 90, 90), (255, 200, 40), g)
                row[4 * x:4 * x + 4] = bytes((clamp(c[0]), clamp(c[1]), clamp(c[2]), clamp(255 * cover / 16)))
        rows.append(bytes(row))
    return rows


def main():
    write_png(os.path.join(HERE, "Benchmark1.png"), W, H, panorama(), False)
    write_png(os.path.join(HERE, "Tacho.png"), 63, 63, tacho(), True)
    for pct in (0, 25, 50, 75, 100):
        write_png(os.path.join(HERE, "Star%03d.png" % pct), 16, 16, star(pct / 100.0), True)


if __name__ == "__main__":
    main()
