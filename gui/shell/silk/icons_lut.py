"""Glyphs of the post-processing dock's 3D LUT panel: making a LUT, stepping
through its source images, grid sizes and types, the style database, the
area resets and toggles and the colour-tone palettes."""


def _cube(x, y):
    """Outline of a small cube seen from the front."""
    front = 3 <= x <= 10 and 6 <= y <= 13 and not (4.2 <= x <= 8.8 and 7.2 <= y <= 11.8)
    top = 3 <= y <= 6 and 0 <= x - (6 - y) - 3 <= 7.5 and (y <= 4 or abs(x - (y - 3 + 10)) <= 0.8)
    side = 10 <= x <= 13 and 3 - (x - 10) <= y <= 13 - (x - 10) and x >= 12
    return front or top or side


def _grid(cells):
    """A square grid of cells x cells lines: finer for bigger LUTs."""
    def shape(x, y):
        if not (3 <= x <= 13 and 3 <= y <= 13):
            return False
        step = 10.0 / cells
        near = lambda v: min(abs((v - 3) - k * step) for k in range(cells + 1)) <= 0.55
        return near(x) or near(y)
    return shape


def _bars(count):
    """Rising bars: the type of a LUT as a small bar chart."""
    def shape(x, y):
        for i in range(count):
            left = 3 + i * (10.0 / count)
            if left + 0.4 <= x <= left + 10.0 / count - 0.6 and 13 - (i + 1) * (9.0 / count) <= y <= 13:
                return True
        return False
    return shape


def _arrow(left):
    def shape(x, y):
        tip = 4 if left else 12
        dx = x - tip if left else tip - x
        return 0 <= dx <= 7 and abs(y - 8) <= dx * 0.75
    return shape


def _plus(x, y):
    return (abs(x - 8) <= 1 and 3.5 <= y <= 12.5) or (abs(y - 8) <= 1 and 3.5 <= x <= 12.5)


def _minus(x, y):
    return abs(y - 8) <= 1.1 and 3.5 <= x <= 12.5


def _reset(bars):
    """A back arrow over some bars (one per slider kind of the area)."""
    def shape(x, y):
        if 3 <= y <= 7.5 and abs(x - 5.5) <= (y - 2.5) * 0.6:
            return True
        if 4.5 <= y <= 6.0 and 5.5 <= x <= 13:
            return True
        return any(9 <= y <= 13 and abs(x - (4 + i * 8.0 / max(1, bars - 1))) <= 0.7 for i in range(bars))
    return shape


def _eye(open_):
    def shape(x, y):
        lid = ((x - 8) / 5.5) ** 2 + ((y - 8) / 3.2) ** 2
        if open_:
            return 0.75 <= lid <= 1.0 or (x - 8) ** 2 + (y - 8) ** 2 <= 2.6
        return 0.75 <= lid <= 1.0 and y >= 8 or abs((x - 8) + (y - 8)) <= 0.8 and abs(x - 8) <= 5
    return shape


def _palette(kind):
    """Three swatches whose fill shows saturation, brightness or contrast."""
    def shape(x, y):
        for i in range(3):
            left = 2.5 + i * 4
            if left <= x <= left + 3 and 3.5 <= y <= 12.5:
                if kind == "sat":
                    return y >= 12.5 - (i + 1) * 3
                if kind == "bri":
                    return (x + y) % 2 < 1 + i * 0.5
                return i != 1 or 6 <= y <= 10
        return False
    return shape


SHAPES = {
    "LUTCreateFromImage": lambda x, y: _cube(x, y) or (x - 12.5) ** 2 + (y - 12.5) ** 2 <= 4,
    "LUTCreateNew": lambda x, y: _cube(x, y) or (abs(x - 13) <= 0.7 and 1.5 <= y <= 5.5) or (abs(y - 3.5) <= 0.7 and 11 <= x <= 15),
    "LUTPrevImage": _arrow(True),
    "LUTNextImage": _arrow(False),
    "LUTSize17": _grid(2),
    "LUTSize25": _grid(3),
    "LUTSize32": _grid(4),
    "LUTSize64": _grid(6),
    "LUTType1": _bars(1),
    "LUTType2": _bars(2),
    "LUTType3": _bars(3),
    "LUTAddToDatabase": _plus,
    "LUTDelFromDatabase": _minus,
    "LUTResetParameter": _reset(2),
    "LUTResetBalance": _reset(3),
    "LUTResetProtect": _reset(4),
    "LUTShowValuesOn": _eye(True),
    "LUTShowValuesOff": _eye(False),
    "LUTcolortoneSaturation": _palette("sat"),
    "LUTcolortoneBrightness": _palette("bri"),
    "LUTcolortoneContrast": _palette("con"),
}


def add_to(names, shapes):
    """Adds the panel's icons to the theme's names and glyphs."""
    for name, shape in SHAPES.items():
        if name not in names:
            names.append(name)
        shapes[name] = shape
