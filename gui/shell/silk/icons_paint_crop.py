"""Glyphs of the weight-painting tool bar, the crop window's ratio and help-line
buttons, the RAW adjust window's profile buttons, the panorama viewer's mouse
buttons and a few buttons of the post-processing dock, the colour module and
the add-on menu."""
import math

from icons_actions import arc, arrow, disc, frame, minus, picture, poly, rect, ring, seg, union


def _brush_size(r):
    return disc(8, 8, r)


def _spiral(flip_x=False, flip_y=False):
    def test(x, y):
        if flip_x:
            x = 16 - x
        if flip_y:
            y = 16 - y
        dx, dy = x - 10, y - 6
        rr = math.hypot(dx, dy)
        a = math.atan2(dy, dx) % (2 * math.pi)
        for k in range(3):
            r = 1.2 * math.exp(0.306 * (a + 2 * math.pi * k))
            if abs(rr - r) <= 0.6 and r <= 9:
                return True
        return False
    return union(frame(2, 2, 14, 14, 0.9), test)


SHAPES = {
    # weight painting: the three colours, the tools, the brush sizes
    "PaintRed": disc(8, 8, 5),
    "PaintGreen": disc(8, 8, 5),
    "PaintBlue": disc(8, 8, 5),
    "PaintBrush": union(seg(4, 13, 11, 4, 1.8), poly((2, 14), (3.5, 11), (5.5, 13))),
    "PaintSoften": union(disc(8, 8, 2), ring(8, 8, 4.5, 0.8), ring(8, 8, 6.5, 0.6)),
    "PaintFlat": union(seg(2.5, 8, 13.5, 8, 2.0), seg(2.5, 4.5, 13.5, 4.5, 0.8), seg(2.5, 11.5, 13.5, 11.5, 0.8)),
    "PaintStamp": union(rect(6, 2, 10, 7), rect(3, 7.5, 13, 10), rect(3, 11.5, 13, 13)),
    "PaintErase": union(poly((2, 11), (8, 4), (13, 8.5), (8, 14), (4.5, 14))),
    "PaintMinus": seg(3.5, 8, 12.5, 8, 2.0),
    "PaintPlus": union(seg(3.5, 8, 12.5, 8, 2.0), seg(8, 3.5, 8, 12.5, 2.0)),
    "PaintSmall": _brush_size(1.8),
    "PaintSmallMedium": _brush_size(2.8),
    "PaintMedium": _brush_size(3.8),
    "PaintMediumLarge": _brush_size(4.8),
    "PaintLarge": _brush_size(5.8),
    "PaintDeGhostFull": union(frame(2, 2, 14, 14, 1.0), poly((5, 13), (5, 7), (8, 4), (11, 7), (11, 13), (9.5, 11.5),
                                                              (8, 13), (6.5, 11.5))),
    "PaintPanorama": union(frame(1.5, 5, 14.5, 11, 1.0), poly((2.5, 10), (6, 7), (9, 9), (11, 7.5), (13.5, 10))),
    "PaintEraseFull": union(frame(2, 2, 14, 14, 1.0), seg(4.5, 4.5, 11.5, 11.5, 1.4), seg(11.5, 4.5, 4.5, 11.5, 1.4)),
    # the panorama viewer: the mouse direction turned round
    "MouseInvertVertikal": union(arrow(8, 8, 8, 2.5, 2.4, 1.2), arrow(8, 8, 8, 13.5, 2.4, 1.2), seg(4, 8, 12, 8, 0.8)),
    "MouseInvertHorizontal": union(arrow(8, 8, 2.5, 8, 2.4, 1.2), arrow(8, 8, 13.5, 8, 2.4, 1.2), seg(8, 4, 8, 12, 0.8)),
    # the crop window: reset, crop about the centre, help lines
    "CropFormatReset": union(arc(8, 8, 5, 40, 320, 1.3), poly((11, 1.5), (14.5, 5), (10.5, 6))),
    "CropMode_Center": union(frame(2, 2, 14, 14, 0.9), frame(5, 5, 11, 11, 0.9), disc(8, 8, 1)),
    "CropHelpLines_Center": union(frame(2, 2, 14, 14, 0.9), seg(8, 5, 8, 11, 1.0), seg(5, 8, 11, 8, 1.0)),
    "CropHelplines_None": frame(2, 2, 14, 14, 0.9),
    "CropHelplines_Drittel": union(frame(2, 2, 14, 14, 0.9), seg(6, 2, 6, 14, 0.8), seg(10, 2, 10, 14, 0.8),
                                   seg(2, 6, 14, 6, 0.8), seg(2, 10, 14, 10, 0.8)),
    "CropHelplines_GoldenerSchnitt": union(frame(2, 2, 14, 14, 0.9), seg(6.6, 2, 6.6, 14, 0.8), seg(9.4, 2, 9.4, 14, 0.8),
                                           seg(2, 6.6, 14, 6.6, 0.8), seg(2, 9.4, 14, 9.4, 0.8)),
    "CropHelplines_GoldenSpiral": _spiral(),
    "CropHelplines_flipX": union(seg(8, 2, 8, 14, 0.8), arrow(6.5, 8, 2.5, 8, 2.2, 1.1), arrow(9.5, 8, 13.5, 8, 2.2, 1.1)),
    "CropHelplines_flipY": union(seg(2, 8, 14, 8, 0.8), arrow(8, 6.5, 8, 2.5, 2.2, 1.1), arrow(8, 9.5, 8, 13.5, 2.2, 1.1)),
    # the RAW adjust window: profiles and the preview mode
    "RawProfileNew": union(frame(2.5, 2, 10.5, 13, 1.0), seg(9.5, 11.5, 14.5, 11.5, 1.5), seg(12, 9, 12, 14, 1.5)),
    "RawProfileNewExt": union(frame(2.5, 2, 10.5, 13, 1.0), seg(4.5, 5, 8.5, 5, 0.8), seg(4.5, 7.5, 8.5, 7.5, 0.8),
                              seg(9.5, 11.5, 14.5, 11.5, 1.5), seg(12, 9, 12, 14, 1.5)),
    "RAWunbearbeitet": union(arc(8, 8, 5, 40, 320, 1.3), poly((11, 1.5), (14.5, 5), (10.5, 6)), disc(8, 8, 1.3)),
    "RAWreset": union(arc(8, 8, 5, 40, 320, 1.3), poly((11, 1.5), (14.5, 5), (10.5, 6))),
    "RAWsave": union(minus(rect(2.5, 2.5, 13.5, 13.5), rect(5, 2.5, 11, 6.5), rect(4.5, 9, 11.5, 13.5))),
    "AutoProfile": union(frame(2, 5, 14, 13.5, 1.0), rect(5.5, 3, 10.5, 5), ring(8, 9.2, 2.6, 1.0)),
    "RAWPreviewMode": union(ring(7, 7, 4.2, 1.2), seg(10, 10, 13.5, 13.5, 1.6)),
    "RAWPreviewMode_off": union(ring(7, 7, 4.2, 1.2), seg(10, 10, 13.5, 13.5, 1.6), seg(2.5, 13.5, 13.5, 2.5, 1.0)),
    # small buttons of the docks and tools
    "AddonMenu": union(rect(3, 3, 7, 7), rect(9, 3, 13, 7), rect(3, 9, 7, 13), seg(11, 8.5, 11, 13.5, 1.4),
                       seg(8.5, 11, 13.5, 11, 1.4)),
    "LineeditClear": union(seg(4.5, 4.5, 11.5, 11.5, 1.6), seg(11.5, 4.5, 4.5, 11.5, 1.6)),
    "Copy2Original": union(frame(2, 2, 9, 9, 1.0), frame(7, 7, 14, 14, 1.0), arrow(5, 12, 9.5, 12, 2.0, 1.0)),
    "RadiusDisplay": union(ring(8, 8, 5.5, 1.0), seg(8, 8, 12.5, 8, 1.0), disc(8, 8, 1.1)),
    "ResetOptimizer": union(arc(8, 8, 5, 40, 320, 1.3), poly((11, 1.5), (14.5, 5), (10.5, 6))),
    "ResetVirtualDetail": union(arc(8, 8, 5, 40, 320, 1.3), poly((11, 1.5), (14.5, 5), (10.5, 6))),
    "StencilView": union(ring(8, 8, 5, 1.0), disc(8, 8, 2)),
    "POIOnSaveRemove": union(disc(6, 5.5, 3), poly((3.3, 7), (8.7, 7), (6, 12)), seg(9.5, 9.5, 14, 14, 1.3),
                             seg(14, 9.5, 9.5, 14, 1.3)),
    "POIReset": union(disc(8, 5.5, 3), poly((5.3, 7), (10.7, 7), (8, 12)), seg(3, 14, 13, 14, 1.0)),
    "Play": poly((5, 3), (13, 8), (5, 13)),
    "PfeilRechts": arrow(3, 8, 13.5, 8, 3.5, 1.8),
    "EmotionExport": union(ring(7, 8, 5, 1.0), disc(5.3, 6.5, 0.8), disc(8.7, 6.5, 0.8), arrow(10, 12, 14.5, 12, 2.2, 1.1)),
    "EmotionImport": union(ring(9, 8, 5, 1.0), disc(7.3, 6.5, 0.8), disc(10.7, 6.5, 0.8), arrow(1.5, 12, 6, 12, 2.2, 1.1)),
    "CM_Arrow": arrow(3, 8, 13.5, 8, 3.0, 1.5),
    "CM_DestParamCopy": union(frame(2, 2, 9, 9, 1.0), frame(7, 7, 14, 14, 1.0)),
    "CM_PickMaskColor": union(seg(3, 13, 9, 7, 1.5), poly((8, 5), (11, 2), (14, 5), (11, 8))),
    "CM_SourceShowValues_off": union(ring(8, 8, 5, 1.0), seg(3, 13, 13, 3, 1.0)),
    # picking a position on the image
    "PositionPicker": union(ring(8, 8, 4.5, 1.1), seg(8, 1.5, 8, 5, 1.0), seg(8, 11, 8, 14.5, 1.0),
                            seg(1.5, 8, 5, 8, 1.0), seg(11, 8, 14.5, 8, 1.0)),
    # the structure types: a picture of each kind of scene or measure
    "StrukturTyp_01_Wiese": union(*[seg(x, 13.5, x + 0.8, 7 + (x % 3), 0.9) for x in (3, 5, 7, 9, 11, 13)]),
    "StrukturTyp_02_Altstadt": union(rect(2.5, 8, 6, 14), poly((2, 8), (4.25, 5), (6.5, 8)), rect(7, 5, 10, 14),
                                     poly((6.5, 5), (8.5, 2), (10.5, 5)), rect(10.5, 9, 13.5, 14)),
    "StrukturTyp_03_Strand": union(disc(11, 4.5, 2), lambda x, y: 2 <= x <= 14 and 10 <= y <= 14 and y >= 10 + 0.5 * math.sin(x)),
    "StrukturTyp_04_Blume": union(disc(8, 6, 1.3), ring(8, 6, 3.5, 1.2), seg(8, 9.5, 8, 14.5, 1.1), seg(8, 12, 11, 10, 1.0)),
    "StrukturTyp_05_Wald": union(poly((4.5, 2.5), (8, 10), (1, 10)), poly((11.5, 3.5), (15, 11), (8, 11)),
                                 rect(4, 10, 5, 14), rect(11, 11, 12, 14)),
    "StrukturTyp_06_Wuste": union(disc(11.5, 4, 1.8), lambda x, y: 2 <= x <= 14 and 13.5 >= y >= 9 + 2 * math.cos((x - 2) / 4)),
    "StrukturTyp_07_Schneeberg": union(minus(poly((1.5, 13.5), (8, 3), (14.5, 13.5)), poly((5.5, 7.5), (8, 5.5), (10.5, 7.5), (8, 9))),
                                       frame(1, 13, 15, 14.5, 0.8)),
    "StrukturTyp_08_Sharpness": union(seg(2.5, 12, 7, 12), seg(7, 12, 9, 4), seg(9, 4, 13.5, 4)),
    "StrukturTyp_09_Luminanz": union(disc(8, 8, 3), *[seg(8 + 4.5 * math.cos(a), 8 + 4.5 * math.sin(a),
                                                          8 + 6.5 * math.cos(a), 8 + 6.5 * math.sin(a), 1.0)
                                                      for a in [k * math.pi / 4 for k in range(8)]]),
    "StrukturTyp_10_Saturation": union(poly((8, 2), (12.5, 9), (8, 14), (3.5, 9))),
    # a curve's buttons: to and from the clipboard, fewer and more points, mirrored, saved and loaded
    "Spline_toClipboard": union(frame(3, 3.5, 13, 14, 1.0), rect(6, 2, 10, 5), arrow(8, 12, 8, 7, 2.2, 1.1)),
    "Spline_fromClipboard": union(frame(3, 3.5, 13, 14, 1.0), rect(6, 2, 10, 5), arrow(8, 7, 8, 12.5, 2.2, 1.1)),
    "Spline_decrease": seg(3.5, 8, 12.5, 8, 2.0),
    "Spline_increase": union(seg(3.5, 8, 12.5, 8, 2.0), seg(8, 3.5, 8, 12.5, 2.0)),
    "Spline_MirrorHir": union(seg(8, 2, 8, 14, 0.8), poly((2, 8), (6.5, 4), (6.5, 12)), poly((14, 8), (9.5, 4), (9.5, 12))),
    "Spline_MirrorVer": union(seg(2, 8, 14, 8, 0.8), poly((8, 2), (4, 6.5), (12, 6.5)), poly((8, 14), (4, 9.5), (12, 9.5))),
    "Spline_save": minus(rect(2.5, 2.5, 13.5, 13.5), rect(5, 2.5, 11, 6.5), rect(4.5, 9, 11.5, 13.5)),
    "Spline_load": union(poly((2, 5), (6, 5), (7, 6.5), (14, 6.5), (14, 13.5), (2, 13.5)),),
    # fusion profiles: save, delete
    "HDRProfileSave": minus(rect(2.5, 2.5, 13.5, 13.5), rect(5, 2.5, 11, 6.5), rect(4.5, 9, 11.5, 13.5)),
    "HDRProfileDelete": union(frame(3, 4, 13, 14, 1.0), seg(2, 3, 14, 3, 1.2), seg(6, 6.5, 6, 11.5, 0.9),
                              seg(10, 6.5, 10, 11.5, 0.9)),
}

# The paint colours draw their disc in their colour.
COLOURS = {"PaintRed": (200, 60, 50), "PaintGreen": (60, 160, 70), "PaintBlue": (60, 90, 200)}


def add_to(names, shapes):
    """Adds these icons to the theme's names and glyphs."""
    for name, shape in SHAPES.items():
        if name not in names:
            names.append(name)
        shapes[name] = shape
