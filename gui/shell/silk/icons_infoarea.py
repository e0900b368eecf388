"""Glyphs of the post-processing dock's information rows and of its
web-animation and VRML groups. The motion buttons show their direction, the
rotations their axis; names without a shape here keep the theme's default
glyph for their kind (off, reset, web, export)."""


def _ring(cx, cy, rx, ry, width=1.1):
    def inside(x, y):
        d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
        return (1 - width / min(rx, ry)) ** 2 <= d <= 1
    return inside


def _disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def _any(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def _arrow_h(x, y):
    """A left-right double arrow."""
    return (abs(y - 8) <= 0.8 and 4 <= x <= 12) or (x <= 6 and abs(y - 8) <= 6 - x + 0.1 and x >= 3) or \
        (x >= 10 and abs(y - 8) <= x - 10 + 0.1 and x <= 13)


def _arrow_v(x, y):
    return _arrow_h(y, x)


def _depth(x, y):
    """Two nested squares: towards the viewer."""
    outer = 3 <= x <= 13 and 3 <= y <= 13 and not (4.2 <= x <= 11.8 and 4.2 <= y <= 11.8)
    return outer or (6.5 <= x <= 9.5 and 6.5 <= y <= 9.5)


def _grain(x, y):
    dots = [(4, 4), (9, 3.5), (12.5, 6), (6, 7.5), (10.5, 10), (4, 11.5), (8, 12.5), (13, 12.5), (7, 4.5)]
    return any((x - a) ** 2 + (y - b) ** 2 <= 1.0 for a, b in dots)


def _fractal(x, y):
    """Squares halving towards one corner."""
    size, left, top = 10.0, 3.0, 3.0
    while size >= 1.5:
        if left <= x <= left + size and top <= y <= top + size and not (
                left + 0.9 <= x <= left + size - 0.9 and top + 0.9 <= y <= top + size - 0.9):
            return True
        size /= 2
    return False


SHAPES = {
    "InfoArea_Farbfilter": _ring(8, 8, 5, 5, 1.6),
    "InfoArea_Fotofilm": lambda x, y: 3 <= x <= 13 and 4 <= y <= 12 and not (
        (4.5 <= x <= 11.5 and 5.5 <= y <= 10.5) or
        ((y < 5.5 or y > 10.5) and int(x) % 2 == 0)),
    "InfoArea_Optimizer": lambda x, y: (abs(x - 8) <= 0.9 and abs(y - 8) <= 5) or (abs(y - 8) <= 0.9 and abs(x - 8) <= 5)
    or (abs(abs(x - 8) - abs(y - 8)) <= 0.8 and abs(x - 8) <= 3),
    "InfoArea_HSLBlend": _any(_disc(6, 6, 2.6), _disc(10, 6, 2.6), _disc(8, 10, 2.6)),
    "InfoArea_Farbtonung": lambda x, y: (x - 8) ** 2 + (y - 8) ** 2 <= 25 and (x <= 8 or (x - 8) ** 2 + (y - 8) ** 2 >= 16),
    "InfoArea_VirtualDetail": lambda x, y: 3 <= x <= 13 and 3 <= y <= 13 and (int(x) % 3 == 0 and int(y) % 3 == 0),
    "InfoArea_Grain": _grain,
    "InfoArea_GrainFraktal": _fractal,
    "InfoArea_LUT": lambda x, y: 3 <= x <= 13 and 3 <= y <= 13 and (
        min(abs(x - c) for c in (3.5, 8, 12.5)) <= 0.6 or min(abs(y - c) for c in (3.5, 8, 12.5)) <= 0.6),
    "InfoArea_NN": _any(_disc(4, 5, 1.5), _disc(4, 11, 1.5), _disc(12, 8, 1.5),
                        lambda x, y: 4 <= x <= 12 and (abs(y - (5 + (x - 4) * 3 / 8)) <= 0.6 or
                                                       abs(y - (11 - (x - 4) * 3 / 8)) <= 0.6)),
    "InfoArea_FocusPeaking": _any(_ring(8, 8, 4.5, 4.5), lambda x, y: (abs(x - 8) <= 0.6 and (y <= 5 or y >= 11)
                                                                         and 2 <= y <= 14)
                                  or (abs(y - 8) <= 0.6 and (x <= 5 or x >= 11) and 2 <= x <= 14)),
    "InfoArea_Default": lambda x, y: 4.5 <= y <= 11.5 and abs(x - 8) <= (y - 4) * 0.6,
    "InfoArea_Clear": lambda x, y: (abs(x - y) <= 1.1 or abs(x + y - 16) <= 1.1) and 3.5 <= x <= 12.5 and 3.5 <= y <= 12.5,
    # web animation: camera and light motions, rotations, anaglyph pairs
    "CameraMove_LR": _arrow_h,
    "CameraMove_UD": _arrow_v,
    "CameraMove_Z": _depth,
    "LightMove_LR": _any(_arrow_h, _disc(8, 4, 1.6)),
    "LightMove_UD": _any(_arrow_v, _disc(4, 8, 1.6)),
    "LightMove_Z": _any(_depth, _disc(13, 3, 1.4)),
    "LightMove_shadow": lambda x, y: (x - 8) ** 2 + (y - 8) ** 2 <= 25 and x + y >= 16,
    "Rot3DAus": lambda x, y: (x - 8) ** 2 + (y - 8) ** 2 <= 16 and abs(x - y) > 1.2,
    "Rot3DXachse": _any(_ring(8, 8, 5.5, 2.6), lambda x, y: abs(y - 8) <= 0.5 and 1.5 <= x <= 14.5),
    "Rot3DYachse": _any(_ring(8, 8, 2.6, 5.5), lambda x, y: abs(x - 8) <= 0.5 and 1.5 <= y <= 14.5),
    "Rot3DZachse": _any(_ring(8, 8, 5, 5), _disc(8, 8, 1.4)),
    "Rot3DPerspektive": lambda x, y: 4 <= y <= 12 and abs(x - 8) <= 2.5 + (y - 4) * 0.5
    and not (5.2 <= y <= 10.8 and abs(x - 8) <= 1.4 + (y - 4) * 0.5),
    "anaglyph_RC": _any(_ring(5.5, 8, 3, 3), _ring(10.5, 8, 3, 3)),
    "anaglyph_RB": _any(_ring(5.5, 8, 3, 3), _disc(10.5, 8, 3)),
    "anaglyph_RG": _any(_disc(5.5, 8, 3), _ring(10.5, 8, 3, 3)),
    "AnimVideo": lambda x, y: 3 <= x <= 13 and 4 <= y <= 12 and not (4.5 <= x <= 11.5 and 5.5 <= y <= 10.5)
    or (x >= 6.5 and x <= 10 and abs(y - 8) <= (10 - x) * 0.6),
}

OTHERS = ["CameraMove_off", "LightMove_off", "ResetWebAnim", "AnimWeb", "VrmlExport"]


def add_to(names, shapes):
    """Adds the groups' icons to the theme's names and glyphs."""
    for name, shape in SHAPES.items():
        if name not in names:
            names.append(name)
        shapes[name] = shape
    for name in OTHERS:
        if name not in names:
            names.append(name)
