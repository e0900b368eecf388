#!/usr/bin/env python3
"""Draws the icon theme "silk" of the main window's actions, menus and buttons.

Standard library only. Every icon is a 16 x 16 PNG: a rounded tile in a colour
of its own (taken from the icon name) with a light glyph whose shape groups
the commands (files, views, styles, tools, help). Writes "16x16/<name>.png",
"index.theme" and the resource file "../silk.qrc". Run from any folder.

Also the 88 gradient shapes "Gradient01" .. "Gradient88" of the mask tools:
80 x 80 RGB PNGs in "80x80/", grey, so the green channel is the gradient; and
the two pictures of the grain-default picker (icons_graindefault.py).
"""
import math
import os
import struct
import zlib
import hashlib

SIZE = 16
SUB = 4

NAMES = """About AddonImport AddonInfo AddonRemove BelichtungsreiheErzeugen Clipboard CompareWindow
ErgebnisbildDrucken Example1 Example2 FontFamilyMenu FontFamilyMenu_Entry FontFamilyMenu_Reset FontMenu
FontSize1 FontSize2 FontSize3 FontSize4 FontSize5 FrameColor Geometrie GlobalReset GlobalReset_Calc
GlobalReset_Interface HideInterface History NeutralLogo NeutralLogoNews Newsletter ProgramQuit RAWadjust RawFormatWindow
ResetWindowPositions SequencePlayer ShortCutWindow StyleMenu StyleSheet1 StyleSheet2 StyleSheet3 StyleSheet4
StyleSheet5 StyleSheet6 StyleSheet7 StyleSheetFree Timeline UndoLaden UndoSpeichern UpdateCheck VideoInSequenz
VideoManual Web batch batchbrowser editExposureLatitude editWeightMaps exportExposureSeries help histogramm
loadExposureLatitude menuProject newProject openProject panorama postProcessing properties rawdevelopment
saveProject saveProjectAs saveResultImage sendResultImageToKorrel sendResultImageTo_menu showExifInfo""".split()

# The undo indicator: "UndoLaden01" .. "UndoLaden10" for one to ten stored
# undo levels, "UndoLaden10p" for more.
NAMES += ["UndoLaden%02d" % n for n in range(1, 11)] + ["UndoLaden10p"]

# The exposure dock and its image boxes.
EXPOSURE_DOCK = {
    # move an image up or down: a triangle pointing that way
    "PresetUp": lambda x, y: 4.5 <= y <= 11 and abs(x - 8) <= (y - 4.5) * 0.62,
    "PresetDown": lambda x, y: 5 <= y <= 11.5 and abs(x - 8) <= (11.5 - y) * 0.62,
    # hand the image (a framed picture) or its weight map (a soft disc) to the painter: with an arrow
    "SP_Transfer_Image": lambda x, y: ((3 <= x <= 9 and 4 <= y <= 12) and not (4.2 <= x <= 7.8 and 5.2 <= y <= 10.8))
    or (abs(y - 8) <= 3 - (x - 10) and 10 <= x <= 13),
    "SP_Transfer_Mask": lambda x, y: (x - 6) ** 2 + (y - 8) ** 2 <= 9 or (abs(y - 8) <= 3 - (x - 10) and 10 <= x <= 13),
    # remove: a cross
    "ExposureDelete": lambda x, y: (abs((x - 8) - (y - 8)) <= 1.0 or abs((x - 8) + (y - 8)) <= 1.0)
    and abs(x - 8) <= 4.5 and abs(y - 8) <= 4.5,
    # the significance check: a tick
    "SignifikanzCheck": lambda x, y: (abs(y - (x + 4)) <= 1.1 and 3.5 <= x <= 7) or (abs(y - (17 - x)) <= 1.1 and 6 <= x <= 12.5),
    # every image, every second, every third: bars with the skipped ones left out
    "SkipImage1": lambda x, y: 4 <= y <= 12 and any(abs(x - c) <= 0.7 for c in (4, 6.7, 9.3, 12)),
    "SkipImage2": lambda x, y: 4 <= y <= 12 and any(abs(x - c) <= 0.7 for c in (4, 9.3)),
    "SkipImage3": lambda x, y: 4 <= y <= 12 and any(abs(x - c) <= 0.7 for c in (4, 12)),
    # invert the order: two opposite arrows
    "ExposureSeriesInvertOrder": lambda x, y: (abs(x - 5.5) <= 0.8 and 4 <= y <= 12) or (abs(x - 10.5) <= 0.8 and 4 <= y <= 12)
    or (3 <= y <= 6 and abs(x - 5.5) <= (y - 3) * 0.9) or (10 <= y <= 13 and abs(x - 10.5) <= (13 - y) * 0.9),
}
NAMES += list(EXPOSURE_DOCK)
import icons_presets; icons_presets.register(NAMES, EXPOSURE_DOCK)  # the presets dock

