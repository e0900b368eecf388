"""Glyphs of the post-processing dock's finishing groups (colour tones, film
type, grain, virtual detail, optimiser, structure, focus peaking, local
adjustments) and of its filter and stack lists with their context menus.

The colour-tone buttons are tiles in the tone they apply (the hue and
saturation of the button's preset); a switched-off list entry is a grey tile."""
import colorsys

from icons_actions import arc, arrow, disc, eye, frame, gear, minus, picture, poly, rect, ring, seg, union

# hue in degrees and saturation 0..1 of the eight tone presets, in button order
_TONES = [(24, 0.5), (222, 0.75), (90, 0.35), (180, 0.6), (144, 0.6), (270, 0.25), (57, 0.4), (10, 0.35)]

COLOURS = {}
for _k, (_hue, _sat) in enumerate(_TONES, 1):
    COLOURS["Farbtonung%d" % _k] = tuple(255 * c for c in colorsys.hsv_to_rgb(_hue / 360.0, 0.3 + 0.7 * _sat, 0.82))

_RESET = union(arc(8, 8, 5, 40, 320, 1.3), poly((11, 1.5), (14.5, 5), (10.5, 6)))
# a drop of colour
_DROP = union(poly((8, 2.3), (4.4, 9), (11.6, 9)), disc(8, 9.9, 3.6))


def _band_dots(*bands):
    """Grain dots in the tonal bands of a frame: 0 lights (top), 1 mid-tones, 2 shadows (bottom)."""
    dots = [disc(x, 5 + 3 * b, 0.95) for b in bands for x in (5, 8, 11)]
    return union(frame(2.5, 2.5, 13.5, 13.5, 0.9), *dots)


def _grain_form(shape):
    """Four grains of one shape."""
    return union(*[shape(cx, cy) for cx, cy in ((5, 5), (11, 5), (5, 11), (11, 11))])


_FORMS = [
    lambda cx, cy: disc(cx, cy, 2),
    lambda cx, cy: rect(cx - 1.7, cy - 1.7, cx + 1.7, cy + 1.7),
    lambda cx, cy: (lambda x, y: abs(x - cx) + abs(y - cy) <= 2.3),
    lambda cx, cy: poly((cx, cy - 2.2), (cx + 2.2, cy + 1.8), (cx - 2.2, cy + 1.8)),
    lambda cx, cy: seg(cx - 2.2, cy, cx + 2.2, cy, 1.3),
    lambda cx, cy: union(seg(cx - 2, cy - 2, cx + 2, cy + 2, 1.0), seg(cx - 2, cy + 2, cx + 2, cy - 2, 1.0)),
]


def _priority(k):
    """Three rising bars, bar k filled (all for k = 0), the others outlined."""
    shapes = []
    for i, h in enumerate((5, 8, 11)):
        x = 2.5 + i * 4
        if k == 0 or k == i + 1:
            shapes.append(rect(x, 13.5 - h, x + 3, 13.5))
        else:
            shapes.append(frame(x, 13.5 - h, x + 3, 13.5, 0.9))
    return union(*shapes)


def _rows(filled):
    """A list of four rows, the given ones filled, the others outlined."""
    shapes = []
    for i in range(4):
        y = 2.5 + i * 3
        shapes.append(rect(2.5, y, 13.5, y + 2) if i in filled else frame(2.5, y, 13.5, y + 2, 0.8))
    return union(*shapes)


_TICK = union(seg(2.5, 8.5, 6, 12, 1.6), seg(6, 12, 13.5, 4, 1.6))
_CROSS = union(seg(4, 4, 12, 12, 1.6), seg(4, 12, 12, 4, 1.6))
_LIST = union(seg(6, 4, 13.5, 4, 1.2), seg(6, 8, 13.5, 8, 1.2), seg(6, 12, 13.5, 12, 1.2),
              disc(3.3, 4, 1), disc(3.3, 8, 1), disc(3.3, 12, 1))

