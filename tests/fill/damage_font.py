"""Makes variants of a TrueType font as forms may embed them, for the tests
of the form-font reading: glyphs damaged as a hostile form's font may have
them, or other character maps.

Usage: damage_font.py IN.ttf OUT.ttf MODE [CHARACTERS]
  MODE  cut        each glyph of CHARACTERS cut to its 10-byte header (one
                   contour, no points)
        composite  each marked composite, its one part a glyph the font lacks
        empty      each a composite of the space (whole, but no ink)
        mac        only a Mac Roman character map (platform 1, encoding 0)
        symbol     only a symbol map (3, 0): WinAnsiEncoding's codes at 0xF000
"""
import struct
import sys

from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable
from fontTools.ttLib.tables._g_l_y_f import Glyph


def damaged(mode, font):
    header = struct.pack(">hhhhh", 1 if mode == "cut" else -1, 0, 0, 500, 700)
    if mode == "cut":
        return header
    missing = len(font.getGlyphOrder()) + 100
    part = missing if mode == "composite" else font.getGlyphID(font.getBestCmap()[ord(" ")])
    # ARG_1_AND_2_ARE_WORDS, ARGS_ARE_XY_VALUES; no more components
    return header + struct.pack(">HHhh", 0x0003, part, 0, 0)


def only_map(font, platform, encoding, codec, offset):
    unicode_map = font.getBestCmap()
    table = CmapSubtable.newSubtable(0 if platform == 1 else 4)
    table.platformID, table.platEncID, table.language = platform, encoding, 0
    table.cmap = {}
    for code in range(32, 256):
        try:
            c = bytes([code]).decode(codec)
        except UnicodeDecodeError:
            continue
        if ord(c) in unicode_map:
            table.cmap[offset + code] = unicode_map[ord(c)]
    font["cmap"].tables = [table]


def main(source, target, mode, characters=""):
    font = TTFont(source, recalcBBoxes=False, recalcTimestamp=False)
    if mode == "mac":
        only_map(font, 1, 0, "mac_roman", 0)
    elif mode == "symbol":
        only_map(font, 3, 0, "cp1252", 0xF000)
    else:
        cmap = font.getBestCmap()
        for c in characters:
            font["glyf"].glyphs[cmap[ord(c)]] = Glyph(damaged(mode, font))
    font.save(target)


if __name__ == "__main__":
    main(*sys.argv[1:])
