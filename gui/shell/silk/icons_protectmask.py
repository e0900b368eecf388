"""Icons of the protection-mask list ("SharpenProtectMask..."): each shows
the region the mask keeps, with its strength as dots along the bottom edge.
"Allow" masks show the region cut out of a filled square (everything else is
kept); a pair such as "SoftSky" shows the first region on the left half and
the second on the right half.

Each entry is a coverage test for the light glyph on the 16 x 16 tile."""
import re

PREFIX = "SharpenProtectMask"

# The mask names without the prefix, in the order of the list.
MASKS = """None Skin1 Skin2 Skin3 AllowSkin1 Sky1 Sky2 Sky3 AllowSky1 Organic1 Organic2 Organic3 AllowOrganic1
Soft_25 Soft_50 Soft_75 Soft0 Soft1 Soft2 Soft3 Soft4 Detail1 Detail2 Detail3 Saturation1 Saturation2
Saturation3 Grey1 Grey2 Grey3 DeepShadow Shadow Midtones Light HighLight ShadowLight AllowDeepShadow
AllowShadow AllowMidtones AllowLight AllowHighLight Center1 Center2 Center3 ExpCenter1 ExpCenter2 ExpCenter3
Border1 Border2 Border3 ExpBorder1 ExpBorder2 ExpBorder3 Top1 Top2 Top3 Bottom1 Bottom2 Bottom3 Left1 Left2
Left3 Right1 Right2 Right3 SoftSkin1 SoftSkin2 SoftSkin3 SoftSky1 SoftSky2 SoftSky3 SoftOrganic1
SoftOrganic2 SoftOrganic3 SoftCenter1 SoftCenter2 SoftCenter3 SoftBorder1 SoftBorder2 SoftBorder3
SoftShadow1 SoftShadow2 SoftShadow3 SoftLight1 SoftLight2 SoftLight3 SoftDetail1 SoftDetail2 SoftDetail3
SkinSky1 SkinSky2 SkinSky3 SkinOrganic1 SkinOrganic2 SkinOrganic3 SkinCenter1 SkinCenter2 SkinCenter3
SkinBorder1 SkinBorder2 SkinBorder3 SkinShadow1 SkinShadow2 SkinShadow3 SkinLight1 SkinLight2 SkinLight3
SkyOrganic1 SkyOrganic2 SkyOrganic3 SkyShadow1 SkyShadow2 SkyShadow3 SkyLight1 SkyLight2 SkyLight3
SkyDetail1 SkyDetail2 SkyDetail3 SkyTop1 SkyTop2 SkyTop3""".split()

# Where each tone sits on the tonal bar from left (deep shadows) to right.
TONES = {"DeepShadow": 3.5, "Shadow": 5.8, "Midtones": 8.0, "Light": 10.2, "HighLight": 12.5}