# the operator classes of the filter lists
_CLASSES = {
    "Ai": union(disc(3.5, 4, 1.4), disc(3.5, 12, 1.4), disc(8, 8, 1.4), disc(12.5, 4, 1.4), disc(12.5, 12, 1.4),
                seg(3.5, 4, 8, 8, 0.8), seg(3.5, 12, 8, 8, 0.8), seg(8, 8, 12.5, 4, 0.8), seg(8, 8, 12.5, 12, 0.8)),
    "Artistic": union(seg(4, 12.5, 11.5, 5, 1.6), poly((11, 3), (13.5, 2.5), (13, 5)), disc(4, 12, 1.8)),
    "Color": union(ring(6, 6.5, 3.3, 1.0), ring(10, 6.5, 3.3, 1.0), ring(8, 10, 3.3, 1.0)),
    "Enhance": union(seg(3, 13, 9.5, 6.5, 1.6), poly((11.5, 1.5), (12.3, 3.7), (14.5, 4.5), (12.3, 5.3),
                                                    (11.5, 7.5), (10.7, 5.3), (8.5, 4.5), (10.7, 3.7))),
    "Geometry": minus(poly((2.5, 13.5), (2.5, 2.5), (13.5, 13.5)), poly((4.6, 11.8), (4.6, 7.4), (9, 11.8))),
    "Luminance": union(disc(8, 8, 2.8), *[seg(8 + 4 * dx, 8 + 4 * dy, 8 + 5.8 * dx, 8 + 5.8 * dy, 1.1)
                                         for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1),
                                                        (0.7, 0.7), (-0.7, 0.7), (0.7, -0.7), (-0.7, -0.7))]),
    "Mask": union(ring(8, 8, 5.5, 1.1), lambda x, y: x <= 8 and (x - 8) ** 2 + (y - 8) ** 2 <= 30),
    "Smooth": union(*[(lambda y0: lambda x, y: 2 <= x <= 14 and abs(y - y0 - 1.3 * __import__("math").sin((x - 2) / 6 * 3.1416)) <= 0.6)(y0)
                      for y0 in (4.5, 8, 11.5)]),
}