# The central preview's tool-bar buttons and brush shapes.
NAMES += """PreviewMode PreviewMode_off DisplayQuality BorderPixel DepthMap Zoom1to1 ZoomFit2Screen ImageCrop
Mirror Flip RotateLeft RotateRight AlignScroll AlignRotate AlignZoom MergeSliderZero MergeSliderRGB
BrushTypeCircle BrushTypeSquareSoft BrushTypeSquareHard BrushTypeRaute BrushTypeBlock1 BrushTypeBlock2
BrushTypeStab1 BrushTypeStab2 BrushTypeDreieck1 BrushTypeDreieck2""".split()

# The fusion operator dock's buttons and its list's context menu.
NAMES += """HDRMode1 HDRMode2 FusionSum FusionSum2 FusionSum3 FusionSharp FusionSharpActive KontextMenuToDefault
ExposureSeriesInvertOrder TiefenkarteSpeichern PluginSendTo PluginCancel""".split()

# Brush-shape icons show their shape.
BRUSH_SHAPES = {
    "BrushTypeCircle": lambda x, y: (x - 8) ** 2 + (y - 8) ** 2 <= 20,
    "BrushTypeSquareSoft": lambda x, y: 4 <= x <= 12 and 4 <= y <= 12,
    "BrushTypeSquareHard": lambda x, y: 3 <= x <= 13 and 3 <= y <= 13,
    "BrushTypeRaute": lambda x, y: abs(x - 8) + abs(y - 8) <= 5.5,
    "BrushTypeBlock1": lambda x, y: 2.5 <= x <= 13.5 and 5.5 <= y <= 10.5,
    "BrushTypeBlock2": lambda x, y: 5.5 <= x <= 10.5 and 2.5 <= y <= 13.5,
    "BrushTypeStab1": lambda x, y: 2.5 <= x <= 13.5 and 7 <= y <= 9,
    "BrushTypeStab2": lambda x, y: 7 <= x <= 9 and 2.5 <= y <= 13.5,
    "BrushTypeDreieck1": lambda x, y: 3.5 <= y <= 12.5 and abs(x - 8) <= (y - 3.5) * 0.6,
    "BrushTypeDreieck2": lambda x, y: 3.5 <= y <= 12.5 and abs(x - 8) <= (12.5 - y) * 0.6,
}
__import__("icons_rawdev").add_to(NAMES, EXPOSURE_DOCK)   # the RAW development window
__import__("icons_preset_combine").register(NAMES, EXPOSURE_DOCK)   # the preset combination window
__import__("icons_batch").add_to(NAMES, EXPOSURE_DOCK)    # the batch window
__import__("icons_rawadjust").add_to(NAMES, EXPOSURE_DOCK)   # the RAW adjust window's controls panel
__import__("icons_rawselector").add_to(NAMES, EXPOSURE_DOCK)   # its group selector and protect area
__import__("icons_selectivepainter").add_to(NAMES, EXPOSURE_DOCK)   # the selective painter's colour wheel
__import__("icons_protectmask").add_to(NAMES, EXPOSURE_DOCK)   # the protection-mask list
__import__("icons_nn").add_to(NAMES, EXPOSURE_DOCK)   # the network panel of the post-processing dock
__import__("icons_geometry").add_to(NAMES, EXPOSURE_DOCK)   # the geometry painter's commands
__import__("icons_compare").add_to(NAMES, EXPOSURE_DOCK)   # the compare dock and the crop subtitle bar
__import__("icons_infoarea").add_to(NAMES, EXPOSURE_DOCK)   # its information rows, web animation and VRML
__import__("icons_tools").add_to(NAMES, EXPOSURE_DOCK)   # the sequence player and comparison window
__import__("icons_stencil").add_to(NAMES, EXPOSURE_DOCK)   # the stencil painter's commands
__import__("icons_lut").add_to(NAMES, EXPOSURE_DOCK)   # the 3D LUT panel of the post-processing dock
__import__("icons_ppdock").add_to(NAMES, EXPOSURE_DOCK)   # the post-processing dock's tool bar, statistics, benchmark
PAINT = __import__("icons_paint_crop")
PAINT.add_to(NAMES, EXPOSURE_DOCK)   # weight painting, crop window, RAW adjust profiles, small dock buttons
FINISH = __import__("icons_finish")
FINISH.add_to(NAMES, EXPOSURE_DOCK)   # the post-processing dock's finishing groups and its lists
__import__("icons_windows").add_to(NAMES, EXPOSURE_DOCK)   # colour module layers, editors, profiles, time line
ACTIONS = __import__("icons_actions")
ACTIONS.register(NAMES, EXPOSURE_DOCK)   # the tool-bar and menu actions: one picture per command


