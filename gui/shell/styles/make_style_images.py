#!/usr/bin/env python3
"""Draws the check-box and combo-box arrow images of the main style sheet.

Standard library only. Check boxes are 15 x 15 PNGs (a framed square, a tick
when checked) in plain, hover, pressed and disabled variants; the combo-box
arrows are 9 x 6 downward triangles. Writes "images/<name>.png" and the
resource file "../styles.qrc". Run from any folder.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SUB = 4


def png(path, width, height, pixels):
    raw = b"".join(b"\x00" + bytes(v for px in pixels[y * width:(y + 1) * width] for v in px)
                   for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def render(width, height, shade):
    """shade(x, y) -> (r, g, b, a) or None, supersampled SUB x SUB per pixel."""
    out = []
    for y in range(height):
        for x in range(width):
            acc = [0, 0, 0, 0]
            for sy in range(SUB):
                for sx in range(SUB):
                    c = shade(x + (sx + 0.5) / SUB, y + (sy + 0.5) / SUB)
                    if c:
                        a = c[3]
                        acc[0] += c[0] * a
                        acc[1] += c[1] * a
                        acc[2] += c[2] * a
                        acc[3] += a
            n = SUB * SUB
            a = acc[3] / n
            if acc[3] > 0:
                out.append((int(acc[0] / acc[3]), int(acc[1] / acc[3]), int(acc[2] / acc[3]), int(a)))
            else:
                out.append((0, 0, 0, 0))
    return out


def near_segment(px, py, ax, ay, bx, by, width):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    qx, qy = ax + t * dx, ay + t * dy
    return (px - qx) ** 2 + (py - qy) ** 2 <= (width / 2) ** 2


# Frame, fill and tick colours by variant.
VARIANTS = {
    "": ((40, 40, 44), (92, 92, 100), (89, 176, 47)),
    "_hover": ((89, 176, 47), (108, 108, 118), (120, 210, 70)),
    "_pressed": ((30, 30, 34), (70, 70, 78), (70, 140, 37)),
    "_disabled": ((60, 60, 64), (80, 80, 84), (120, 120, 120)),
}


def checkbox(checked, variant):
    frame, fill, tick = VARIANTS[variant]
    size = 15

    def shade(x, y):
        if checked and (near_segment(x, y, 3.5, 7.5, 6.3, 10.8, 2.4) or near_segment(x, y, 6.3, 10.8, 11.8, 4.0, 2.4)):
            return tick + (255,)
        if 0.5 <= x < size - 0.5 and 0.5 <= y < size - 0.5:
            inner = 1.5 <= x < size - 1.5 and 1.5 <= y < size - 1.5
            return (fill if inner else frame) + (255,)
        return None

    return size, size, render(size, size, shade)


def arrow(colour):
    w, h = 9, 6

    def shade(x, y):
        half = (w / 2) * (1 - (y - 0.5) / (h - 1))
        if 0.5 <= y <= h - 0.5 and abs(x - w / 2) <= half:
            return colour + (255,)
        return None

    return w, h, render(w, h, shade)


def main():
    images = os.path.join(HERE, "images")
    os.makedirs(images, exist_ok=True)
    names = []
    for checked in (True, False):
        for variant in VARIANTS:
            name = ("checkbox_checked" if checked else "checkbox_unchecked") + variant
            png(os.path.join(images, name + ".png"), *checkbox(checked, variant))
            names.append(name)
    for name, colour in (("combobox_downarrow", (200, 200, 200)), ("combobox_downarrow_on", (89, 176, 47)),
                         ("combobox_downarrow_disabled", (110, 110, 110)),
                         ("combobox_downarrow_on_disabled", (90, 120, 80))):
        png(os.path.join(images, name + ".png"), *arrow(colour))
        names.append(name)
    lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '<qresource prefix="/styles">',
             '    <file alias="style_flat_bz.css">styles/style_flat_bz.css</file>', '</qresource>',
             '<qresource prefix="/">']
    lines += ['    <file alias="%s.png">styles/images/%s.png</file>' % (n, n) for n in names]
    lines += ['</qresource>', '</RCC>', '']
    with open(os.path.join(HERE, "..", "styles.qrc"), "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
