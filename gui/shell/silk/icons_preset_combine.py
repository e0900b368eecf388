"""Glyphs of the preset combination window: its window icon (two presets
joined into one) and the plus sign between preset A and preset B."""


def _joined(x, y):
    left = 2.5 <= x <= 7.5 and 3 <= y <= 8
    right = 8.5 <= x <= 13.5 and 3 <= y <= 8
    below = 5.5 <= x <= 10.5 and 10 <= y <= 13.5
    stem = abs(x - 8) <= 0.8 and 8 <= y <= 10
    return left or right or below or stem


def _plus(x, y):
    return (abs(x - 8) <= 1.3 and 3 <= y <= 13) or (abs(y - 8) <= 1.3 and 3 <= x <= 13)


COMBINE_ICONS = {
    "PresetCombine": _joined,
    "PresetCombineAdd": _plus,
}


def register(names, shapes):
    """Adds the combination window's icons to the theme's names and glyphs."""
    for name, shape in COMBINE_ICONS.items():
        if name not in names:
            names.append(name)
        shapes[name] = shape
