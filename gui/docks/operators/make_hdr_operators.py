#!/usr/bin/env python3
"""Writes HDROperators.xml, the fusion operator catalogue the operator dock reads."""
import os
from xml.sax.saxutils import quoteattr

OPERATORS = [  # name, kernel, version, whiteopacity
    ("Durchschnitt", "MP_calcPixelHDRaverage", 0, 0),
    ("Focus Stacking MCE", "MP_calcPixelHDRfocusstackmce", 100, 12),
    ("Focus Stacking MSE", "MP_calcPixelHDRfocusstackmse", 100, 12),
    ("Focus Stacking RGB", "MP_calcPixelHDRfocusstackrgb", 100, 12),
    ("Focus Stacking Varianz", "MP_calcPixelHDRfocusstackvar", 100, 12),
    ("Focus Stacking Pyramid MCE", "MP_calcPixelHDRfocusstackpyramidmce", 100, 0),
    ("Focus Stacking Pyramid MSE", "MP_calcPixelHDRfocusstackpyramidmse", 100, 0),
    ("Focus Stacking Pyramid RGB", "MP_calcPixelHDRfocusstackpyramidrgb", 100, 0),
    ("Focus Stacking Pyramid VAR", "MP_calcPixelHDRfocusstackpyramidvar", 100, 0),
    ("Focus Stacking Lin", "MP_calcPixelHDRfocusstacklin", 100, 12),
    ("Focus Stacking Lum", "MP_calcPixelHDRfocusstacklum", 100, 12),
    ("Focus Stacking PSF RGB", "MP_calcPixelHDRfocusstackpsfrgb", 100, 0),
    ("Focus Stacking PSF LUM", "MP_calcPixelHDRfocusstackpsflum", 100, 0),
]


def bands(starts, colours):
    return ", ".join("stop:%s %s" % (s, c) for s, c in zip(starts, colours))


RADIUS = ", ".join(
    "stop:%s %s, stop:%s %s" % (a, c, b, c)
    for a, b, c in [("0", "0.11", "#7f7f7f"), ("0.111", "0.22", "#777777"), ("0.221", "0.33", "#878787"),
                    ("0.331", "0.44", "#6f6f6f"), ("0.441", "0.55", "#8f8f8f"), ("0.551", "0.66", "#676767"),
                    ("0.661", "0.77", "#979797"), ("0.771", "0.88", "#5f5f5f"), ("0.881", "1.0", "#9f9f9f")])
HALO_POS = ["0", "0.05", "0.11", "0.18", "0.26", "0.35", "0.45", "0.56", "0.68", "0.82", "1"]
STYLES = {
    "Radius": RADIUS,
    "Halo-Anpassung": "stop:0 #bfbfbf, stop:0.5 #3f3f3f, stop:1 #bfbfbf",
    "Halo-Ausgleich": bands(HALO_POS, ["#3f3f3f" if i % 2 == 0 else "#bfbfbf" for i in range(11)]),
    "Entrauschung": "stop:0 #bfbfbf, stop:1 #3f3f3f",
    "Kontrastgrenze": "stop:0 #1f1f1f, stop:1 #dfdfdf",
    "Focus Glättung": bands(HALO_POS, ["#3f3f3f", "#bfbfbf", "#3f3f3f", "#bfbfbf", "#3f3f3f", "#afafaf",
                                       "#4f4f4f", "#9f9f9f", "#5f5f5f", "#8f8f8f", "#6f6f6f"]),
}


def defaults(row):
    if row == 0:
        return [0.01, 0.50, 0.00, 0.00, 0.00]
    if row <= 4:
        return [0.50, 0.00, 0.00, 0.00, 0.05]
    if row <= 8:
        return [0.50, 0.50, 0.00, 0.00, 0.10]
    if row <= 10:
        return [0.50, 0.00, 0.00, 0.00, 0.15]
    return [0.50, 0.00, 0.00, 0.00, 0.05]


def parameters(row):
    first = row == 0
    slots = [  # name, tooltip, low, high, unit, order, visible
        ("Radius", "tooltip Focus Radius", "niedrig", "hoch", "px", 1, "0" if first else "1"),
        ("Halo-Anpassung" if first else "Halo-Ausgleich",
         "tooltip Halo Anpassung" if first else "tooltip Halo Ausgleich",
         "gering" if first else "fein", "hoch" if first else "grob", " " if first else "%",
         3 if first else 4, "0" if first else "1"),
        ("Entrauschung", "tooltip Entrauschung", "scharf", "weich", "%", 0, "0"),
        ("Kontrastgrenze", "tooltip Focus Kontrastgrenze", "gering", "hoch", " ", 4 if first else 3, "1"),
        ("Focus Glättung", "tooltip Focus Glättung", "hart", "weich", "%", 2, "0" if first else "1"),
    ]
    out = []
    for slot, (name, tip, low, high, unit, order, visible) in enumerate(slots):
        high_value = 50 if slot == 0 and row >= 11 else 100
        attrs = [("visible", visible), ("order", str(order)), ("type", "slider"), ("style", STYLES[name]),
                 ("tooltip", tip), ("name", name), ("low", low), ("high", high), ("unit", unit), ("min", "0"),
                 ("max", str(high_value)), ("default", "%.2f" % defaults(row)[slot]), ("grating", "0.0")]
        out.append("    <parameter " + " ".join("%s=%s" % (k, quoteattr(v)) for k, v in attrs) + "/>")
    return out


DTD = """<!DOCTYPE operators [
<!ELEMENT operators (operator+)>
<!ELEMENT operator (parameter+)>
<!ATTLIST operator
  visible (0|1) "1"
  version CDATA #REQUIRED
  name CDATA #REQUIRED
  kernel CDATA #REQUIRED
  whiteopacity CDATA #REQUIRED>
<!ELEMENT parameter EMPTY>
<!ATTLIST parameter
  visible (0|1) "1"
  order CDATA #REQUIRED
  type (slider) #REQUIRED
  style CDATA #REQUIRED
  tooltip CDATA #REQUIRED
  name CDATA #REQUIRED
  low CDATA #REQUIRED
  high CDATA #REQUIRED
  unit CDATA #REQUIRED
  min CDATA #REQUIRED
  max CDATA #REQUIRED
  default CDATA #REQUIRED
  grating CDATA #REQUIRED>
]>"""

lines = ['<?xml version="1.0" encoding="UTF-8"?>', DTD, "<operators>"]
for row, (name, kernel, version, white) in enumerate(OPERATORS):
    lines.append('  <operator visible="1" version="%d" name=%s kernel=%s whiteopacity="%d">'
                 % (version, quoteattr(name), quoteattr(kernel), white))
    lines += parameters(row)
    lines.append("  </operator>")
lines.append("</operators>")
here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "HDROperators.xml"), "w", encoding="utf-8", newline="\n") as f:
    f.write("\n".join(lines) + "\n")