def undo_level(name):
    """Number of filled steps (1..10, 11 for more) of an undo-indicator icon, else 0."""
    m = name[len("UndoLaden"):] if name.startswith("UndoLaden") else ""
    if m == "10p":
        return 11
    return int(m) if m.isdigit() else 0


def colour(name):
    if name.lower().endswith("_disabled"):
        return (128, 128, 128)   # a disabled form: grey tile
    if name in PAINT.COLOURS:
        return PAINT.COLOURS[name]   # a paint colour: a tile of that colour
    if name in FINISH.COLOURS:
        return FINISH.COLOURS[name]   # a colour tone in its colour, a switched-off entry in grey
    if undo_level(name):
        name = "UndoLaden"
    h = hashlib.md5(name.encode()).digest()
    hue = h[0] / 255.0
    r, g, b = [0.35 + 0.45 * (0.5 + 0.5 * math.cos(2 * math.pi * (hue + k / 3.0))) for k in range(3)]
    return (r * 255, g * 255, b * 255)


def inside_tile(x, y):
    r = 3.0
    cx = min(max(x, r + 0.5), SIZE - r - 0.5)
    cy = min(max(y, r + 0.5), SIZE - r - 0.5)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r and 0.5 <= x <= SIZE - 0.5 and 0.5 <= y <= SIZE - 0.5


def glyph(name):
    """A coverage test for the light glyph, chosen by the kind of command."""
    if name in EXPOSURE_DOCK:
        return EXPOSURE_DOCK[name]
    low = name.lower()
    if name in BRUSH_SHAPES:
        return BRUSH_SHAPES[name]
    if name.endswith("_off"):
        return lambda x, y: (x - 8) ** 2 + (y - 8) ** 2 <= 16 and abs(x - y) > 1.2
    if "zoom" in low or "preview" in low:
        return lambda x, y: 9 <= (x - 7) ** 2 + (y - 7) ** 2 <= 20 or (x >= 10 and y >= 10 and abs(x - y) <= 1.2)
    if "rotate" in low or "mirror" in low or "flip" in low or "align" in low or "crop" in low:
        return lambda x, y: (abs(y - 8) <= 1 and 3.5 <= x <= 12.5) or (abs(x - 12) + abs(y - 8) <= 3 and x <= 12.5)
    level = undo_level(name)
    if level:
        # the undo arrow above a bar of ten steps, filled up to the level; a
        # plus sign beside a full bar for more than ten
        filled = 2.0 + 1.2 * min(level, 10)

        def undo_with_bar(x, y):
            if 2.0 <= y <= 7.5 and abs(x - 7) <= (y - 1.5) * 0.6:
                return True
            if 9.5 <= y <= 12.5 and 2.0 <= x <= filled:
                return True
            return level > 10 and ((abs(x - 12.5) <= 0.6 and 2.0 <= y <= 7.0) or (abs(y - 4.5) <= 0.6 and 10 <= x <= 15))
        return undo_with_bar
    if "style" in low or "font" in low or "frame" in low:
        return lambda x, y: abs(x - 8) + abs(y - 8) <= 4.5
    if "save" in low or "load" in low or "open" in low or "project" in low or "export" in low:
        return lambda x, y: 4.5 <= x <= 11.5 and 4.5 <= y <= 11.5 and not (6 <= x <= 10 and 6 <= y <= 8)
    if "help" in low or "about" in low or "info" in low or "web" in low or "news" in low or "update" in low:
        return lambda x, y: (x - 8) ** 2 + (y - 8) ** 2 <= 16 and (x - 8) ** 2 + (y - 8) ** 2 >= 4
    if "undo" in low or "history" in low or "timeline" in low or "reset" in low:
        return lambda x, y: 4.5 <= y <= 11.5 and abs(x - 8) <= (y - 4) * 0.6
    return lambda x, y: (x - 8) ** 2 + (y - 8) ** 2 <= 12


