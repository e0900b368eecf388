"""Icons of the batch window: its resort-mask reset, the preparation button
and the context menu of a series row.

Each entry is a coverage test for the light glyph on the 16 x 16 tile."""


def _strip(x, y):
    # a film strip: a frame with holes along both edges
    return (2.5 <= x <= 13.5 and 4 <= y <= 12) and not (4 <= x <= 12 and 5.5 <= y <= 10.5)


def _image(x, y):
    # a small framed picture at the left
    return (2.5 <= x <= 9.5 and 4 <= y <= 12) and not (3.8 <= x <= 8.2 and 5.3 <= y <= 10.7)


BATCH = {
    # the name mask back to its default: a ring with an arrow head, over a line
    "BatchMaskDefault": lambda x, y: (6 <= (x - 8) ** 2 + (y - 7) ** 2 <= 14 and not (x > 8 and y < 7))
    or (2.5 <= y <= 5 and 8 <= x <= 11) or (12.5 <= y <= 13.5 and 3 <= x <= 13),
    # preparation: an aperture of six blades
    "rawdevelopmentSmall": lambda x, y: 9 <= (x - 8) ** 2 + (y - 8) ** 2 <= 30
    or (abs(x - 8) <= 1 and abs(y - 8) <= 1),
    # open the series: a strip with an arrow up
    "BatchSeriesLoad": lambda x, y: _strip(x, y) or (abs(x - 8) <= 3 - (y - 5) * 0.8 and 5 <= y <= 8.5),
    # deactivate: a strip crossed by a bar
    "BatchSeriesDeactivate": lambda x, y: _strip(x, y) or abs((x - 8) + (y - 8)) <= 0.9 and abs(x - 8) <= 5,
    # remove the series: a strip with a cross
    "BatchSeriesDelete": lambda x, y: _strip(x, y)
    or ((abs((x - 8) - (y - 8)) <= 0.9 or abs((x - 8) + (y - 8)) <= 0.9) and abs(x - 8) <= 2.5),
    # a new series: a strip with a plus
    "BatchSeriesNew": lambda x, y: _strip(x, y) or ((abs(x - 8) <= 0.8 and abs(y - 8) <= 2.2)
                                                    or (abs(y - 8) <= 0.8 and abs(x - 8) <= 2.2)),
    # cut: two blades over two rings
    "BatchImageCut": lambda x, y: 2 <= (x - 5) ** 2 + (y - 11.5) ** 2 <= 5 or 2 <= (x - 11) ** 2 + (y - 11.5) ** 2 <= 5
    or (abs((x - 8) - (y - 6) * 0.6) <= 0.8 and 2 <= y <= 9.5) or (abs((x - 8) + (y - 6) * 0.6) <= 0.8 and 2 <= y <= 9.5),
    # paste: a picture and an arrow into it
    "BatchImagePaste": lambda x, y: _image(x, y) or (abs(y - 8) <= 0.9 and 10 <= x <= 14)
    or (abs(y - 8) <= 2.5 - (x - 9.5) * 0.9 and 9.5 <= x <= 12),
    # remove the image: a picture and a cross
    "BatchImageDelete": lambda x, y: _image(x, y)
    or ((abs((x - 12) - (y - 8)) <= 0.8 or abs((x - 12) + (y - 8)) <= 0.8) and abs(x - 12) <= 2),
}


def add_to(names, glyphs):
    """Adds the names that are new and the glyphs of all of them."""
    glyphs.update(BATCH)
    names += [n for n in BATCH if n not in names]
