"""Icons of the selective painter: the colour wheel page, the paint tool bar
(paint, brush and pick modes, brush files) and the texture selector (overlay
buttons of the thumbnails, texture database buttons).

Each entry is a coverage test for the light glyph on the 16 x 16 tile; the
"_disabled" forms take their base icon's glyph on a grey tile."""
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


def _plus(x, y, cx=8, cy=8, half=4.5, w=1.0):
    return (abs(x - cx) <= w and abs(y - cy) <= half) or (abs(y - cy) <= w and abs(x - cx) <= half)


def _minus(x, y, cx=8, cy=8, half=4.5, w=1.0):
    return abs(y - cy) <= w and abs(x - cx) <= half


def _clip_bar(x, y):
    """The clip mark: a bar along the bottom."""
    return 12.0 <= y <= 13.2 and 3 <= x <= 13


def _ring(x, y, r0, r1, cx=8, cy=8):
    d = math.hypot(x - cx, y - cy)
    return r0 <= d <= r1


def _smooth(x, y):
    """A soft wave."""
    return abs(y - (8 + 2.5 * math.sin((x - 3) / 10 * 2 * math.pi))) <= 1.1 and 2.5 <= x <= 13.5


def _pipette(x, y):
    """A pick: a slanted stem with a drop at its tip."""
    return (abs((x - 8) + (y - 8)) <= 1.1 and 4 <= x <= 12) or (x - 4.5) ** 2 + (y - 11.5) ** 2 <= 2.2


def _bucket(x, y):
    """A fill: a tilted bucket with a drop."""
    return (4 <= x <= 10 and 6 <= y <= 12 and abs(x - 7) <= 3 - (12 - y) * 0.15) or (x - 12) ** 2 + (y - 11) ** 2 <= 2


def _fill_brush(x, y):
    """A solid disc: the fill brush."""
    return (x - 8) ** 2 + (y - 8) ** 2 <= 20


def _raycast_brush(x, y):
    """Rays from the centre."""
    a = math.degrees(math.atan2(y - 8, x - 8)) % 45.0
    d = math.hypot(x - 8, y - 8)
    return d <= 1.8 or (d <= 6 and (a < 8 or a > 37))


def _colour_pick(x, y):
    return _ring(x, y, 0, 2.2, 5.5, 6) or _ring(x, y, 0, 2.2, 10.5, 6) or _ring(x, y, 0, 2.2, 8, 10.5)


def _luminance_pick(x, y):
    """Steps from dark to light."""
    return 3 <= x <= 13 and 13 - (x - 3) <= y <= 13


def _detail_pick(x, y):
    """A fine grid."""
    return 3 <= x <= 13 and 3 <= y <= 13 and (int(x) % 3 == 0 or int(y) % 3 == 0)


def _disk(x, y):
    return 4 <= x <= 12 and 3.5 <= y <= 12.5 and not (6 <= x <= 10 and 4.5 <= y <= 7)


def _arrow_down(x, y):
    return (abs(x - 8) <= 1 and 3 <= y <= 9) or (9 <= y <= 13 and abs(x - 8) <= 13 - y)


def _arrow_up(x, y):
    return (abs(x - 8) <= 1 and 7 <= y <= 13) or (3 <= y <= 7 and abs(x - 8) <= y - 3)


def _cross(x, y):
    return (abs((x - 8) - (y - 8)) <= 1.0 or abs((x - 8) + (y - 8)) <= 1.0) and abs(x - 8) <= 4.5 and abs(y - 8) <= 4.5


def _dots(x, y):
    return any((x - cx) ** 2 + (y - 8) ** 2 <= 1.6 for cx in (4, 8, 12))


def _database(x, y):
    """A stack of discs."""
    return 4 <= x <= 12 and any(abs(y - cy) <= 1.0 for cy in (4.5, 8, 11.5))


def _reset(x, y):
    return _ring(x, y, 3.2, 4.6) and not (x > 8 and y < 8) or (abs(x - 11) <= 2 and abs(y - 5) <= 1)


SELECTIVEPAINTER = {
    "SP_3D_ColorCircle": _grated_wheel,
    # paint modes
    "SP_paint_add": _plus,
    "SP_paint_add_clip": lambda x, y: _plus(x, y, cy=7, half=3.8) or _clip_bar(x, y),
    "SP_paint_sub": _minus,
    "SP_paint_sub_clip": lambda x, y: _minus(x, y, cy=7) or _clip_bar(x, y),
    "SP_paint_smooth": _smooth,
    "SP_create_mask": _pipette,
    "SP_fill_mask": _bucket,
    # brush and pick modes
    "SP_mode_fill": _fill_brush,
    "SP_mode_raycast": _raycast_brush,
    "SP_create_fromcolor": _colour_pick,
    "SP_create_fromluminance": _luminance_pick,
    "SP_create_fromdetail": _detail_pick,
    # brush settings files
    "SP_save_mask": lambda x, y: _disk(x, y) and y <= 9 or _arrow_down(x, y) and y > 9,
    "SP_load_mask": lambda x, y: _disk(x, y) and y >= 7 or _arrow_up(x, y) and y < 7,
    # overlay buttons of the texture thumbnails
    "SP_texture_additional": _dots,
    "SP_texture_hide": lambda x, y: _minus(x, y, half=4.0),
    "SP_texture_Load": _arrow_down,
    "SP_texture_Save": _disk,
    "SP_texture_Delete": _cross,
    # texture database
    "SP_tdb": _database,
    "SP_tdb_load": lambda x, y: _database(x, y) and x < 9 or _arrow_down(x + 3, y) and x >= 9,
    "SP_tdb_save": lambda x, y: _database(x, y) and x < 9 or _arrow_up(x + 3, y) and x >= 9,
    "SP_tdb_default": _reset,
}
for _name in ("SP_tdb_load", "SP_tdb_save", "SP_tdb_default"):
    SELECTIVEPAINTER[_name + "_disabled"] = SELECTIVEPAINTER[_name]


def add_to(names, glyphs):
    """Adds the names that are new and the glyphs of all of them."""
    glyphs.update(SELECTIVEPAINTER)
    names += [n for n in SELECTIVEPAINTER if n not in names]
