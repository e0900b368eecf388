"""Glyphs of the colour module's layer heads and layer files, the options
window's external-editor rename buttons, the RAW adjust window's profile
menu, the time line's notes, the search fields and the File menu's
"stack image sequence"."""
from icons_actions import arc, arrow, disc, eye, folder, frame, magnifier, minus, picture, poly, rect, ring, seg, stack, union

_CROSS = union(seg(4, 4, 12, 12, 1.6), seg(4, 12, 12, 4, 1.6))
_TICK = union(seg(2.5, 8.5, 6, 12, 1.6), seg(6, 12, 13.5, 4, 1.6))
_DISK = minus(poly((3, 3), (11, 3), (13, 5), (13, 13), (3, 13)), rect(5, 3.01, 9.5, 6.3), rect(4.8, 9.2, 11.2, 11.7))


def _pencil(x1, y1, x2, y2):
    """A pencil from its point (x1, y1) to its end (x2, y2)."""
    return union(seg(x1 + 1.2, y1 - 1.2, x2, y2, 2.2), poly((x1, y1), (x1 + 2.2, y1 - 0.6), (x1 + 0.6, y1 - 2.2)))


def _pipette(x1, y1, k=1.0):
    """A pipette with its tip at (x1, y1), pointing down left; k scales it."""
    return union(seg(x1 + 0.8 * k, y1 - 0.8 * k, x1 + 7 * k, y1 - 7 * k, 1.5), disc(x1 + 8.3 * k, y1 - 8.3 * k, 2.3 * k),
                 seg(x1 + 5 * k, y1 - 9 * k, x1 + 9 * k, y1 - 5 * k, 1.4))


_LAYERS = union(poly((8, 2.5), (14, 5.5), (8, 8.5), (2, 5.5)), seg(2, 8.5, 8, 11.5, 1.1), seg(8, 11.5, 14, 8.5, 1.1))

SHAPES = {
    # the colour module's layer head: open or closed, order, copy and paste, mask, picking
    "CM_OpenLayer": poly((3.5, 5.5), (12.5, 5.5), (8, 11)),
    "CM_CloseLayer": poly((3.5, 10.5), (12.5, 10.5), (8, 5)),
    "CM_LayerMoveUp": arrow(8, 13.5, 8, 2.5, 3.2, 1.6),
    "CM_LayerMoveDown": arrow(8, 2.5, 8, 13.5, 3.2, 1.6),
    "CM_NewLayer": union(rect(7, 3, 9, 13), rect(3, 7, 13, 9)),
    "CM_DeleteLayer": _CROSS,
    "CM_Reset": union(arc(8, 8, 5, 40, 320, 1.3), poly((11, 1.5), (14.5, 5), (10.5, 6))),
    "CM_Copy": union(frame(2.5, 2.5, 10, 10, 1.0), frame(6, 6, 13.5, 13.5, 1.0)),
    "CM_Paste": union(frame(3, 3.5, 13, 14, 1.0), rect(5.5, 2, 10.5, 5), seg(5.5, 8, 10.5, 8, 1.0), seg(5.5, 11, 10.5, 11, 1.0)),
    "CM_Invert": union(ring(8, 8, 5.5, 1.1), lambda x, y: x <= 8 and (x - 8) ** 2 + (y - 8) ** 2 <= 30),
    "CM_ShowMask": eye(8, 8),
    "CM_ShowMask_disabled": eye(8, 8),
    "CM_SaveMask": _DISK,
    "CM_PickColor": _pipette(2.5, 13.5),
    "CM_PickFromImage": union(frame(1.5, 7.5, 9, 14.5, 1.0), poly((2.5, 13.5), (5, 10), (8, 13.5)), _pipette(7.5, 8.5, 0.75)),
    "CM_SourceShowValues_on": union(seg(2.5, 5, 13.5, 5, 0.9), seg(2.5, 11, 13.5, 11, 0.9), rect(5, 3, 7, 7), rect(9.5, 9, 11.5, 13)),
    # the module's live preview: a flash on, crossed out off
    "CM_Realtime_on": poly((9.5, 1.5), (4, 9), (7.8, 9), (6.5, 14.5), (12, 7), (8.2, 7)),
    "CM_Realtime_off": union(minus(poly((9.5, 1.5), (4, 9), (7.8, 9), (6.5, 14.5), (12, 7), (8.2, 7)), seg(2, 2, 14, 14, 2.6)),
                             seg(2.5, 2.5, 13.5, 13.5, 1.0)),
    # the layer settings as a file
    "CM_load_layers": union(folder(2, 4, 14, 13), minus(_LAYERS, rect(0, 0, 16, 4))),
    "CM_save_layers": union(_DISK,),
    # the options window: an editor's name changed, or fixed
    "RenameExternalEditor": union(rect(2, 12, 9, 13.2), _pencil(8, 12, 14, 4)),
    "RenameExternalEditorNo": union(minus(union(rect(2, 12, 9, 13.2), _pencil(8, 12, 14, 4)), seg(2, 3, 14, 15, 2.8)),
                                    seg(2.5, 3.5, 13.5, 14.5, 1.1)),
    # the RAW adjust window's profile menu
    "RAWProfileActivate": _TICK,
    "RAWProfileDelete": _CROSS,
    "RAWProfileRename": union(rect(2, 12, 9, 13.2), _pencil(8, 12, 14, 4)),
    # the time line's notes
    "TimelineLoad": union(folder(2, 4, 14, 13),),
    "TimelineEdit": _pencil(3, 13, 13.5, 2.5),
    "TimelineDelete": _CROSS,
    # a search field
    "LineeditSearch": union(ring(6.8, 6.8, 4.6, 1.2), seg(10, 10, 14, 14, 1.8)),
    # File > Stack image sequence: a sequence merged into one picture
    "StackImages": union(stack(1.5, 1.5, 10.5, 9.5), arrow(12.5, 5, 12.5, 14.5, 2.6, 1.3)),
}


def add_to(names, shapes):
    """Adds these icons to the theme's names and glyphs."""
    for name, shape in SHAPES.items():
        if name not in names:
            names.append(name)
        shapes[name] = shape
