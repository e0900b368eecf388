"""Glyphs of the main window's tool-bar and menu actions and of the image tool
bar: one recognisable picture per command (a folder to open, a disk to save, a
clock for the history, bars for the histogram, ...).

Each glyph is a coverage test on the 16 x 16 tile, built from a few shapes, so
it can be drawn at any size: the tool bars show these icons 38 to 50 pixels
high, so they are also written as 48 x 48 pictures ("48x48/")."""
import math

# ---- shapes (coordinates on the 16 x 16 tile) -------------------------------------


def seg(x1, y1, x2, y2, w=1.2):
    dx, dy = x2 - x1, y2 - y1
    n = dx * dx + dy * dy

    def test(x, y):
        t = 0.0 if n == 0 else max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / n))
        px, py = x1 + t * dx - x, y1 + t * dy - y
        return px * px + py * py <= (w / 2) ** 2
    return test


def rect(x1, y1, x2, y2):
    return lambda x, y: x1 <= x <= x2 and y1 <= y <= y2


def frame(x1, y1, x2, y2, w=1.1):
    outer, inner = rect(x1, y1, x2, y2), rect(x1 + w, y1 + w, x2 - w, y2 - w)
    return lambda x, y: outer(x, y) and not inner(x, y)


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, w=1.1):
    return lambda x, y: (r - w) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def arc(cx, cy, r, a1, a2, w=1.2):
    """A ring from angle a1 to a2 (degrees, counter-clockwise, 0 = right, y down)."""
    def test(x, y):
        if not (r - w) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
            return False
        a = math.degrees(math.atan2(cy - y, x - cx)) % 360
        lo, hi = a1 % 360, a2 % 360
        return lo <= a <= hi if lo <= hi else a >= lo or a <= hi
    return test


def poly(*points):
    def test(x, y):
        inside = False
        n = len(points)
        for i in range(n):
            (x1, y1), (x2, y2) = points[i], points[(i + 1) % n]
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                inside = not inside
        return inside
    return test


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, *holes):
    return lambda x, y: shape(x, y) and not any(h(x, y) for h in holes)


def arrow(x1, y1, x2, y2, head=2.6, w=1.2):
    """A line from (x1, y1) with a head at (x2, y2)."""
    d = math.hypot(x2 - x1, y2 - y1)
    ux, uy = (x2 - x1) / d, (y2 - y1) / d
    bx, by = x2 - ux * head, y2 - uy * head
    return union(seg(x1, y1, bx, by, w),
                 poly((x2, y2), (bx - uy * head * 0.75, by + ux * head * 0.75), (bx + uy * head * 0.75, by - ux * head * 0.75)))


def turn(cx, cy, r, a1, a2, w=1.2):
    """An arc with an arrow head at its end angle a2 (counter-clockwise from a1 when a2 > a1)."""
    body = arc(cx, cy, r, min(a1, a2), max(a1, a2), w)
    a = math.radians(a2)
    ex, ey = cx + (r - w / 2) * math.cos(a), cy - (r - w / 2) * math.sin(a)
    s = 1 if a2 > a1 else -1
    tx, ty = -math.sin(a) * s, -math.cos(a) * s   # direction of travel (y down)
    nx, ny = math.cos(a), -math.sin(a)
    h = 2.4
    head = poly((ex + tx * h, ey + ty * h), (ex + nx * h * 0.8, ey + ny * h * 0.8), (ex - nx * h * 0.8, ey - ny * h * 0.8))
    return union(body, head)


# ---- pictures used by several glyphs ----------------------------------------------

def picture(x1, y1, x2, y2):
    """A photograph: a frame with a mountain and a sun."""
    h = y2 - y1
    return union(frame(x1, y1, x2, y2, 1.0),
                 poly((x1 + 1, y2 - 1), (x1 + (x2 - x1) * 0.42, y1 + h * 0.38), (x2 - 1, y2 - 1)),
                 disc(x2 - (x2 - x1) * 0.25, y1 + h * 0.3, h * 0.12))


