"""Icons of the selective painter's colour wheel page.

Each entry is a coverage test for the light glyph on the 16 x 16 tile."""
import math


def _grated_wheel(x, y):
    """A disc cut into sectors and rings, the look of the grated wheel."""
    dx, dy = x - 8, y - 8
    r = math.hypot(dx, dy)
    if r > 6.2:
        return False
    if r < 1.6:
        return True
    if abs(r - 4.0) <= 0.45:
        return False
    a = math.degrees(math.atan2(dy, dx)) % 60.0
    return not (a < 7.0)


SELECTIVEPAINTER = {
    "SP_3D_ColorCircle": _grated_wheel,
}


def add_to(names, glyphs):
    """Adds the names that are new and the glyphs of all of them."""
    glyphs.update(SELECTIVEPAINTER)
    names += [n for n in SELECTIVEPAINTER if n not in names]
