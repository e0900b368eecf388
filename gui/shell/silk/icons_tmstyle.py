"""The five pictures of the tone-mapping style question, "TMStyle01" ..
"TMStyle05": one drawn landscape in five looks (natural, vivid, black and
white, warm vintage, dramatic). 360 x 240 RGB PNGs in "360x240/"; pure
arithmetic, so every run writes the same bytes."""
import math
import struct
import zlib

WIDTH, HEIGHT = 360, 240
FOLDER = "360x240"
NAMES = ["TMStyle%02d" % n for n in range(1, 6)]


def _scene(x, y):
    """Linear RGB 0..1 of the landscape: sky, sun, two hills, a lake."""
    u, v = x / (WIDTH - 1), y / (HEIGHT - 1)
    r, g, b = 0.35 + 0.4 * v, 0.55 + 0.3 * v, 0.95 - 0.1 * v
    d = (u - 0.75) ** 2 + (v - 0.25) ** 2
    if d <= 0.004:
        r, g, b = 1.0, 0.95, 0.7
    elif d <= 0.02:
        glow = (0.02 - d) / 0.016
        r, g, b = r + 0.4 * glow, g + 0.3 * glow, b + 0.05 * glow
    hill1 = 0.55 + 0.08 * math.sin(u * 6.0 + 0.3)
    hill2 = 0.68 + 0.05 * math.sin(u * 11.0 + 1.7)
    if v >= hill1:
        shade = 1.0 - 0.8 * (v - hill1)
        r, g, b = 0.25 * shade, 0.5 * shade, 0.2 * shade
    if v >= hill2:
        shade = 1.0 - 0.6 * (v - hill2)
        r, g, b = 0.2 * shade, 0.35 * shade, 0.12 * shade
    if v >= 0.82:
        ripple = 0.04 * math.sin(u * 60.0 + v * 30.0)
        r, g, b = 0.15 + ripple, 0.3 + ripple, 0.5 + ripple
    return r, g, b


def _look(style, r, g, b, u, v):
    luma = 0.299 * r + 0.587 * g + 0.114 * b
    if style == 1:      # vivid: more saturation and contrast
        r, g, b = (luma + 1.6 * (c - luma) for c in (r, g, b))
        r, g, b = (0.5 + 1.2 * (c - 0.5) for c in (r, g, b))
    elif style == 2:    # black and white
        r = g = b = 0.5 + 1.15 * (luma - 0.5)
    elif style == 3:    # warm vintage with a soft vignette
        r, g, b = luma * 1.1 + 0.06, luma * 0.95 + 0.04, luma * 0.75 + 0.02
        fade = 1.0 - 0.5 * ((u - 0.5) ** 2 + (v - 0.5) ** 2)
        r, g, b = r * fade, g * fade, b * fade
    elif style == 4:    # dramatic: strong local contrast, dark sky
        r, g, b = (c ** 1.6 * 1.3 for c in (r, g, b))
        r, g, b = (luma + 1.3 * (c - luma) for c in (r, g, b))
    return tuple(min(max(c, 0.0), 1.0) for c in (r, g, b))


def _render(style):
    rows = []
    for y in range(HEIGHT):
        line = bytearray(b"\x00")
        for x in range(WIDTH):
            r, g, b = _scene(x, y)
            r, g, b = _look(style, r, g, b, x / (WIDTH - 1), y / (HEIGHT - 1))
            line += bytes(int(round(255 * c)) for c in (r, g, b))
        rows.append(bytes(line))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
            + chunk(b"IEND", b""))


def pictures():
    """(name, PNG bytes) of the five pictures."""
    return [(name, _render(i)) for i, name in enumerate(NAMES)]