def stack(x1, y1, x2, y2):
    """Three photographs behind each other: an image sequence."""
    return union(picture(x1 + 2, y1, x2, y2 - 2), seg(x1 + 1, y1 + 1.5, x1 + 1, y2 - 1, 1.0),
                 seg(x1 + 1, y2 - 1, x2 - 2, y2 - 1, 1.0), seg(x1, y1 + 3, x1, y2, 1.0), seg(x1, y2, x2 - 3, y2, 1.0))


def disk(x1, y1, x2, y2):
    """A floppy disk."""
    body = poly((x1, y1), (x2 - 2, y1), (x2, y1 + 2), (x2, y2), (x1, y2))
    return minus(body, rect(x1 + 2, y1 + 0.01, x2 - 3.5, y1 + 3.3), rect(x1 + 1.8, y1 + 6.2, x2 - 1.8, y2 - 1.3))


def folder(x1, y1, x2, y2):
    return union(poly((x1, y1), (x1 + 4, y1), (x1 + 5.2, y1 + 1.5), (x2, y1 + 1.5), (x2, y2), (x1, y2)))


def eye(cx, cy):
    lens = lambda x, y: ((x - cx) / 5.5) ** 2 + ((y - cy) / 3.2) ** 2 <= 1
    return union(minus(lens, disc(cx, cy, 2.2)), disc(cx, cy, 1.3))


def magnifier(cx, cy, r):
    return union(ring(cx, cy, r, 1.2), seg(cx + r * 0.7, cy + r * 0.7, cx + r * 0.7 + 4, cy + r * 0.7 + 4, 1.8))


def gear(cx, cy):
    def test(x, y):
        d = math.hypot(x - cx, y - cy)
        a = math.atan2(y - cy, x - cx)
        outer = 5.0 if math.cos(8 * a) > 0.3 else 3.9
        return 1.6 <= d <= outer
    return test


def bars(*heights):
    width = 10.0 / len(heights)
    return union(*[rect(3 + i * width + 0.25, 13 - h, 3 + (i + 1) * width - 0.35, 13) for i, h in enumerate(heights)])


def play(cx, cy, s):
    return poly((cx - s * 0.7, cy - s), (cx + s, cy), (cx - s * 0.7, cy + s))


# ---- the glyphs ----------------------------------------------------------------------

