"""Icons of the RAW adjust window's group selector (one per group and one for
all groups) and of its protect area's view button.

Each entry is a coverage test for the light glyph on the 16 x 16 tile."""
import math


def _ring(x, y, r_in, r_out, cx=8, cy=8):
    d = (x - cx) ** 2 + (y - cy) ** 2
    return r_in * r_in <= d <= r_out * r_out


RAWSELECTOR = {
    # all groups: a grid of four squares
    "Raw_Cat00_All": lambda x, y: 3 <= x <= 13 and 3 <= y <= 13 and abs(x - 8) > 0.8 and abs(y - 8) > 0.8,
    # white balance: a thermometer, bulb below a stem
    "Raw_Cat01_WhiteBalance": lambda x, y: (abs(x - 8) <= 1.2 and 2.5 <= y <= 10) or (x - 8) ** 2 + (y - 11.5) ** 2 <= 6,
    # denoise and sharpen: scattered dots
    "Raw_Cat02_DeNoise": lambda x, y: any((x - a) ** 2 + (y - b) ** 2 <= 1.6
                                          for a, b in ((4, 4), (9, 3.5), (12.5, 6), (6, 8), (11, 10.5), (4, 12), (8.5, 13))),
    # colour balance: a balance beam on a post
    "Raw_Cat03_ColorBalance": lambda x, y: (abs(y - 5) <= 0.8 and 2.5 <= x <= 13.5) or (abs(x - 8) <= 0.8 and 5 <= y <= 13)
    or (abs(y - 13) <= 0.8 and 5 <= x <= 11),
    # exposure: a sun, disc with rays
    "Raw_Cat04_Luminance": lambda x, y: (x - 8) ** 2 + (y - 8) ** 2 <= 7
    or (_ring(x, y, 4.2, 6.2) and (abs(x - 8) <= 0.7 or abs(y - 8) <= 0.7 or abs(abs(x - 8) - abs(y - 8)) <= 0.8)),
    # detail: a magnifier
    "Raw_Cat05_Detail": lambda x, y: _ring(x, y, 2.5, 4.2, 7, 7) or (x >= 10 and y >= 10 and abs(x - y) <= 1.2 and x <= 13.5),
    # colour: three overlapping circles (outlines)
    "Raw_Cat06_Color": lambda x, y: _ring(x, y, 2.4, 3.6, 6, 6) or _ring(x, y, 2.4, 3.6, 10, 6) or _ring(x, y, 2.4, 3.6, 8, 10),
    # palette: a disc with holes
    "Raw_Cat07_Palette": lambda x, y: (x - 8) ** 2 + (y - 8) ** 2 <= 30
    and not any((x - a) ** 2 + (y - b) ** 2 <= 1.4 for a, b in ((5.5, 6), (8.5, 4.5), (11, 7), (10.5, 10.5))),
    # distortion: a barrel-shaped grid line pair
    "Raw_Cat08_Verzeichnung": lambda x, y: 3 <= y <= 13 and 3 <= x <= 13
    and (abs(x - (4 + 1.2 * math.cos((y - 8) / 5.0 * 1.3))) <= 0.7 or abs(x - (12 - 1.2 * math.cos((y - 8) / 5.0 * 1.3))) <= 0.7
         or abs(y - 8) <= 0.6),
    # general: a cog wheel
    "Raw_Cat09_General": lambda x, y: _ring(x, y, 2.0, 4.2)
    or (_ring(x, y, 4.2, 6.0) and int((math.atan2(y - 8, x - 8) + math.pi) / (math.pi / 4)) % 2 == 0),
    # effects: a star
    "Raw_Cat10_FX": lambda x, y: (lambda r, a: r <= 2.6 + 3.2 * abs(math.cos(2.5 * a)))(math.hypot(x - 8, y - 8),
                                                                                       math.atan2(y - 8, x - 8)),
    # colour filter: a lens in front of a ray
    "Raw_Cat11_Colorfilter": lambda x, y: ((x - 9) ** 2 / 4.0 + (y - 8) ** 2 / 25.0 <= 1) or (abs(y - 8) <= 0.7 and 2.5 <= x <= 7),
    # AI: a small network, two nodes on the left, one on the right, joined
    "Raw_Cat12_AI": lambda x, y: any((x - a) ** 2 + (y - b) ** 2 <= 3.2 for a, b in ((4, 4.5), (4, 11.5), (12, 8)))
    or (4 <= x <= 12 and (abs((y - 4.5) - (x - 4) * 3.5 / 8) <= 0.6 or abs((y - 11.5) + (x - 4) * 3.5 / 8) <= 0.6)),
    # the protect view: an eye, outline and pupil
    "RawAreaProtectView": lambda x, y: 0.55 <= (x - 8) ** 2 / 36.0 + (y - 8) ** 2 / 9.0 <= 1
    or (x - 8) ** 2 + (y - 8) ** 2 <= 3.2,
}


def add_to(names, glyphs):
    """Adds the names that are new and the glyphs of all of them."""
    glyphs.update(RAWSELECTOR)
    names += [n for n in RAWSELECTOR if n not in names]
