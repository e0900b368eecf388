"""Glyphs of the sequence player's and the comparison window's buttons."""


def _tri_right(x, y, left, right, half):
    return left <= x <= right and abs(y - 8) <= half * (right - x) / (right - left)


def _tri_left(x, y, left, right, half):
    return left <= x <= right and abs(y - 8) <= half * (x - left) / (right - left)


def _frame(x, y):
    return (2 <= x <= 14 and 3 <= y <= 13) and not (3.2 <= x <= 12.8 and 4.2 <= y <= 11.8)


TOOL_ICONS = {
    # cross-fade: two overlapping squares
    "SequenceEnableBlend": lambda x, y: (3 <= x <= 10 and 3 <= y <= 10) or (6 <= x <= 13 and 6 <= y <= 13),
    # ping-pong: arrows both ways
    "SequenceFlipFlop": lambda x, y: _tri_left(x, y, 2, 6, 3.5) or _tri_right(x, y, 10, 14, 3.5)
    or (6 <= x <= 10 and abs(y - 8) <= 0.8),
    "SequenceForward": lambda x, y: _tri_right(x, y, 4, 12.5, 4.5),
    "SequenceBackward": lambda x, y: _tri_left(x, y, 3.5, 12, 4.5),
    # play and pause: a triangle beside two bars
    "SequencePlay": lambda x, y: _tri_right(x, y, 2, 8, 4) or (4 <= y <= 12 and (9.5 <= x <= 10.8 or 12.2 <= x <= 13.5)),
    # display modes: a frame with the processed side filled
    "SRCompare_DisplayType_0": lambda x, y: _frame(x, y) or (3 <= x <= 8 and 4 <= y <= 12),
    "SRCompare_DisplayType_1": lambda x, y: _frame(x, y) or (8 <= x <= 13 and 4 <= y <= 12),
    "SRCompare_DisplayType_2": lambda x, y: (_frame(x, y) or (3 <= x <= 7 and 4 <= y <= 12)) and not 7.5 <= x <= 8.5,
    "SRCompare_DisplayType_3": lambda x, y: (_frame(x, y) or (9 <= x <= 13 and 4 <= y <= 12)) and not 7.5 <= x <= 8.5,
    # the radar: a frame with a small marked part
    "SRCompare_Radar": lambda x, y: _frame(x, y) or (8 <= x <= 11 and 6 <= y <= 9),
    # the magnifier: a ring with a handle
    "SRCompare_Zoom": lambda x, y: 9 <= (x - 7) ** 2 + (y - 7) ** 2 <= 20
    or (abs((x - 7) - (y - 7)) <= 1.0 and 10 <= x <= 14 and 10 <= y <= 14),
    # magnifier on the pointer, beside the pointer
    "SRCompare_ZoomMode1": lambda x, y: 12 <= (x - 8) ** 2 + (y - 8) ** 2 <= 22 or (abs(x - 8) <= 0.7 and abs(y - 8) <= 0.7),
    "SRCompare_ZoomMode2": lambda x, y: 6 <= (x - 10) ** 2 + (y - 10) ** 2 <= 14 or (abs(x - 4) <= 0.7 and abs(y - 4) <= 0.7),
}


def add_to(names, shapes):
    """Adds the tools' icons to the theme's names and glyphs."""
    for name, shape in TOOL_ICONS.items():
        if name not in names:
            names.append(name)
        shapes[name] = shape
