"""Glyphs of the post-processing dock's tool bar (one button per group of the
dock: radar, point of interest, supersampling, ...) and of the information
menu's statistics and benchmark entries."""
import math

from icons_actions import arc, arrow, disc, frame, minus, picture, poly, rect, ring, seg, stack, union


def _wave(y0, amp, w=1.2):
    """A sine line across the tile."""
    return lambda x, y: 2 <= x <= 14 and abs(y - (y0 + amp * math.sin((x - 2) / 12 * 2 * math.pi))) <= w / 2


def _letters_bars(*heights):
    """Bars standing on the base line, left to right."""
    shapes = []
    for i, h in enumerate(heights):
        x = 3 + i * 3
        shapes.append(rect(x, 13 - h, x + 2, 13))
    return union(*shapes)


def _grid(n):
    step = 10.0 / n
    return union(frame(3, 3, 13, 13, 1.0), *[seg(3 + i * step, 3, 3 + i * step, 13, 0.8) for i in range(1, n)],
                 *[seg(3, 3 + i * step, 13, 3 + i * step, 0.8) for i in range(1, n)])


SHAPES = {
    # the magnifier of the radar
    "PPToolbar_Lupe": union(ring(7, 7, 4.5, 1.3), seg(10.2, 10.2, 13.5, 13.5, 1.8)),
    # a pin on the spot that matters
    "PointOfInterest": union(minus(union(disc(8, 6.5, 4), poly((4.6, 8.4), (11.4, 8.4), (8, 14))), disc(8, 6.5, 1.6))),
    # four pixels sampled into one
    "PPToolbar_SuperSampling": union(_grid(4), rect(5.5, 5.5, 10.5, 10.5)),
    # a tone curve
    "PPToolbar_HDRProfile": union(frame(2.5, 2.5, 13.5, 13.5, 0.9),
                                  lambda x, y: 3 <= x <= 13 and abs(y - (13 - 10 * ((x - 3) / 10) ** 0.55)) <= 0.8),
    # light and dark halves joined
    "PPToolbar_HDRAlgorithmus": union(ring(8, 8, 5.5, 1.1), lambda x, y: x <= 8 and (x - 8) ** 2 + (y - 8) ** 2 <= 30),
    # a fine grid: more pixels
    "PPToolbar_SuperResolution": _grid(5),
    # an i in a circle
    "PPToolbar_ExpertInfo": union(ring(8, 8, 6, 1.1), disc(8, 5, 1.0), rect(7.3, 7, 8.7, 11.5)),
    # colour fringes shifted apart
    "PPToolbar_SCA": union(ring(6.5, 8, 3.8, 1.0), ring(9.5, 8, 3.8, 1.0)),
    # scattered dots calmed into a line
    "PPToolbar_Denoise": union(disc(3.5, 4, 0.9), disc(6, 7, 0.9), disc(4, 10, 0.9), disc(7, 12, 0.9),
                               seg(9.5, 8, 14, 8, 1.3), seg(9.5, 5, 14, 5, 1.3), seg(9.5, 11, 14, 11, 1.3)),
    # a list of tone mappings
    "PPToolbar_TonemappingList": union(rect(3, 3.5, 4.5, 5), rect(3, 7.3, 4.5, 8.8), rect(3, 11, 4.5, 12.5),
                                       seg(6, 4.2, 13, 4.2), seg(6, 8, 13, 8), seg(6, 11.8, 13, 11.8)),
    # black and white halves
    "PPToolbar_BlackWhite": union(frame(2.5, 2.5, 13.5, 13.5, 1.0), rect(8, 2.5, 13.5, 13.5)),
    # a strip of film
    "PPToolbar_Filmtype": union(frame(3, 2, 13, 14, 1.0), rect(5, 5, 11, 11),
                                *[rect(3.6, y, 4.4, y + 0.9) for y in (3, 6, 9, 12)],
                                *[rect(11.6, y, 12.4, y + 0.9) for y in (3, 6, 9, 12)]),
    # a sheet with lines of text
    "PPToolbar_Document": union(poly((4, 2), (10, 2), (12.5, 4.5), (12.5, 14), (4, 14)),),
    # a smiling face
    "PPToolbar_Emotion": union(ring(8, 8, 6, 1.1), disc(6, 6.5, 0.9), disc(10, 6.5, 0.9), arc(8, 8, 3.5, 200, 340, 1.0)),
    # a cloud before the sun
    "PPToolbar_Weather": union(ring(10.5, 5.5, 2.6, 1.0), disc(6, 10, 3), disc(9.5, 10.5, 2.5), rect(4, 10.5, 12, 13)),
    # waves
    "PPToolbar_Underwater": union(_wave(5, 1.2), _wave(8.5, 1.2), _wave(12, 1.2)),
    # a sharp edge: a steep step
    "PPToolbar_Sharpen": union(seg(2.5, 12, 7, 12), seg(7, 12, 9, 4), seg(9, 4, 13.5, 4), poly((8, 2), (10, 2), (9, 0.5))),
    # three colour discs blending
    "PPToolbar_XColor": union(ring(6, 6.5, 3.3, 1.0), ring(10, 6.5, 3.3, 1.0), ring(8, 10, 3.3, 1.0)),
    # a wand with a spark
    "PPToolbar_Optimize": union(seg(3, 13, 10, 6, 1.6), poly((11.5, 1.5), (12.3, 3.7), (14.5, 4.5), (12.3, 5.3),
                                                              (11.5, 7.5), (10.7, 5.3), (8.5, 4.5), (10.7, 3.7))),
    # a palette of tones
    "PPToolbar_Colortones": minus(disc(8, 8, 6), disc(10, 11, 1.6), disc(5, 6, 1.1), disc(8.5, 4.5, 1.1), disc(11.5, 7, 1.1)),
    # a detail picked out in a frame
    "PPToolbar_VirtualDetail": union(picture(2, 3, 14, 13), frame(8, 8, 13, 12.5, 0.9)),
    # grain: dots in a field
    "PPToolbar_Grain": union(*[disc(3.5 + 3 * (i % 4) + (1.2 if (i // 4) % 2 else 0), 3.5 + 3 * (i // 4), 0.9)
                               for i in range(16)]),
    # a brush over a picture: the selective painter
    "SP_open": union(frame(2, 6, 11, 14, 1.0), seg(7, 10, 13, 3, 1.6), disc(6.5, 10.5, 1.4)),
    # a colour wheel: the colour module
    "CM_open": union(ring(8, 8, 6, 2.2), disc(8, 8, 1.5)),
    # a cube of colours: the look-up table
    "PPToolbar_LUT": union(poly((8, 2), (14, 5), (8, 8), (2, 5)), frame(2, 5, 8, 14, 1.0), frame(8, 5, 14, 14, 1.0)),
    # a small network: nodes and links
    "PPToolbar_KI": union(disc(3.5, 4, 1.4), disc(3.5, 12, 1.4), disc(8, 8, 1.4), disc(12.5, 4, 1.4), disc(12.5, 12, 1.4),
                          seg(3.5, 4, 8, 8, 0.8), seg(3.5, 12, 8, 8, 0.8), seg(8, 8, 12.5, 4, 0.8), seg(8, 8, 12.5, 12, 0.8)),
    # a stamp over a spot: the stencil painter
    "PPToolbar_Sensorfehler": union(rect(6, 2, 10, 7), rect(3, 7.5, 13, 10), rect(3, 11.5, 13, 13)),
    # sharp edges marked
    "FocusPeaking": union(frame(2.5, 3, 13.5, 13, 1.0), seg(4.5, 11, 8, 5, 1.4), seg(8, 5, 11.5, 11, 1.4)),
    # a ruler: the measuring module
    "MM_Open": union(poly((2, 10), (10, 2), (14, 6), (6, 14)),),
    # a relief: a hill in space
    "PPToolbar_VRML": union(poly((2, 13), (6, 6), (9, 10), (11, 4), (14, 13)),),
    # the list of effects
    "PPToolbar_EffectList": union(frame(2.5, 2.5, 13.5, 13.5, 1.0), seg(5, 6, 11, 6), seg(5, 8.5, 11, 8.5),
                                  seg(5, 11, 11, 11)),
    # the chosen effects: a list with ticks
    "PPToolbar_ChoosenEffects": union(seg(2.5, 4.5, 4, 6, 1.0), seg(4, 6, 6, 3, 1.0), seg(7.5, 4.5, 13.5, 4.5),
                                      seg(2.5, 10.5, 4, 12, 1.0), seg(4, 12, 6, 9, 1.0), seg(7.5, 10.5, 13.5, 10.5)),
    # sliders: the parameters of an effect
    "PPToolbar_Parameter": union(seg(2.5, 5, 13.5, 5, 0.9), seg(2.5, 11, 13.5, 11, 0.9), rect(5, 3, 7, 7),
                                 rect(9.5, 9, 11.5, 13)),
    # the information menu: counts as bars, speed as a dial
    "Statistic": _letters_bars(4, 8, 6, 10),
    "Benchmark": union(arc(8, 10, 6, 0, 180, 1.3), arrow(8, 10, 11.5, 5.5, 2.2, 1.1)),
}


def add_to(names, shapes):
    """Adds the dock's icons to the theme's names and glyphs."""
    for name, shape in SHAPES.items():
        if name not in names:
            names.append(name)
        shapes[name] = shape
