"""Glyphs of the presets dock: the tile buttons, the dock's tool buttons and
the search-tag list items. make_silk_icons.py draws them like its own."""


def _heart(x, y):
    u, v = (x - 8) / 5.0, (8.5 - y) / 5.0
    return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0


def _heart_outline(x, y):
    u, v = (x - 8) / 5.0, (8.5 - y) / 5.0
    w, z = (x - 8) / 3.2, (8.0 - y) / 3.2
    return (u * u + v * v - 1) ** 3 - u * u * v ** 3 <= 0 and (w * w + z * z - 1) ** 3 - w * w * z ** 3 > 0


def _two_sheets(x, y):
    back = 3 <= x <= 9.5 and 3 <= y <= 9.5 and not (4.2 <= x <= 8.3 and 4.2 <= y <= 8.3)
    front = 6.5 <= x <= 13 and 6.5 <= y <= 13
    return back or front


def _circle_arrow(x, y):
    r2 = (x - 8) ** 2 + (y - 8) ** 2
    ring = 12 <= r2 <= 25 and not (x > 8 and y < 8)
    head = 8 <= x <= 12.5 and 1.5 <= y <= 6 and (x - 8) >= (y - 1.5) * 0.9
    return ring or head


def _disk(x, y):
    body = 3 <= x <= 13 and 3 <= y <= 13
    label = 5 <= x <= 11 and 3 <= y <= 7
    return body and not label or (9 <= x <= 10 and 4 <= y <= 6)


def _pencil(x, y):
    return abs((x - 8) + (y - 8)) <= 1.6 and 3 <= x <= 12.5 and 3 <= y <= 12.5


def _cross(x, y):
    return (abs((x - 8) - (y - 8)) <= 1.0 or abs((x - 8) + (y - 8)) <= 1.0) and abs(x - 8) <= 4.5 and abs(y - 8) <= 4.5


def _tag(x, y):
    body = 3 <= y <= 13 and 3 <= x <= 13 and (x - 3) + (y - 3) <= 14 and (13 - x) + (y - 3) >= 2
    hole = (x - 6) ** 2 + (y - 6) ** 2 <= 1.6
    return body and not hole


def _grid(x, y):
    return any(a <= x <= a + 4 for a in (3, 9)) and any(b <= y <= b + 4 for b in (3, 9))


def _browser(x, y):
    frame = 2.5 <= x <= 13.5 and 3 <= y <= 13 and not (3.7 <= x <= 12.3 and 6 <= y <= 11.8)
    return frame or (4.5 <= x <= 11.5 and 7.5 <= y <= 10.5 and (x + y) % 3 < 1.5)


def _merge(x, y):
    return (x - 6) ** 2 + (y - 8) ** 2 <= 10 or (x - 10.5) ** 2 + (y - 8) ** 2 <= 10 and not (x - 10.5) ** 2 + (y - 8) ** 2 <= 4


def _cart(x, y):
    basket = 4 <= y <= 9.5 and 3 + (y - 4) * 0.4 <= x <= 13 - (y - 4) * 0.4
    wheels = (x - 6) ** 2 + (y - 12) ** 2 <= 1.5 or (x - 11) ** 2 + (y - 12) ** 2 <= 1.5
    return basket or wheels or (1.5 <= x <= 3.5 and 2.5 <= y <= 4)


def _dot(x, y):
    return (x - 8) ** 2 + (y - 8) ** 2 <= 9


def _small_dot(x, y):
    return (x - 8) ** 2 + (y - 8) ** 2 <= 4 and not (x - 8) ** 2 + (y - 8) ** 2 <= 1


PRESET_ICONS = {
    "PresetFavourite": _heart,
    "PresetFavouriteUnselected": _heart_outline,
    "PresetCopy": _two_sheets,
    "PresetToDefault": _circle_arrow,
    "PresetSave": _disk,
    "PresetEdit": _pencil,
    "PresetDelete": _cross,
    "PresetSearchTag": _tag,
    "Gallery": _grid,
    "HDRBrowser": _browser,
    "PresetCombiner": _merge,
    "ShopPage": _cart,
    "AddonItem": _dot,
    "AddonItemPart": _small_dot,
}


def register(names, shapes):
    """Adds the presets dock's icons to the theme's names and glyphs."""
    for name, shape in PRESET_ICONS.items():
        if name not in names:
            names.append(name)
        shapes[name] = shape