GLYPHS = {
    # project and files
    "newProject": union(poly((8, 2.5), (2.5, 7.5), (13.5, 7.5)), minus(rect(4, 7, 12, 13), rect(6.8, 9.5, 9.2, 13.1))),
    "openProject": union(folder(2.5, 4, 13.5, 12.5), arrow(8, 11, 8, 6.2, 2.2, 1.1)),
    "menuProject": folder(2.5, 4, 13.5, 12.5),
    "saveProject": disk(3, 3, 13, 13),
    "saveProjectAs": union(disk(2.5, 2.5, 11, 11), seg(9, 14, 14, 9, 1.4)),
    "loadExposureLatitude": union(stack(2.5, 3.5, 13.5, 12.5)),
    "VideoInSequenz": union(minus(rect(2.5, 3.5, 13.5, 12.5), rect(5, 5, 11, 11),
                                  *[rect(3.2, 4.2 + 2.2 * k, 4.2, 5.2 + 2.2 * k) for k in range(4)],
                                  *[rect(11.8, 4.2 + 2.2 * k, 12.8, 5.2 + 2.2 * k) for k in range(4)])),
    "batchbrowser": union(frame(2.5, 2.5, 7.3, 7.3, 1.0), frame(8.7, 2.5, 13.5, 7.3, 1.0), frame(2.5, 8.7, 7.3, 13.5, 1.0),
                          ring(11.1, 11.1, 2.4, 1.0), seg(12.8, 12.8, 14.3, 14.3, 1.3)),
    "History": union(ring(8, 8, 5.5, 1.2), seg(8, 8, 8, 4.5, 1.2), seg(8, 8, 10.5, 9.5, 1.2)),
    "batch": union(stack(2.5, 3, 11, 10.5), gear(11.5, 11.5)),
    "Example1": union(picture(2.5, 4, 13.5, 12.5), disc(4.5, 2.8, 1.2)),
    "Example2": union(picture(2.5, 4, 13.5, 12.5), disc(4.5, 2.8, 1.2), disc(7.5, 2.8, 1.2)),
    "saveResultImage": union(arrow(8, 2.5, 8, 10, 3.0, 1.4), seg(3, 13, 13, 13, 1.3), seg(3, 10.5, 3, 13, 1.2),
                             seg(13, 10.5, 13, 13, 1.2)),
    "ErgebnisbildDrucken": union(frame(5, 2.5, 11, 6, 1.0), minus(rect(2.5, 6, 13.5, 11), rect(4.5, 9, 11.5, 11.1)),
                                 frame(5, 9, 11, 13.5, 1.0)),
    "Clipboard": union(frame(3.5, 3.5, 12.5, 13.5, 1.1), rect(6, 2.5, 10, 4.8), seg(5.5, 7.5, 10.5, 7.5, 1.0),
                       seg(5.5, 10, 10.5, 10, 1.0)),
    "sendResultImageToKorrel": union(frame(2.5, 6, 9, 13.5, 1.1), arrow(6, 10, 13.5, 3, 3.0, 1.4)),
    "sendResultImageTo_menu": union(seg(2.8, 4, 2.8, 13.2, 1.1), seg(2.8, 13.2, 12, 13.2, 1.1), seg(12, 9, 12, 13.2, 1.1),
                                    seg(2.8, 4, 7, 4, 1.1), arrow(6.5, 9.5, 13.5, 2.5, 3.2, 1.3)),
    "exportExposureSeries": union(stack(2, 4, 10.5, 12), arrow(9, 8, 14.5, 8, 2.6, 1.3)),
    "BelichtungsreiheErzeugen": union(picture(2.5, 5, 10.5, 12.5), seg(12, 2, 12, 8, 1.4), seg(9, 5, 15, 5, 1.4)),
    # undo points and tool windows
    "UndoSpeichern": union(turn(8.5, 9, 4.5, 200, 20, 1.4), disc(8.5, 9, 1.3)),
    "Timeline": union(seg(2, 8, 14, 8, 1.2), disc(4, 8, 1.7), disc(8, 8, 1.7), disc(12, 8, 1.7)),
    "SequencePlayer": union(ring(8, 8, 5.8, 1.1), play(8.5, 8, 2.8)),
    "panorama": union(frame(1.5, 5, 14.5, 11.5, 1.0), poly((2.5, 10.5), (6, 7), (8.5, 9), (11, 6.5), (13.5, 10.5))),
    "CompareWindow": union(frame(2.5, 3.5, 13.5, 12.5, 1.1), rect(2.5, 3.5, 8, 12.5), seg(8, 2, 8, 14, 1.0)),
    "ProgramQuit": union(arc(8, 8.5, 5.3, 120, 420, 1.4), seg(8, 2.2, 8, 8, 1.5)),
    "RAWadjust": union(seg(3, 4.5, 13, 4.5, 1.0), seg(3, 8, 13, 8, 1.0), seg(3, 11.5, 13, 11.5, 1.0),
                       rect(5, 3, 7, 6), rect(9.5, 6.5, 11.5, 9.5), rect(4, 10, 6, 13)),
    "editExposureLatitude": union(frame(2, 5, 6, 11, 1.0), rect(6.5, 5, 10, 11), frame(6.5, 5, 10, 11, 1.0),
                                  minus(rect(10.5, 5, 14, 11), rect(11.5, 6, 13, 10))),
    "editWeightMaps": union(seg(13, 3, 7.5, 8.5, 1.5), poly((7.8, 7.2), (9, 8.6), (5.5, 13.5), (2.5, 13.5), (3.5, 11))),
    "postProcessing": union(seg(3, 13, 10, 6, 1.5), seg(11.5, 2, 11.5, 6, 1.0), seg(9.5, 4, 13.5, 4, 1.0),
                            disc(5, 4, 0.9), disc(13.5, 9.5, 0.9)),
    "histogramm": bars(3, 6, 9.5, 7, 4, 2),
    # settings, help and information
    "rawdevelopment": union(minus(rect(2, 5, 14, 13), disc(8, 9, 3.2)), ring(8, 9, 2.4, 1.0), rect(5, 3.5, 9, 5.2)),
    "ResetWindowPositions": union(frame(2.5, 3, 10, 9, 1.0), frame(6, 7, 13.5, 13, 1.0)),
    "properties": gear(8, 8),
    "GlobalReset": turn(8, 8, 5, 60, 330, 1.4),
    "GlobalReset_Interface": union(frame(3, 4, 13, 12, 1.0), seg(3, 6, 13, 6, 1.0)),
    "GlobalReset_Calc": union(frame(4, 2.5, 12, 13.5, 1.0), rect(5.5, 4, 10.5, 6),
                              *[disc(6.2 + 1.8 * i, 8.5 + 2.2 * j, 0.7) for i in range(3) for j in range(2)]),
    "Web": union(ring(8, 8, 5.8, 1.0), seg(2.5, 8, 13.5, 8, 0.9),
                 lambda x, y: abs(((x - 8) / 2.6) ** 2 + ((y - 8) / 5.8) ** 2 - 1) <= 0.22),
    "VideoManual": union(frame(2, 4, 11, 12, 1.1), poly((11, 8), (14.5, 5), (14.5, 11))),
    "Newsletter": union(frame(2.5, 4, 13.5, 12, 1.0), seg(2.5, 4.5, 8, 8.5, 1.0), seg(13.5, 4.5, 8, 8.5, 1.0)),
    "UpdateCheck": union(turn(8, 8, 5.5, 30, 300, 1.3)),
    "About": union(ring(8, 8, 6, 1.1), disc(8, 5.2, 1.0), seg(8, 7.5, 8, 11.5, 1.5)),
    "help": union(disc(8, 4, 1.4), seg(8, 7, 8, 13, 2.0)),
    "ShortCutWindow": union(frame(1.5, 4.5, 14.5, 11.5, 1.0),
                            *[rect(3.4 + 2.4 * i, 6.2, 4.6 + 2.4 * i, 7.4) for i in range(5)], rect(5, 9, 11, 10)),
    "RawFormatWindow": union(frame(3.5, 2, 12.5, 14, 1.0), seg(5.5, 5, 10.5, 5, 0.9), seg(5.5, 7.5, 10.5, 7.5, 0.9),
                             seg(5.5, 10, 10.5, 10, 0.9)),
    "showExifInfo": union(minus(rect(2, 5, 14, 13), disc(8, 9, 2.8)), disc(8, 9, 1.2), rect(5, 3.5, 8, 5.2)),
    "HideInterface": union(seg(2.5, 2.5, 6, 2.5), seg(2.5, 2.5, 2.5, 6), seg(13.5, 2.5, 10, 2.5), seg(13.5, 2.5, 13.5, 6),
                           seg(2.5, 13.5, 6, 13.5), seg(2.5, 13.5, 2.5, 10), seg(13.5, 13.5, 10, 13.5),
                           seg(13.5, 13.5, 13.5, 10)),
    # the news and web-site button: the program's mark, frames of one scene stacked
    "NeutralLogo": union(frame(1.5, 2.5, 9.5, 8.5, 1.0), frame(4, 5, 12, 11, 1.0), rect(6.5, 7.5, 14.5, 13.5)),
    # the same while there is news: a dot in the free corner
    "NeutralLogoNews": union(frame(1.5, 2.5, 9.5, 8.5, 1.0), frame(4, 5, 12, 11, 1.0), rect(6.5, 7.5, 14.5, 13.5),
                             disc(13, 3, 2.2)),
    "AddonImport": union(frame(3, 6, 13, 13.5, 1.0), arrow(8, 1.5, 8, 10, 2.6, 1.3)),
    "AddonRemove": union(frame(3, 6, 13, 13.5, 1.0), seg(5.5, 9.5, 10.5, 9.5, 1.4)),
    "AddonInfo": union(frame(3, 6, 13, 13.5, 1.0), disc(8, 8.3, 0.9), seg(8, 10, 8, 12.3, 1.3)),
    # the image tool bar
    "PreviewMode": eye(8, 8),
    "DisplayQuality": union(*[rect(3 + 2.5 * i, 3 + 2.5 * j, 5.5 + 2.5 * i, 5.5 + 2.5 * j)
                              for i in range(4) for j in range(4) if (i + j) % 2 == 0]),
    "BorderPixel": union(frame(2.5, 2.5, 13.5, 13.5, 1.0), poly((8, 4.5), (12, 11.5), (4, 11.5))),
    "DepthMap": union(poly((2, 11), (8, 13.5), (14, 11), (8, 8.5)), minus(poly((2, 7.5), (8, 10), (14, 7.5), (8, 5)),
                      poly((2, 10), (8, 12.5), (14, 10), (8, 7.5))),
                      minus(poly((2, 4), (8, 6.5), (14, 4), (8, 1.5)), poly((2, 6.5), (8, 9), (14, 6.5), (8, 4)))),
    "Zoom1to1": union(magnifier(6.8, 6.8, 4.6), rect(5.4, 5.4, 8.2, 8.2)),
    "ZoomFit2Screen": union(frame(2, 3.5, 14, 12.5, 1.0), arrow(8, 8, 4.5, 5.5, 2.0, 1.0), arrow(8, 8, 11.5, 10.5, 2.0, 1.0)),
    "Geometrie": minus(poly((2.5, 13.5), (2.5, 2.5), (13.5, 13.5)), poly((4.6, 11.8), (4.6, 7.4), (9, 11.8))),
    "ImageCrop": union(seg(4.5, 1.5, 4.5, 11.5), seg(4.5, 11.5, 14.5, 11.5), seg(1.5, 4.5, 11.5, 4.5), seg(11.5, 4.5, 11.5, 14.5)),
    "Mirror": union(poly((7, 3.5), (7, 12.5), (2, 12.5)),
                    minus(poly((9, 3.5), (9, 12.5), (14, 12.5)), poly((10, 6.5), (10, 11.5), (12.3, 11.5))),
                    seg(8, 1.5, 8, 14.5, 0.7)),
    "Flip": union(poly((3.5, 7), (12.5, 7), (12.5, 2)), minus(poly((3.5, 9), (12.5, 9), (12.5, 14)),
                  poly((6.5, 10), (11.5, 10), (11.5, 12.3))), seg(1.5, 8, 14.5, 8, 0.7)),
    "RotateLeft": turn(8, 8.5, 5, -20, 150, 1.4),
    "RotateRight": turn(8, 8.5, 5, 200, 30, 1.4),
    "AlignScroll": union(arrow(8, 8, 8, 1.8, 2.4), arrow(8, 8, 8, 14.2, 2.4), arrow(8, 8, 1.8, 8, 2.4), arrow(8, 8, 14.2, 8, 2.4)),
    "AlignRotate": union(turn(8, 8, 5.3, 100, 250, 1.2), turn(8, 8, 5.3, 280, 430, 1.2)),
    "AlignZoom": union(magnifier(6.8, 6.8, 4.6), seg(4.6, 6.8, 9, 6.8, 1.1), seg(6.8, 4.6, 6.8, 9, 1.1)),
}

NAMES = list(GLYPHS)
# The pictures the tool bars show large also get a 48 x 48 version.
LARGE = NAMES
LARGE_FOLDER = "48x48"
LARGE_SIZE = 48


def register(names, table):
    """Adds the action glyphs; they replace the generic ones of their names."""
    for name in NAMES:
        if name not in names:
            names.append(name)
    table.update(GLYPHS)