def render(name, size=SIZE):
    base = colour(name)
    shape = glyph(name)
    scale = SIZE / size
    rows = []
    for py in range(size):
        line = bytearray(b"\x00")
        for px in range(size):
            tile = mark = 0
            for sy in range(SUB):
                for sx in range(SUB):
                    x = (px + (sx + 0.5) / SUB) * scale
                    y = (py + (sy + 0.5) / SUB) * scale
                    if inside_tile(x, y):
                        tile += 1
                        if shape(x, y):
                            mark += 1
            n = SUB * SUB
            a = tile / n
            m = mark / max(tile, 1)
            rgb = [c * (1 - m) + 245 * m for c in base]
            line += bytes([int(round(v)) for v in rgb] + [int(round(a * 255))])
        rows.append(bytes(line))
    raw = b"".join(rows)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


GRADIENT_SIZE = 80
GRADIENTS = ["Gradient%02d" % n for n in range(1, 89)]


def gradient_value(n, u, v):
    """Brightness 0..1 of gradient n (1..88) at u, v in -1..1: eleven shapes,
    each in eight directions."""
    kind, d = divmod(n - 1, 8)
    a = d * math.pi / 4
    t = u * math.cos(a) + v * math.sin(a)            # along the direction
    cx, cy = 0.5 * math.cos(a), 0.5 * math.sin(a)      # a point off the centre
    r = math.hypot(u, v)
    ro = math.hypot(u - cx, v - cy)
    clamp = lambda x: min(max(x, 0.0), 1.0)
    if kind == 0:
        return clamp(0.5 + 0.5 * t)                    # linear
    if kind == 1:
        return clamp(1.0 - abs(t - 0.35))              # band beside the centre
    if kind == 2:
        return clamp(1.0 - ro / 1.2)                   # spot off the centre
    if kind == 3:
        return clamp(ro / 1.2)                         # hole off the centre
    if kind == 4:
        return clamp(0.5 + 2.0 * t)                    # steep edge
    if kind == 5:
        return clamp(t)                                # half
    if kind == 6:
        return 0.5 + 0.5 * math.cos(math.pi * (t + 1) * 1.5)   # stripes
    if kind == 7:
        return math.exp(-3.0 * ro * ro)                # soft spot
    if kind == 8:
        return clamp(1.0 - (r / 1.3) ** (1 + d * 0.5))  # vignette of growing hardness
    if kind == 9:
        s = -u * math.sin(a) + v * math.cos(a)
        return clamp(1.0 - math.hypot(t, 2.0 * s))     # ellipse
    return clamp(0.5 + 0.5 * t) * clamp(1.2 - r / 1.2)  # linear fading out


