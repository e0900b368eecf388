"""The program's own icon for the desktop: a rounded tile with three
overlapping frames of one scene, light to dark (a series merged into one).
256 x 256 RGBA PNG "tarvo-korrel" in "256x256/"."""
import struct
import zlib

SIZE = 256
FOLDER = "256x256"
NAMES = ["tarvo-korrel"]
SUB = 3


def _inside_tile(x, y):
    r, lo, hi = 40.0, 8.0, SIZE - 8.0
    cx = min(max(x, lo + r), hi - r)
    cy = min(max(y, lo + r), hi - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r and lo <= x <= hi and lo <= y <= hi


def _frame(x, y, ox, oy):
    # a photograph: a frame with a horizon and a sun
    return ox <= x <= ox + 120 and oy <= y <= oy + 90


def _colour(x, y):
    if not _inside_tile(x, y):
        return None
    t = y / SIZE
    colour = (int(32 + 20 * t), int(70 + 40 * t), int(110 + 30 * t))
    frames = ((48, 56, (96, 104, 112)), (72, 84, (168, 176, 184)), (96, 112, (236, 240, 244)))
    for ox, oy, tone in frames:
        if _frame(x, y, ox, oy):
            colour = tone
            if (x - (ox + 88)) ** 2 + (y - (oy + 26)) ** 2 <= 144:
                colour = (250, 200, 60)
            elif y >= oy + 60 - 12 * ((x - ox) % 40) / 40.0 * (1 if (x - ox) // 40 % 2 else -1) - 6:
                colour = tuple(int(c * 0.55) for c in tone)
    return colour


def _png():
    rows = []
    for py in range(SIZE):
        line = bytearray(b"\x00")
        for px in range(SIZE):
            acc = [0, 0, 0, 0]
            for sy in range(SUB):
                for sx in range(SUB):
                    c = _colour(px + (sx + 0.5) / SUB, py + (sy + 0.5) / SUB)
                    if c:
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        acc[3] += 1
            n = acc[3]
            if n:
                line += bytes([acc[0] // n, acc[1] // n, acc[2] // n, 255 * n // (SUB * SUB)])
            else:
                line += b"\x00\x00\x00\x00"
        rows.append(bytes(line))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
            + chunk(b"IEND", b""))


def pictures():
    """(name, PNG bytes) of each picture."""
    return [(NAMES[0], _png())]
