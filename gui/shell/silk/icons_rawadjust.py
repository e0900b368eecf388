"""Icons of the RAW adjust window's controls panel: the group reset, the
colour pipette and its reset, the grid overlay, the horizon picker and the
rotate circle.

Each entry is a coverage test for the light glyph on the 16 x 16 tile."""
import math

RAWADJUST = {
    # back to the defaults: a ring with a gap and an arrow head
    "RAWToDefault": lambda x, y: (9 <= (x - 8) ** 2 + (y - 8) ** 2 <= 20 and not (x < 8 and y < 8))
    or (2.5 <= y <= 6.5 and x <= 8 and x >= 8 - (6.5 - abs(y - 4.5) * 1.5) * 0.7),
    # a pipette: a slanted tube with a bulb at its upper end
    "Pipette": lambda x, y: (abs((x - 8) + (y - 8)) <= 1.1 and 3 <= x <= 10.5)
    or (x - 11.5) ** 2 + (y - 4.5) ** 2 <= 4.5,
    # reset: a small ring with an arrow head
    "Reset": lambda x, y: (6 <= (x - 8) ** 2 + (y - 8) ** 2 <= 14 and not (x > 8 and y < 8))
    or (3.5 <= y <= 6.5 and 8 <= x <= 8 + (6.5 - abs(y - 5) * 1.5) * 0.6),
    # a grid of three by three cells
    "RAWadjust_grid": lambda x, y: 3 <= x <= 13 and 3 <= y <= 13
    and (min(abs(x - c) for c in (3.5, 6.8, 10.1, 12.5)) <= 0.6 or min(abs(y - c) for c in (3.5, 6.8, 10.1, 12.5)) <= 0.6),
    # the horizon: a slanted line over a short level line
    "RAWhorizon": lambda x, y: (abs((y - 8) + 0.35 * (x - 8)) <= 0.8 and 2.5 <= x <= 13.5)
    or (abs(y - 12) <= 0.6 and 5 <= x <= 11),
    # an angle inside a circle
    "RAWShowAngle": lambda x, y: 20 <= (x - 8) ** 2 + (y - 8) ** 2 <= 30
    or (abs(y - 8) <= 0.6 and 8 <= x <= 12.5) or (abs((y - 8) + (x - 8) * math.tan(math.radians(35))) <= 0.7 and 8 <= x <= 12),
}


def add_to(names, glyphs):
    """Adds the names that are new and the glyphs of all of them."""
    glyphs.update(RAWADJUST)
    names += [n for n in RAWADJUST if n not in names]