def render_gradient(n):
    size = GRADIENT_SIZE
    rows = []
    for py in range(size):
        line = bytearray(b"\x00")
        for px in range(size):
            u = (px + 0.5) / size * 2 - 1
            v = (py + 0.5) / size * 2 - 1
            g = int(round(255 * gradient_value(n, u, v)))
            line += bytes([g, g, g])
        rows.append(bytes(line))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9))
            + chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = os.path.join(here, "16x16")
    os.makedirs(folder, exist_ok=True)
    for name in NAMES:
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(render(name))
    large = os.path.join(here, ACTIONS.LARGE_FOLDER)
    os.makedirs(large, exist_ok=True)
    for name in ACTIONS.LARGE:
        with open(os.path.join(large, name + ".png"), "wb") as f:
            f.write(render(name, ACTIONS.LARGE_SIZE))
    big = os.path.join(here, "80x80")
    os.makedirs(big, exist_ok=True)
    for n, name in enumerate(GRADIENTS, 1):
        with open(os.path.join(big, name + ".png"), "wb") as f:
            f.write(render_gradient(n))
    grain = __import__("icons_graindefault")
    os.makedirs(os.path.join(here, grain.FOLDER), exist_ok=True)
    for name, png in grain.pictures():
        with open(os.path.join(here, grain.FOLDER, name + ".png"), "wb") as f:
            f.write(png)
    tmstyle = __import__("icons_tmstyle")
    os.makedirs(os.path.join(here, tmstyle.FOLDER), exist_ok=True)
    for name, png in tmstyle.pictures():
        with open(os.path.join(here, tmstyle.FOLDER, name + ".png"), "wb") as f:
            f.write(png)
    app = __import__("icons_app")   # the program's own icon
    os.makedirs(os.path.join(here, app.FOLDER), exist_ok=True)
    for name, png in app.pictures():
        with open(os.path.join(here, app.FOLDER, name + ".png"), "wb") as f:
            f.write(png)
    with open(os.path.join(here, "index.theme"), "w") as f:
        f.write("[Icon Theme]\nName=Silk\nComment=Silk Theme\nInherits=default\nDirectories=16x16,%s,80x80,%s,%s,%s\n\n"
                "[16x16]\nSize=16\n\n[%s]\nSize=%d\n\n[80x80]\nSize=80\n\n[%s]\nSize=%d\n\n[%s]\nSize=%d\n"
                "\n[%s]\nSize=%d\n"
                % (ACTIONS.LARGE_FOLDER, grain.FOLDER, app.FOLDER, tmstyle.FOLDER, ACTIONS.LARGE_FOLDER,
                   ACTIONS.LARGE_SIZE, grain.FOLDER, grain.WIDTH, app.FOLDER, app.SIZE, tmstyle.FOLDER,
                   tmstyle.WIDTH))
    lines = ['<!DOCTYPE RCC>', '<RCC version="1.0">', '<qresource prefix="/icons/silk">',
             '    <file alias="index.theme">silk/index.theme</file>']
    for name in dict.fromkeys(NAMES):  # each icon once, in first-named order
        lines.append('    <file alias="16x16/%s.png">silk/16x16/%s.png</file>' % (name, name))
    for name in ACTIONS.LARGE:
        lines.append('    <file alias="%s/%s.png">silk/%s/%s.png</file>' % (ACTIONS.LARGE_FOLDER, name, ACTIONS.LARGE_FOLDER, name))
    for name in GRADIENTS:
        lines.append('    <file alias="80x80/%s.png">silk/80x80/%s.png</file>' % (name, name))
    for name in grain.NAMES:
        lines.append('    <file alias="%s/%s.png">silk/%s/%s.png</file>' % (grain.FOLDER, name, grain.FOLDER, name))
    for name in app.NAMES:
        lines.append('    <file alias="%s/%s.png">silk/%s/%s.png</file>' % (app.FOLDER, name, app.FOLDER, name))
    for name in tmstyle.NAMES:
        lines.append('    <file alias="%s/%s.png">silk/%s/%s.png</file>' % (tmstyle.FOLDER, name, tmstyle.FOLDER, name))
    lines += ['</qresource>', '</RCC>', '']
    with open(os.path.join(here, "..", "silk.qrc"), "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
