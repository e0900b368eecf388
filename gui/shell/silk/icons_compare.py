"""Glyphs of the compare dock (split orientations, flip, luminance marking)
and of the crop window's subtitle bar. A split icon shows its dividing line,
the flipped form with the two halves' shading exchanged; the subtitle icons
show a text bar at its size and position."""


def _line(kind, flipped):
    def inside(x, y):
        if kind == "v":
            on, left = abs(x - 8) <= 1, x < 8
        elif kind == "h":
            on, left = abs(y - 8) <= 1, y < 8
        elif kind == "d1":
            on, left = abs((x + y) - 16) <= 1, x + y < 16
        else:
            on, left = abs(x - y) <= 1, x < y
        side = left != flipped
        return on or (side and (x + y) % 2 == 0)
    return inside


def _bar(top, height, width=10):
    return lambda x, y: top <= y < top + height and abs(x - 8) <= width / 2


SHAPES = {
    "CompareVertikal": _line("v", False), "CompareVertikalFlipped": _line("v", True),
    "CompareHorizontal": _line("h", False), "CompareHorizontalFlipped": _line("h", True),
    "CompareDiagonal1": _line("d1", False), "CompareDiagonal1Flipped": _line("d1", True),
    "CompareDiagonal2": _line("d2", False), "CompareDiagonal2Flipped": _line("d2", True),
    "CompareBufferFlip": lambda x, y: abs(y - 8) <= 1 and 3 <= x <= 13 or abs(x - 3) + abs(y - 8) <= 3
    or abs(x - 13) + abs(y - 8) <= 3,
    "CompareLuminanceSelectOnOff": lambda x, y: 3 <= x <= 13 and 5 <= y <= 11 and (x - 3) % 5 != 4,
    "CompareLuminanceSelect1": lambda x, y: 5 <= y <= 11 and (abs(x - 5) <= 1 or abs(x - 11) <= 1),
    "CompareLuminanceSelect2": lambda x, y: 5 <= y <= 11 and 5 <= x <= 11,
    "CompareLuminanceSelect3": lambda x, y: 5 <= y <= 11 and (x <= 4 or x >= 12),
    "CropTextBackground": lambda x, y: 4 <= y <= 12 and 2 <= x <= 14 and not (7 <= y <= 9 and 4 <= x <= 12),
    "CropTextSmall": _bar(7, 2, 6),
    "CropTextMedium": _bar(6, 4, 8),
    "CropTextLarge": _bar(5, 6, 12),
    "CropTextBottom": _bar(11, 3),
    "CropTextTop": _bar(2, 3),
}


def add_to(names, shapes):
    """Adds the compare dock's and subtitle bar's icons to the theme."""
    for name, inside in SHAPES.items():
        if name not in names:
            names.append(name)
        shapes[name] = inside