SHAPES = {
    # colour tones, and the reset of a group to its neutral values
    **{"Farbtonung%d" % k: _DROP for k in range(1, 9)},
    "FarbfilterToDefault": _RESET,
    "FilmTypeToDefault": _RESET,
    "ResetFocusPeaking": _RESET,
    "ResetHSLBlend": _RESET,
    # the film type before or after the other filters: a film strip and where the arrow points
    "FilmTypPre": union(frame(7, 3, 13.5, 13, 1.0), rect(9, 5.5, 11.5, 10.5), arrow(6, 8, 1.5, 8, 2.2, 1.1)),
    "FilmTypPost": union(frame(2.5, 3, 9, 13, 1.0), rect(4.5, 5.5, 7, 10.5), arrow(10, 8, 14.5, 8, 2.2, 1.1)),
    # grain: a die for a new random pattern, the tonal range it covers, its shape and quality
    "GrainRandom": union(frame(2.5, 2.5, 13.5, 13.5, 1.1), disc(5.5, 5.5, 1.1), disc(10.5, 5.5, 1.1), disc(8, 8, 1.1),
                         disc(5.5, 10.5, 1.1), disc(10.5, 10.5, 1.1)),
    "GrainMask1": _band_dots(0, 1, 2),
    "GrainMask2": _band_dots(0),
    "GrainMask3": _band_dots(2),
    "GrainMask4": _band_dots(0, 2),
    **{"GrainForm%d" % (k + 1): _grain_form(f) for k, f in enumerate(_FORMS)},
    **{"GrainQuality%d" % q: union(*[rect(3 + 4 * i, 11 - 3 * i, 5.5 + 4 * i, 13.5) if i < q else
                                      frame(3 + 4 * i, 11 - 3 * i, 5.5 + 4 * i, 13.5, 0.8) for i in range(3)])
       for q in (1, 2, 3)},
    # colour spaces: three primaries, the hue cone, the double cone
    "Space_RGB": union(disc(6, 6.2, 2.8), disc(10, 6.2, 2.8), disc(8, 10.2, 2.8)),
    "Space_HSV": union(poly((2.5, 3.5), (13.5, 3.5), (8, 13.5)),),
    "Space_HSL": union(poly((8, 2), (13, 8), (8, 14), (3, 8)),),
    # virtual detail: the kind of subject
    "VD_mat01_Portrait": union(disc(8, 5.5, 3), poly((2.5, 14), (4, 10), (12, 10), (13.5, 14))),
    "VD_mat02_landscape": union(poly((1.5, 13), (6, 7), (9, 10), (11, 8), (14.5, 13)), disc(11.5, 4, 1.8),
                                seg(1.5, 13.5, 14.5, 13.5, 0.8)),
    "VD_mat03_technic": gear(8, 8),
    "VD_mat04_animal": union(disc(8, 10.5, 2.8), disc(4, 7, 1.5), disc(6.5, 4, 1.5), disc(9.5, 4, 1.5), disc(12, 7, 1.5)),
    "VD_mat05_architecture": union(poly((8, 2), (14, 6), (2, 6)), rect(3.5, 7, 5, 12), rect(7.25, 7, 8.75, 12),
                                   rect(11, 7, 12.5, 12), rect(2, 12.5, 14, 14)),
    "VD_mat06_flower": union(minus(union(*[disc(8 + 3 * dx, 6.5 + 3 * dy, 2) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))]),
                                   disc(8, 6.5, 1.4)), disc(8, 6.5, 0.8), seg(8, 10, 8, 15, 1.1)),
    "VD_mat07_mountain": union(poly((1.5, 13.5), (6.5, 4), (9, 8.5), (10.5, 6.5), (14.5, 13.5)),),
    "VD_mat08_document": union(minus(poly((3.5, 2), (10, 2), (12.5, 4.5), (12.5, 14), (3.5, 14)),
                                     rect(5, 5.5, 11, 6.4), rect(5, 8, 11, 8.9), rect(5, 10.5, 9, 11.4))),
    # the optimiser's rows
    "OptimizerColor": union(disc(6, 6.2, 2.8), disc(10, 6.2, 2.8), disc(8, 10.2, 2.8)),
    "OptimizerEntrauschen": union(disc(3.5, 4, 0.9), disc(6, 7, 0.9), disc(4, 10, 0.9), disc(6.5, 12.5, 0.9),
                                  seg(9.5, 8, 14, 8, 1.3), seg(9.5, 5, 14, 5, 1.3), seg(9.5, 11, 14, 11, 1.3)),
    "OptimizerKlarheity": union(ring(8, 8, 5.5, 1.1), lambda x, y: x >= 8 and (x - 8) ** 2 + (y - 8) ** 2 <= 30,
                                disc(8, 8, 1.6)),
    "OptimizerScharf": union(seg(2.5, 12, 7, 12, 1.3), seg(7, 12, 9, 4, 1.3), seg(9, 4, 13.5, 4, 1.3)),
    "OptimizerTonwert": union(*[rect(2.5 + 2.3 * i, 13.5 - h, 4.3 + 2.3 * i, 13.5) for i, h in enumerate((3, 7, 10, 6, 4))]),
    # structure: the detected structures shown, a value set
    "StructureShowDetection": eye(8, 8),
    "StrukturSetValue": union(seg(2, 8, 14, 8, 1.0), rect(6, 4, 10, 12)),
    # focus peaking: its mask saved or handed to the painter
    "FocusPeakingSaveMask": minus(poly((3, 3), (11, 3), (13, 5), (13, 13), (3, 13)), rect(5, 3.01, 9.5, 6.3),
                                  rect(4.8, 9.2, 11.2, 11.7)),
    "SP_Transfer_Mask_small": lambda x, y: (x - 6) ** 2 + (y - 8) ** 2 <= 9 or (abs(y - 8) <= 3 - (x - 10) and 10 <= x <= 13),
    # the fusion result (pictures merged) handed to the local adjustments
    "SP_Transfer_Fusion": union(frame(1.5, 3, 7.5, 9, 0.9), frame(3.5, 6, 9.5, 12.5, 0.9),
                                lambda x, y: abs(y - 8) <= 3 - (x - 10.5) and 10.5 <= x <= 13.5),
    # the local adjustments' optimiser: a wand with a spark
    "SP_optimize": union(seg(3, 13, 10, 6, 1.6), poly((11.5, 1.5), (12.3, 3.7), (14.5, 4.5), (12.3, 5.3),
                                                       (11.5, 7.5), (10.7, 5.3), (8.5, 4.5), (10.7, 3.7))),
    # a texture to choose: bricks
    **{"TextureSelect_%s" % s: union(frame(2, 3, 14, 13, 0.9), seg(2, 6.3, 14, 6.3, 0.8), seg(2, 9.7, 14, 9.7, 0.8),
                                     seg(6, 3, 6, 6.3, 0.8), seg(10.5, 3, 10.5, 6.3, 0.8), seg(8, 6.3, 8, 9.7, 0.8),
                                     seg(5, 9.7, 5, 13, 0.8), seg(11, 9.7, 11, 13, 0.8))
       for s in ("050", "100", "150")},
    # a layer effect the entry cannot take
    "Layer_xx_impossible": union(ring(8, 8, 5.5, 1.4), seg(4.3, 11.7, 11.7, 4.3, 1.4)),
    # the lists: priorities, every entry on or off, up to or only the chosen one
    **{"FilterList_Importance%s" % ("All" if k == 0 else k): _priority(k) for k in range(4)},
    **{"FilterListTM_Importance%s" % ("All" if k == 0 else k): _priority(k) for k in range(4)},
    "FilterListAllActive": _LIST,
    "FilterListAllInActive": _LIST,
    "StacklistAllActive": _rows({0, 1, 2, 3}),
    "StacklistAllInActive": _rows(set()),
    "StacklistOnlythis": _rows({2}),
    "StacklistUptothis": _rows({0, 1, 2}),
    **{"FilterList%sActive" % c: g for c, g in _CLASSES.items()},
    **{"FilterList%sInActive" % c: g for c, g in _CLASSES.items()},
    # the lists' context menus
    "KontextMenuActive": _TICK,
    "KontextMenuInactive": union(ring(8, 8, 5.5, 1.3), seg(4.3, 11.7, 11.7, 4.3, 1.3)),
    "KontextMenuTop": union(seg(2.5, 2.5, 13.5, 2.5, 1.3), arrow(8, 14, 8, 4.5, 2.6, 1.3)),
    "KontextMenuBottom": union(seg(2.5, 13.5, 13.5, 13.5, 1.3), arrow(8, 2, 8, 11.5, 2.6, 1.3)),
    "KontextMenuDelete": _CROSS,
    "KontextMenuDeleteAll": union(_LIST, seg(2, 14, 14, 2, 1.4)),
    "KontextMenuDuplicate": union(frame(2.5, 2.5, 10, 10, 1.0), rect(6, 6, 13.5, 13.5)),
    "KontextMenuTMadd": union(rect(7, 3, 9, 13), rect(3, 7, 13, 9)),
}

# switched-off forms: grey tiles
for _name in SHAPES:
    if _name.endswith("InActive"):
        COLOURS[_name] = (128, 128, 128)


def add_to(names, shapes):
    """Adds these icons to the theme's names and glyphs."""
    for name, shape in SHAPES.items():
        if name not in names:
            names.append(name)
        shapes[name] = shape
