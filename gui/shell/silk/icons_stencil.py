"""Glyphs of the stencil painter's commands: a target ring with its dashed
source ring (corrections on), the variation map (a striped square), the
sources shown (two rings joined by a line), a new unit (ring with a plus),
recalculate all (a circular arrow), delete all (two crosses), best match (a
ring round a dot), delete (a cross), and Export and Import (arrows out of
and into a box)."""
import math


def _ring(x, y, cx=8.0, cy=8.0, r_out=5.0, r_in=3.6):
    d = (x - cx) ** 2 + (y - cy) ** 2
    return r_in * r_in <= d <= r_out * r_out


def _dashed(x, y, cx, cy, r_out, r_in):
    if not _ring(x, y, cx, cy, r_out, r_in):
        return False
    return int((math.degrees(math.atan2(y - cy, x - cx)) + 360 + 11) // 45) % 2 == 0


def _cross(x, y, cx=8.0, cy=8.0, s=4.5):
    return (abs((x - cx) - (y - cy)) <= 1.0 or abs((x - cx) + (y - cy)) <= 1.0) and abs(x - cx) <= s and abs(y - cy) <= s


def _box_arrow(x, y, out):
    box = (3 <= x <= 13 and 9 <= y <= 13) and not (4.3 <= x <= 11.7 and 9 <= y <= 11.7)
    shaft = abs(x - 8) <= 0.9 and 3.5 <= y <= 10
    head = (3 <= y <= 6.5 and abs(x - 8) <= (y - 3) * 0.9) if out else (7 <= y <= 10.5 and abs(x - 8) <= (10.5 - y) * 0.9)
    return box or shaft or head


GLYPHS = {
    "StencilActive": lambda x, y: _ring(x, y, 10, 10, 4, 2.8) or _dashed(x, y, 5.5, 5.5, 4, 2.8),
    "StencilShowVariation": lambda x, y: 3 <= x <= 13 and 3 <= y <= 13 and int(x + y) % 3 == 0,
    "StencilShowSources": lambda x, y: _ring(x, y, 11, 11, 3.2, 2.0) or _ring(x, y, 5, 5, 3.2, 2.0)
    or (abs(x - y) <= 0.8 and 6.5 <= x <= 9.5),
    "StencilNew": lambda x, y: _ring(x, y) or (abs(x - 8) <= 0.8 and abs(y - 8) <= 2.2) or (abs(y - 8) <= 0.8 and abs(x - 8) <= 2.2),
    "StencilRecalcAll": lambda x, y: (_ring(x, y) and not (x > 8 and y < 8)) or (8 <= x <= 12 and 2 <= y <= 6 and x - 8 >= y - 2),
    "StencilDeleteAll": lambda x, y: _cross(x, y, 5.5, 8, 2.8) or _cross(x, y, 10.5, 8, 2.8),
    "StencilBestMatch": lambda x, y: _ring(x, y) or (x - 8) ** 2 + (y - 8) ** 2 <= 2.25,
    "StencilDelete": lambda x, y: _cross(x, y),
    "Stencil_Export": lambda x, y: _box_arrow(x, y, True),
    "Stencil_Import": lambda x, y: _box_arrow(x, y, False),
}


def add_to(names, shapes):
    """Adds the painter's icons to the theme's names and glyphs."""
    for name, glyph in GLYPHS.items():
        names.append(name)
        shapes[name] = glyph
