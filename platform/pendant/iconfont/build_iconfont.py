#!/usr/bin/env python3
"""Builds the project's icon font: each SVG outline becomes one glyph at its private-use code point.

usage: build_iconfont.py OUT.ttf SVG_DIR
The glyph table below says which file lands on which code point; every SVG is drawn on a
1024 x 1024 view box, y downwards, and filled with the non-zero rule (holes wind the other way).
"""
import os
import sys
import xml.etree.ElementTree as ET

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.reverseContourPen import ReverseContourPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.svgLib.path import parse_path

FAMILY = "TelmIcons"
UNITS_PER_EM = 1024
ASCENT = 896  # the view box's y = 0 sits here; 128 units below the baseline
DESCENT = 128
GLYPHS = [  # (glyph name, code point, source)
    ("add", 0xE609, "add.svg"),
    ("delete", 0xE611, "delete.svg"),
    ("reset", 0xE65B, "reset.svg"),
]


def draw_glyph(svg_path):
    pen = TTGlyphPen(None)
    # SVG y grows downwards: flip it, which also reverses every contour, so reverse them back
    # to the clockwise outer contours TrueType expects.
    reverse = ReverseContourPen(Cu2QuPen(pen, max_err=1.0, reverse_direction=False))
    flip = TransformPen(reverse, (1, 0, 0, -1, 0, ASCENT))
    for element in ET.parse(svg_path).getroot().iter("{http://www.w3.org/2000/svg}path"):
        parse_path(element.get("d"), flip)
    return pen.glyph()


def empty_glyph():
    return TTGlyphPen(None).glyph()


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    out_file, svg_dir = sys.argv[1], sys.argv[2]
    order = [".notdef", "space"] + [name for name, _, _ in GLYPHS]
    fb = FontBuilder(UNITS_PER_EM, isTTF=True)
    fb.setupGlyphOrder(order)
    cmap = {0x20: "space"}
    cmap.update({code: name for name, code, _ in GLYPHS})
    fb.setupCharacterMap(cmap)
    glyphs = {".notdef": empty_glyph(), "space": empty_glyph()}
    for name, _, source in GLYPHS:
        glyphs[name] = draw_glyph(os.path.join(svg_dir, source))
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({name: (UNITS_PER_EM, 0) for name in order})
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT)
    fb.setupNameTable({"familyName": FAMILY, "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=ASCENT, sTypoDescender=-DESCENT, usWinAscent=ASCENT, usWinDescent=DESCENT)
    fb.setupPost()
    tmp = out_file + ".tmp"
    fb.save(tmp)
    os.replace(tmp, out_file)


if __name__ == "__main__":
    main()
