"""Icons of the RAW development window: the nine image types, the eight
de-ghosting gradient directions, reset to defaults and continue.

Each entry is a coverage test for the light glyph on the 16 x 16 tile."""
import math


def _wave(x, y, base):
    return abs(y - (base + 0.9 * math.sin(x * 1.1))) <= 0.7


def _gradient(n):
    # a half-plane whose edge faces direction n (0..7, in steps of 45 degrees)
    a = n * math.pi / 4
    return lambda x, y: (x - 8) * math.cos(a) + (y - 8) * math.sin(a) >= -1.0 and (x - 8) ** 2 + (y - 8) ** 2 <= 30


RAWDEV = {
    # mountains under the sky
    "ImageType_01_Landschaft": lambda x, y: y >= 12 - 1.2 * (5 - abs(x - 6)) and y <= 12.5 and 2.5 <= x <= 13.5
    or (y >= 12 - 0.9 * (3 - abs(x - 11)) and y <= 12.5 and 8 <= x <= 13.5),
    # a house with a roof
    "ImageType_02_Architektur": lambda x, y: (4.5 <= x <= 11.5 and 8 <= y <= 12.5)
    or (3 <= y <= 8 and abs(x - 8) <= (y - 3) * 1.1),
    # a crescent moon
    "ImageType_03_Nachtaufnahme": lambda x, y: (x - 8) ** 2 + (y - 8) ** 2 <= 20 and (x - 10) ** 2 + (y - 6.5) ** 2 > 14,
    # head and shoulders
    "ImageType_04_Portrait": lambda x, y: (x - 8) ** 2 + (y - 6) ** 2 <= 6.5
    or (y >= 10 and y <= 13 and abs(x - 8) <= 2 + (y - 10) * 1.1),
    # a vault: an arch on two pillars
    "ImageType_05_Gewoelbe": lambda x, y: (y >= 8 and y <= 13 and (3.5 <= x <= 5.5 or 10.5 <= x <= 12.5))
    or (y < 8 and 12 <= (x - 8) ** 2 + (y - 8) ** 2 <= 22),
    # a room: floor, walls and a window
    "ImageType_06_Innenraum": lambda x, y: (3 <= x <= 13 and 3 <= y <= 13)
    and not (4.5 <= x <= 11.5 and 4.5 <= y <= 11.5) or (6.5 <= x <= 9.5 and 6 <= y <= 8.5),
    # a leaf on its stem
    "ImageType_07_Botanik": lambda x, y: ((x - 8) / 3.2) ** 2 + ((y - 7) / 4.8) ** 2 <= 1.0
    or (abs(x - 8) <= 0.6 and 11 <= y <= 14),
    # waves
    "ImageType_08_Gewaesser": lambda x, y: 2.5 <= x <= 13.5 and (_wave(x, y, 5) or _wave(x, y, 8.5) or _wave(x, y, 12)),
    # a flower: five petals round a centre
    "ImageType_09_Makroaufnahme": lambda x, y: (x - 8) ** 2 + (y - 8) ** 2 <= 2.5
    or any((x - 8 - 3.3 * math.cos(k * 2 * math.pi / 5)) ** 2 + (y - 8 - 3.3 * math.sin(k * 2 * math.pi / 5)) ** 2 <= 3.0
           for k in range(5)),
    # back to the start: a ring with a gap and an arrow head
    "SetDefault": lambda x, y: (9 <= (x - 8) ** 2 + (y - 8) ** 2 <= 20 and not (x > 8 and y < 8))
    or (2.5 <= y <= 6.5 and 8 <= x <= 8 + (6.5 - abs(y - 4.5) * 1.5) * 0.7),
    # go on: an arrow to the right
    "Continue": lambda x, y: (abs(y - 8) <= 1.2 and 3 <= x <= 10) or (x >= 9 and abs(y - 8) <= 13 - x),
}
for _n in range(8):
    RAWDEV["DeGhostGradient%02d" % (_n + 1)] = _gradient(_n)


def add_to(names, glyphs):
    """Adds the names that are new and the glyphs of all of them."""
    glyphs.update(RAWDEV)
    names += [n for n in RAWDEV if n not in names]
