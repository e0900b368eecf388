"""The two pictures of the grain-default picker: the same soft landscape, once
clean ("graindefault_01", grain inactive) and once with film grain
("graindefault_02", grain active). 252 x 192 RGB PNGs in "252x192/"; the
grain comes from a fixed pseudo-random sequence, so every run writes the same
bytes."""
import math
import struct
import zlib

WIDTH, HEIGHT = 252, 192
FOLDER = "252x192"
NAMES = ["graindefault_01", "graindefault_02"]


def _scene(x, y):
    """Brightness 0..1 of the landscape at pixel x, y: a sky getting lighter
    towards the horizon, a sun and two hills."""
    u, v = x / (WIDTH - 1), y / (HEIGHT - 1)
    value = 0.35 + 0.45 * v
    if (u - 0.72) ** 2 + (v - 0.3) ** 2 <= 0.006:
        value = 0.95
    hill1 = 0.62 + 0.1 * math.sin(u * 5.0 + 0.4)
    hill2 = 0.75 + 0.06 * math.sin(u * 9.0 + 2.0)
    if v >= hill1:
        value = 0.45 - 0.2 * (v - hill1)
    if v >= hill2:
        value = 0.28 - 0.15 * (v - hill2)
    return min(max(value, 0.0), 1.0)


def _render(grain):
    seed = 12345
    rows = []
    for y in range(HEIGHT):
        line = bytearray(b"\x00")
        for x in range(WIDTH):
            value = _scene(x, y)
            if grain:
                seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
                value += ((seed >> 8) % 1000 / 1000.0 - 0.5) * 0.22
            g = int(round(255 * min(max(value, 0.0), 1.0)))
            # a warm tone: a little more red, a little less blue
            line += bytes([min(255, g + 12), g, max(0, g - 14)])
        rows.append(bytes(line))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
            + chunk(b"IEND", b""))


def pictures():
    """(name, PNG bytes) of both pictures."""
    return [(NAMES[0], _render(False)), (NAMES[1], _render(True))]