def _disc(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def _region(word, level):
    """Coverage of the region named by word (level 1..3 widens edges and centres)."""
    grow = max(1, min(level, 3))
    if word == "Skin":   # a face: a disc with two eyes
        return lambda x, y: _disc(x, y, 8, 7, 4.5) and not (_disc(x, y, 6.3, 6, 0.9) or _disc(x, y, 9.7, 6, 0.9))
    if word == "Sky":    # a sun over the horizon
        return lambda x, y: _disc(x, y, 10.5, 5, 2.2) or (abs(y - 9) <= 0.6 and 2.5 <= x <= 13.5)
    if word == "Organic":   # a leaf
        return lambda x, y: ((x - 8) + (y - 7)) ** 2 / 40.0 + ((x - 8) - (y - 7)) ** 2 / 8.0 <= 1
    if word == "Soft":   # smooth areas: two long even bars
        return lambda x, y: 2.5 <= x <= 13.5 and (abs(y - 5) <= 1.0 or abs(y - 9) <= 1.0)
    if word == "Detail":    # fine detail: a checker
        return lambda x, y: 3 <= x < 13 and 2.5 <= y < 11.5 and (int(x - 3) // 2 + int(y - 2.5) // 2) % 2 == 0
    if word == "Saturation":   # colours: three rings
        return lambda x, y: any(2.0 <= (x - a) ** 2 + (y - b) ** 2 <= 7.3 for a, b in ((6, 5.5), (10, 5.5), (8, 9)))
    if word == "Grey":   # grey tones: a half-filled circle
        return lambda x, y: (x <= 8 and _disc(x, y, 8, 7, 4.5)) or 12.0 <= (x - 8) ** 2 + (y - 7) ** 2 <= 20.3
    if word in TONES:    # a tonal range: a scale with a raised block at the tone
        t = TONES[word]
        return lambda x, y: (abs(y - 10) <= 0.6 and 2.5 <= x <= 13.5) or (abs(x - t) <= 1.3 and 3 <= y <= 10)
    if word == "ShadowLight":
        return lambda x, y: (abs(y - 10) <= 0.6 and 2.5 <= x <= 13.5) or ((abs(x - 4.5) <= 1.3 or abs(x - 11.5) <= 1.3) and 3 <= y <= 10)
    if word == "Center":
        return lambda x, y: _disc(x, y, 8, 7, 1.5 + 1.2 * grow)
    if word == "ExpCenter":
        return lambda x, y: abs(x - 8) <= 1.2 + grow and abs(y - 7) <= 1.2 + grow
    if word == "Border":
        return lambda x, y: 2.5 <= x <= 13.5 and 2 <= y <= 12 and not _disc(x, y, 8, 7, 5.6 - 0.8 * grow)
    if word == "ExpBorder":
        return lambda x, y: 2.5 <= x <= 13.5 and 2 <= y <= 12 and not (abs(x - 8) <= 4.6 - grow and abs(y - 7) <= 4.1 - grow)
    if word == "Top":
        return lambda x, y: 2.5 <= x <= 13.5 and 2 <= y <= 3 + 1.5 * grow
    if word == "Bottom":
        return lambda x, y: 2.5 <= x <= 13.5 and 11 - 1.5 * grow <= y <= 12
    if word == "Left":
        return lambda x, y: 2.5 <= x <= 3.5 + 1.5 * grow and 2 <= y <= 12
    if word == "Right":
        return lambda x, y: 12.5 - 1.5 * grow <= x <= 13.5 and 2 <= y <= 12
    raise ValueError("no region for " + word)


WORDS = ["ExpCenter", "ExpBorder", "ShadowLight", "DeepShadow", "HighLight", "Midtones", "Saturation", "Organic",
         "Center", "Border", "Detail", "Shadow", "Bottom", "Right", "Light", "Left", "Skin", "Soft", "Grey", "Sky", "Top"]


def _split(rest):
    """The region words of a mask name (one or two)."""
    words = []
    while rest:
        for w in WORDS:
            if rest.startswith(w):
                words.append(w)
                rest = rest[len(w):]
                break
        else:
            raise ValueError("unknown mask word in " + rest)
    return words


def _dots(count):
    xs = {1: (8,), 2: (6, 10), 3: (4.5, 8, 11.5), 4: (3.5, 6.5, 9.5, 12.5)}.get(count, ())
    return lambda x, y: any(_disc(x, y, a, 13.8, 0.95) for a in xs)


def _glyph(mask):
    if mask == "None":   # nothing kept: a crossed-out ring
        return lambda x, y: 12 <= (x - 8) ** 2 + (y - 8) ** 2 <= 22 or (abs(x - (16 - y)) <= 0.9 and 4 <= x <= 12)
    m = re.fullmatch(r"(Allow)?([A-Za-z]+?)(_\d+|\d)?", mask)
    allow, rest, suffix = m.group(1), m.group(2), m.group(3) or ""
    if suffix.startswith("_"):
        level = int(suffix[1:]) // 25          # 25, 50, 75 per cent: one to three dots
    elif suffix:
        level = int(suffix) + (1 if rest == "Soft" and len(_split(rest)) == 1 else 0)   # Soft0..4: one to five
    else:
        level = 0
    words = _split(rest)
    if len(words) == 1:
        shape = _region(words[0], level)
    else:
        a, b = _region(words[0], level), _region(words[1], level)
        shape = lambda x, y: (x < 7.6 and a(x, y)) or (x > 8.4 and b(x, y))
    if allow:
        inner = shape
        shape = lambda x, y: 2.5 <= x <= 13.5 and 2 <= y <= 12 and not inner(x, y)
    dots = _dots(min(level, 4))
    return lambda x, y: shape(x, y) or dots(x, y)


PROTECT_MASK = {PREFIX + mask: _glyph(mask) for mask in MASKS}


def add_to(names, shapes):
    """Adds the protection-mask icons to the theme's names and glyphs."""
    for name, shape in PROTECT_MASK.items():
        if name not in names:
            names.append(name)
        shapes[name] = shape
