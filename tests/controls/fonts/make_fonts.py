#!/usr/bin/python3
# Makes the small fonts of the font-list test (needs python3-fonttools; the results are committed):
# a symbol font (symbol character map only) and a bitmap font, neither of which the list offers.
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen


def box():
    pen = TTGlyphPen(None)
    pen.moveTo((100, 0))
    pen.lineTo((100, 700))
    pen.lineTo((500, 700))
    pen.lineTo((500, 0))
    pen.closePath()
    return pen.glyph()


def symbol_font(path, family):
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder([".notdef", "square"])
    fb.setupCharacterMap({0xF041: "square"})
    fb.setupGlyf({".notdef": box(), "square": box()})
    fb.setupHorizontalMetrics({".notdef": (600, 100), "square": (600, 100)})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": family, "styleName": "Regular"})
    fb.setupOS2(ulCodePageRange1=1 << 31)  # the symbol character set
    fb.setupPost()
    # Symbol fonts map their glyphs through the (3, 0) table only.
    fb.font["cmap"].tables[0].platEncID = 0
    fb.font["cmap"].tables = [t for t in fb.font["cmap"].tables if t.platformID == 3]
    fb.save(path)


def bitmap_font(path, family):
    # Printable ASCII and Latin-1, every character the same 8 x 8 box: enough for English.
    glyphs = []
    for code in list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)):
        rows = ["00"] + ["7E"] * 6 + ["00"]
        glyphs.append("STARTCHAR U+%04X\nENCODING %d\nSWIDTH 1000 0\nDWIDTH 8 0\nBBX 8 8 0 0\nBITMAP\n%s\nENDCHAR\n"
                      % (code, code, "\n".join(rows)))
    with open(path, "w") as out:
        out.write("STARTFONT 2.1\n"
                  "FONT -misc-%s-medium-r-normal--8-80-75-75-c-80-iso10646-1\n"
                  "SIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 0\nSTARTPROPERTIES 6\n"
                  "FAMILY_NAME \"%s\"\nFONT_ASCENT 8\nFONT_DESCENT 0\n"
                  "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nDEFAULT_CHAR 32\nENDPROPERTIES\n"
                  "CHARS %d\n%sENDFONT\n" % (family, family, len(glyphs), "".join(glyphs)))


symbol_font("PwSymbolSample.ttf", "PwSymbolSample")
bitmap_font("PwBitmapSample.bdf", "PwBitmapSample")
