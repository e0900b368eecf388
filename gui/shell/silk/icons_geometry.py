"""Glyphs of the geometry painter's commands: add a positive or negative
shape (plus, minus), invert (a half-filled disc), duplicate (two frames),
delete (a cross), the three display modes (ring, ring with a dot, disc) and
the selection of the next or previous shape (arrow heads); and the five
buttons of a geometry control in the post-processing dock: open the painter
(a pencil over a ring), copy (two frames), paste (a clipboard), presets (four
discs) and clear (a cross in a ring)."""


def _ring(x, y, r_out=5.0, r_in=3.5):
    d = (x - 8) ** 2 + (y - 8) ** 2
    return r_in * r_in <= d <= r_out * r_out


def _frame(x, y, l, t, s):
    inside = l <= x <= l + s and t <= y <= t + s
    hole = l + 1.3 <= x <= l + s - 1.3 and t + 1.3 <= y <= t + s - 1.3
    return inside and not hole


GLYPHS = {
    "GeometryAddPositive": lambda x, y: (abs(x - 8) <= 1.0 and abs(y - 8) <= 5) or (abs(y - 8) <= 1.0 and abs(x - 8) <= 5),
    "GeometryAddNegative": lambda x, y: abs(y - 8) <= 1.0 and abs(x - 8) <= 5,
    "GeometryInvert": lambda x, y: _ring(x, y) or ((x - 8) ** 2 + (y - 8) ** 2 <= 12.25 and x <= 8),
    "GeometryDuplicate": lambda x, y: _frame(x, y, 3, 3, 7) or _frame(x, y, 6.5, 6.5, 7),
    "GeometrySingleDelete": lambda x, y: (abs((x - 8) - (y - 8)) <= 1.0 or abs((x - 8) + (y - 8)) <= 1.0)
    and abs(x - 8) <= 4.5 and abs(y - 8) <= 4.5,
    "GeometryInvertAll": lambda x, y: (_ring(x - 3, y, 3.5, 2.2) or ((x - 5) ** 2 + (y - 8) ** 2 <= 4.84 and x <= 5))
    or (_ring(x + 3, y, 3.5, 2.2) or ((x - 11) ** 2 + (y - 8) ** 2 <= 4.84 and x >= 11)),
    "GeometryShowNone": lambda x, y: _ring(x, y),
    "GeometryShowSingle": lambda x, y: _ring(x, y) or (x - 8) ** 2 + (y - 8) ** 2 <= 2.25,
    "GeometryShowAll": lambda x, y: (x - 8) ** 2 + (y - 8) ** 2 <= 25,
    "GeometrySelectNext": lambda x, y: 4 <= x <= 12 and abs(y - 8) <= (12 - x) * 0.6,
    "GeometrySelectPrevious": lambda x, y: 4 <= x <= 12 and abs(y - 8) <= (x - 4) * 0.6,
    "GeometryEdit": lambda x, y: _ring(x - 1.5, y + 1.5, 4.0, 2.8)
    or (abs((x - 9) + (y - 7)) <= 1.2 and 6 <= x <= 13 and 1 <= y <= 10),
    "GeometryCopy": lambda x, y: _frame(x, y, 2.5, 2.5, 7.5) or _frame(x, y, 6, 6, 7.5),
    "GeometryPaste": lambda x, y: _frame(x, y, 3.5, 4, 9) or (6 <= x <= 10 and 2.5 <= y <= 5),
    "GeometryPreset": lambda x, y: any((x - cx) ** 2 + (y - cy) ** 2 <= 4.0 for cx in (5, 11) for cy in (5, 11)),
    "GeometryDelete": lambda x, y: _ring(x, y, 6.0, 4.8)
    or ((abs((x - 8) - (y - 8)) <= 1.0 or abs((x - 8) + (y - 8)) <= 1.0) and abs(x - 8) <= 3.2 and abs(y - 8) <= 3.2),
}


def add_to(names, shapes):
    """Adds the painter's icons to the theme's names and glyphs."""
    for name, glyph in GLYPHS.items():
        names.append(name)
        shapes[name] = glyph
