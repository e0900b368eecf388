"""Icons of the selective painter: the colour wheel page, the navigation and
mask display panels, the transfer window, the paint tool bar
(paint, brush and pick modes, brush files), the texture selector (overlay
buttons of the thumbnails, texture database buttons) and the mask control
column (type buttons, mask tools, 3D light page).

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


def _tick(x, y):
    return (abs(y - (x + 4)) <= 1.1 and 3.5 <= x <= 7) or (abs(y - (17 - x)) <= 1.1 and 6 <= x <= 12.5)


def _mask_disc(x, y):
    """A soft mask: a disc."""
    return (x - 8) ** 2 + (y - 8) ** 2 <= 22


def _curved_arrow(x, y, flip):
    """Undo (flip False) or redo: an arc with an arrow head on one end."""
    if flip:
        x = 16 - x
    arc = _ring(x, y, 3.2, 4.6, 8, 9) and y <= 9.5
    head = 6 <= y <= 11 and abs(x - 3.9) <= (y - 6) * 0.7 and y >= 9
    return arc or head


def _waves(count):
    def draw(x, y):
        return any(abs(y - (cy + 1.3 * math.sin((x - 3) / 10 * 2 * math.pi))) <= 0.7 for cy in
                   [8 + 3 * (k - (count - 1) / 2.0) for k in range(count)]) and 2.5 <= x <= 13.5
    return draw


def _half_disc(x, y):
    """Invert: a disc, one half filled, the other an outline."""
    return _ring(x, y, 4.2, 5.4) or (_ring(x, y, 0, 5.4) and x <= 8)


def _square_outline(x, y):
    return 3 <= x <= 13 and 3 <= y <= 13 and not (4.3 <= x <= 11.7 and 4.3 <= y <= 11.7)


def _disc_of(r):
    return lambda x, y: (x - 8) ** 2 + (y - 8) ** 2 <= r * r


def _ring_of(r, w):
    return lambda x, y: _ring(x, y, r - w, r)


def _two_sheets(x, y, second):
    a = 3 <= x <= 10 and 3 <= y <= 10 and not (4.2 <= x <= 8.8 and 4.2 <= y <= 8.8)
    b = 6 <= x <= 13 and 6 <= y <= 13
    return a or (b and second(x, y))


def _vertical_ramp(x, y):
    """A gradient: bars getting wider to the right."""
    return 3 <= y <= 13 and any(abs(x - c) <= w for c, w in ((4, 0.3), (6.5, 0.6), (9.2, 0.9), (12, 1.2)))


def _letter_d(x, y):
    return (abs(x - 5) <= 0.9 and 3.5 <= y <= 12.5) or (_ring(x, y, 3.4, 4.6, 6.5, 8) and x >= 6.5)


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
    # mask control column: activate, remove, defaults, type buttons
    "SP_MaskActive": _tick,
    "SP_MaskInActive": _minus,
    "SP_RemoveMask": _cross,
    "SP_ToDefault": _reset,
    "SP_ModeEffects": _plus,
    "SP_ModeComposite": lambda x, y: _two_sheets(x, y, lambda a, b: True),
    "SP_ModeTexture": _detail_pick,
    "SP_Mode3D": lambda x, y: _square_outline(x, y) or (abs(x - y) <= 0.9 and 3 <= x <= 13),
    "SP_ModeColorFilter": lambda x, y: _ring(x, y, 3.6, 5.4),
    "SP_ModeColorize": _colour_pick,
    # mask tools
    "SP_GetDepthMap": _letter_d,
    "SP_Undo": lambda x, y: _curved_arrow(x, y, False),
    "SP_Redo": lambda x, y: _curved_arrow(x, y, True),
    "SP_SmoothLight": _waves(1),
    "SP_SmoothStrong": _waves(2),
    "SP_SmoothVeryStrong": _waves(3),
    "SP_MaskInvert": _half_disc,
    "SP_MaskClear": _square_outline,
    "SP_ErodeSmall": _disc_of(4.5),
    "SP_ErodeLarge": _disc_of(2.8),
    "SP_DilateSmall": _ring_of(5.5, 1.2),
    "SP_DilateLarge": _ring_of(6.4, 2.2),
    "SP_IntensityDecrease": lambda x, y: _minus(x, y, half=3.5) or _ring(x, y, 5.2, 6.2),
    "SP_IntensityIncrease": lambda x, y: _plus(x, y, half=3.5) or _ring(x, y, 5.2, 6.2),
    "SP_MaskCopy": lambda x, y: _two_sheets(x, y, lambda a, b: not (7.2 <= a <= 11.8 and 7.2 <= b <= 11.8)),
    "SP_MaskPaste": lambda x, y: _two_sheets(x, y, lambda a, b: True),
    "SP_MaskPaste_Max": lambda x, y: _two_sheets(x, y, lambda a, b: True) and not _arrow_down(x, y + 2),
    "SP_MaskPaste_Min": lambda x, y: _two_sheets(x, y, lambda a, b: True) and not _arrow_up(x, y - 2),
    "SP_MaskPaste_MaxSubMin": lambda x, y: _two_sheets(x, y, lambda a, b: True) and not _minus(x, y, cx=9.5, cy=9.5, half=2.5),
    "SP_AddGradient": _vertical_ramp,
    # 3D page
    "SP_3D_Mode01_Light": lambda x, y: _disc_of(2.5)(x, y) or _raycast_brush(x, y),
    "SP_3D_Mode02_Objektiv": lambda x, y: _ring(x, y, 4.0, 5.4) or _disc_of(1.6)(x, y),
    "SP_3D_Mode03_Anaglyph": lambda x, y: _ring(x, y, 0, 2.6, 5, 8) or _ring(x, y, 1.6, 2.6, 11, 8),
    "SP_3D_ColorPick": _pipette,
    "SP_3D_AdaptiveDepth": lambda x, y: _letter_d(x, y) and x <= 9 or _arrow_up(x + 3, y) and x > 9,
    # navigation: the 1:1 zoom button ("1:1")
    "SP_1zu1": lambda x, y: ((abs(x - 4) <= 0.8 or abs(x - 12) <= 0.8) and 3.5 <= y <= 12.5)
    or (abs(x - 8) <= 0.9 and (abs(y - 6) <= 0.9 or abs(y - 10) <= 0.9)),
}
# The composite page: tiling (a 2 x 2 grid), the aspect lock (a frame with a
# bar through it), mirror left-right and top-bottom (two opposite halves).
SELECTIVEPAINTER["SP_Tiling"] = lambda x, y: 3 <= x <= 13 and 3 <= y <= 13 and (
    abs(x - 8) <= 0.6 or abs(y - 8) <= 0.6 or x <= 3.9 or x >= 12.1 or y <= 3.9 or y >= 12.1)
SELECTIVEPAINTER["SP_AspectLock"] = lambda x, y: _square_outline(x, y) or (abs(y - 8) <= 0.9 and 4 <= x <= 12)
SELECTIVEPAINTER["SP_ComposingMirror"] = lambda x, y: abs(x - 8) >= 1.2 and 3 <= y <= 13 and abs(x - 8) <= 5 - abs(y - 8) * 0.4 and (
    x < 8 or abs(x - 8) >= 4.0 - abs(y - 8) * 0.4)
SELECTIVEPAINTER["SP_ComposingFlip"] = lambda x, y: SELECTIVEPAINTER["SP_ComposingMirror"](y, x)
# The sub-type list's context menu: activation, moves to the ends and by one,
# rename.
SELECTIVEPAINTER["SP_KontextMenuActivateThis"] = lambda x, y: _tick(x, y) and x <= 11 or _disc_of(1.6)(x - 4, y + 4)
SELECTIVEPAINTER["SP_KontextMenuActivateAll"] = lambda x, y: _tick(x, y) or _tick(x + 3, y)
SELECTIVEPAINTER["SP_KontextMenu_First"] = lambda x, y: _arrow_up(x, y + 1) or (2.5 <= y <= 3.7 and 3 <= x <= 13)
SELECTIVEPAINTER["SP_KontextMenu_Up"] = _arrow_up
SELECTIVEPAINTER["SP_KontextMenu_Down"] = _arrow_down
SELECTIVEPAINTER["SP_KontextMenu_Last"] = lambda x, y: _arrow_down(x, y - 1) or (12.3 <= y <= 13.5 and 3 <= x <= 13)
SELECTIVEPAINTER["SP_KontextMenu_Rename"] = lambda x, y: (abs((x - 8) + (y - 8)) <= 1.1 and 4 <= x <= 12) or (
    12.3 <= y <= 13.5 and 3 <= x <= 13)
# The transfer window's element buttons: the paste forms and "open painter".
for _name in ("MaskPaste", "MaskPaste_Max", "MaskPaste_Min", "MaskPaste_MaxSubMin"):
    SELECTIVEPAINTER["SP_Transfer_" + _name] = SELECTIVEPAINTER["SP_" + _name]
SELECTIVEPAINTER["SP_Transfer_open"] = lambda x, y: _square_outline(x, y) or _arrow_up(x, y + 1)
# The mask display's overlay colours: a disc each (the tile tells them apart).
for _name in ("Farbfilter_weiss", "Farbfilter_rot", "Farbfilter_orange", "Farbfilter_gelb", "Farbfilter_grun",
              "Farbfilter_cyan", "Farbfilter_blau", "Farbfilter_violett"):
    SELECTIVEPAINTER[_name] = _disc_of(5.0)
for _name in ("SP_tdb_load", "SP_tdb_save", "SP_tdb_default", "SP_Undo", "SP_Redo", "SP_SmoothLight",
              "SP_SmoothStrong", "SP_SmoothVeryStrong", "SP_MaskInvert", "SP_MaskClear", "SP_ErodeSmall",
              "SP_ErodeLarge", "SP_DilateSmall", "SP_DilateLarge", "SP_IntensityDecrease", "SP_IntensityIncrease",
              "SP_MaskCopy", "SP_MaskPaste", "SP_MaskPaste_Max", "SP_MaskPaste_Min", "SP_MaskPaste_MaxSubMin",
              "SP_AddGradient", "SP_save_mask", "SP_load_mask"):
    SELECTIVEPAINTER[_name + "_disabled"] = SELECTIVEPAINTER[_name]
# The depth-map button's disabled form is spelt with a capital D.
SELECTIVEPAINTER["SP_GetDepthMap_Disabled"] = SELECTIVEPAINTER["SP_GetDepthMap"]


def add_to(names, glyphs):
    """Adds the names that are new and the glyphs of all of them."""
    glyphs.update(SELECTIVEPAINTER)
    names += [n for n in SELECTIVEPAINTER if n not in names]
