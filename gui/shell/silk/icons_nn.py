"""Placeholder glyphs of the post-processing dock's network panel (and the
LUT-style buttons it shares). A numbered family shows its rank as a square
that grows from the first member to the last; the other icons keep the
theme's default glyph for their kind."""

import re

# Each numbered family in the order of its buttons.
FAMILIES = [
    ["NN_Size%d" % n for n in list(range(2, 12)) + [13, 15, 17, 19]],
    ["NN_BlockSize%d" % n for n in range(1, 7)],
    ["NN_DestBlockSize%d" % n for n in range(1, 4)],
    ["NN_ExtendedLayer_L2", "NN_ExtendedLayer_L", "NN_ExtendedLayer_m2", "NN_ExtendedLayer_m1", "NN_ExtendedLayer_m3",
     "NN_ExtendedLayer", "NN_ExtendedLayer_p1", "NN_ExtendedLayer_p2", "NN_ExtendedLayer_p3"],
    ["NN_ConvBlur%d" % n for n in range(1, 5)],
    ["NN_ConvGradient%d" % n for n in range(1, 5)],
    ["NN_PoolingContour%d" % n for n in range(1, 5)],
    ["NN_PoolingScale%d" % n for n in range(1, 5)],
    ["NN_ConvTexture%d" % n for n in range(1, 5)],
    ["NN_GridSize%d" % n for n in (2, 4, 6, 8, 10, 12)],
    ["NN_Fourier%d" % n for n in range(1, 7)],
    ["NN_Iter%d" % n for n in (1, 5, 10, 25, 50, 100, 500)],
    ["NN_Subdivide%d" % n for n in range(1, 5)],
]

OTHERS = """NN_Train NN_AutoData NN_AutoImage NN_AutoSave NN_AddToDatabase NN_DelFromDatabase NN_GetImage NN_LoadImage
NN_ExchangeImages NN_CheckImprovement NN_CheckOverfit NN_ConvRGB NN_Verlauf NN_Permutation NN_contrast
NN_ConvMicrodetail NN_ConvClarity NN_ConvSharpen NN_ConvDenoise NN_ConvGrain NN_AverageL NN_AverageR NN_AverageG
NN_AverageB NN_AverageY NN_AverageP NN_AverageC Info LUTReset LUTView LUTExport LUTLoadFromFile
LUTChangeDatabaseFolder RadarCompareWindow""".split()


def _ranked(rank, count):
    half = 1.5 + 4.5 * rank / max(1, count - 1)
    return lambda x, y: abs(x - 8) <= half and abs(y - 8) <= half


def add_to(names, shapes):
    """Adds the panel's icons to the theme's names and glyphs."""
    for family in FAMILIES:
        for rank, name in enumerate(family):
            if name not in names:
                names.append(name)
            shapes[name] = _ranked(rank, len(family))
    for name in OTHERS:
        if name not in names:
            names.append(name)
