#!/usr/bin/env python3
"""Draws pdfform's application icon and writes it for Windows and Linux.

The picture: a white sheet of paper with a folded top-right corner, three grey
form lines on it, and a red band across its lower part that carries the white
letters "PDF" at 32 pixels and more. It is drawn from shapes at each size, so
every size is sharp; edges are smoothed by sampling each pixel 8 x 8 times.

Writes, next to this script:
    pdfform.ico      eight images: 16 and 32 px in 16 colours (4-bit, the
                     standard Windows palette), 16, 32 and 48 px in 256
                     colours (8-bit palette) and in 24-bit colour, each with
                     its AND mask (a pixel less than half covered is clear)
    pdfform-48.png, pdfform-128.png, pdfform-256.png
                     RGBA pictures for the Linux desktop

Usage:
    res/icon/draw_icon.py            draw and write every file
    res/icon/draw_icon.py --verify   read the written files back and check
                                     them against a fresh drawing
Only the Python standard library is used, and the output is the same bytes on
every run.
"""

import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ICO_NAME = "pdfform.ico"
PNG_SIZES = (48, 128, 256)
# (width in pixels, bits per pixel), in the order they stand in the file.
ICO_IMAGES = ((16, 4), (32, 4), (16, 8), (32, 8), (48, 8), (16, 24), (32, 24), (48, 24))
SAMPLES = 8

OUTLINE = (51, 51, 51)
PAPER = (255, 255, 255)
FLAP = (200, 200, 200)
LINES = (128, 128, 128)
BAND = (208, 24, 40)
LETTERS = (255, 255, 255)

# The 16 colours of the standard Windows palette, in their usual order.
VGA_PALETTE = (
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
)

# ---------------------------------------------------------------------------
# Shapes: lists of contours (lists of (x, y) points, y downwards), filled with
# the even-odd rule, so that a second contour cuts a hole.

# The letters for large sizes, on a grid 3 units wide and 5 high.
GLYPHS = {
    "P": [[(0, 0), (2.2, 0), (3, 0.8), (3, 2.2), (2.2, 3), (1, 3), (1, 5), (0, 5)],
          [(1, 1), (1.7, 1), (2, 1.3), (2, 1.7), (1.7, 2), (1, 2)]],
    "D": [[(0, 0), (2, 0), (3, 1), (3, 4), (2, 5), (0, 5)],
          [(1, 1), (1.6, 1), (2, 1.4), (2, 3.6), (1.6, 4), (1, 4)]],
    "F": [[(0, 0), (3, 0), (3, 1), (1, 1), (1, 2), (2.5, 2), (2.5, 3), (1, 3), (1, 5), (0, 5)]],
}

# The letters for small sizes, one pixel per mark, so that they stay sharp.
PIXEL_GLYPHS = {
    "P": ("####.", "#...#", "#...#", "####.", "#....", "#....", "#...."),
    "D": ("####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."),
    "F": ("#####", "#....", "#....", "####.", "#....", "#....", "#...."),
}


def rect(x0, y0, x1, y1):
    return [[(x0, y0), (x1, y0), (x1, y1), (x0, y1)]]


def inside(contours, x, y):
    crossings = 0
    for contour in contours:
        count = len(contour)
        for i in range(count):
            (xa, ya), (xb, yb) = contour[i], contour[(i + 1) % count]
            if (ya > y) != (yb > y) and x < xa + (y - ya) * (xb - xa) / (yb - ya):
                crossings += 1
    return crossings % 2 == 1


def icon_shapes(size):
    """The picture at `size` pixels: a list of (contours, colour), back to front.

    Edges that run along the axes are put on whole pixels, so that small
    sizes stay crisp."""
    s = size
    stroke = max(1, round(s / 32))
    left, right = round(0.19 * s), round(0.81 * s)
    top, bottom = round(0.06 * s), round(0.94 * s)
    fold = round(0.25 * s)
    shapes = [
        ([[(left, top), (right - fold, top), (right, top + fold), (right, bottom), (left, bottom)]],
         OUTLINE),
        ([[(left + stroke, top + stroke), (right - fold, top + stroke), (right - stroke, top + fold),
           (right - stroke, bottom - stroke), (left + stroke, bottom - stroke)]], PAPER),
        ([[(right - fold, top), (right - fold, top + fold), (right, top + fold)]], OUTLINE),
        ([[(right - fold + stroke, top + 2.4 * stroke), (right - fold + stroke, top + fold - stroke),
           (right - 2.4 * stroke, top + fold - stroke)]], FLAP),
    ]
    line_left = left + max(2, round(0.08 * s))
    for number, fraction in enumerate((0.26, 0.38, 0.50)):
        y = round(fraction * s)
        line_right = right - fold - stroke if number == 0 else right - max(2, round(0.08 * s))
        shapes.append((rect(line_left, y, line_right, y + stroke), LINES))
    band_top, band_bottom = round(0.60 * s), round(0.86 * s)
    band_left, band_right = round(0.06 * s), round(0.74 * s)
    shapes.append((rect(band_left, band_top, band_right, band_bottom), BAND))
    if s >= 64:
        shapes += letter_shapes("PDF", band_left, band_top, band_right, band_bottom)
    elif s >= 32:
        shapes += pixel_letter_shapes("PDF", band_left, band_top, band_right, band_bottom,
                                      bold=s >= 48)
    return shapes


def pixel_letter_shapes(text, x0, y0, x1, y1, bold):
    """Each mark is one pixel, or two side by side when bold."""
    extra = 1 if bold else 0
    advance = 6 + extra
    width = len(text) * advance - 1
    x = x0 + (x1 - x0 - width) // 2
    y = y0 + (y1 - y0 - 7 + 1) // 2
    cells = set()
    for letter in text:
        for row, marks in enumerate(PIXEL_GLYPHS[letter]):
            for column, mark in enumerate(marks):
                if mark == "#":
                    cells.update((x + column + dx, y + row) for dx in range(1 + extra))
        x += advance
    return [([c for cx, cy in sorted(cells) for c in rect(cx, cy, cx + 1, cy + 1)], LETTERS)]


def letter_shapes(text, x0, y0, x1, y1):
    unit = (y1 - y0) * 0.62 / 5
    width = (len(text) * 4 - 1) * unit
    x = x0 + ((x1 - x0) - width) / 2
    y = y0 + ((y1 - y0) - 5 * unit) / 2
    shapes = []
    for letter in text:
        contours = [[(x + px * unit, y + py * unit) for px, py in contour]
                    for contour in GLYPHS[letter]]
        shapes.append((contours, LETTERS))
        x += 4 * unit
    return shapes


def bounds(contours):
    xs = [p[0] for c in contours for p in c]
    ys = [p[1] for c in contours for p in c]
    return min(xs), min(ys), max(xs), max(ys)


def render(size):
    """Returns rows of (r, g, b, a) tuples, 0 to 255, not premultiplied."""
    shapes = [(contours, colour, bounds(contours)) for contours, colour in icon_shapes(size)]
    step = 1.0 / SAMPLES
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0]
            hits = 0
            for sy in range(SAMPLES):
                y = py + (sy + 0.5) * step
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) * step
                    colour = None
                    for contours, shape_colour, (bx0, by0, bx1, by1) in shapes:
                        if bx0 <= x <= bx1 and by0 <= y <= by1 and inside(contours, x, y):
                            colour = shape_colour
                    if colour is not None:
                        hits += 1
                        acc[0] += colour[0]
                        acc[1] += colour[1]
                        acc[2] += colour[2]
            if hits == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(c / hits) for c in acc) + (round(255 * hits / SAMPLES ** 2),))
        rows.append(row)
    return rows


# ---------------------------------------------------------------------------
# Colour reduction


def nearest(palette, colour):
    best, best_distance = 0, None
    for index, entry in enumerate(palette):
        distance = sum((a - b) ** 2 for a, b in zip(entry, colour))
        if best_distance is None or distance < best_distance:
            best, best_distance = index, distance
    return best


def opaque_colours(rows):
    """The colour of each pixel, with clear pixels (alpha below half) black."""
    return [[(r, g, b) if a >= 128 else (0, 0, 0) for r, g, b, a in row] for row in rows]


def palette_256(rows):
    """Black first (for clear pixels), then the most used colours."""
    counts = {}
    for row in opaque_colours(rows):
        for colour in row:
            counts[colour] = counts.get(colour, 0) + 1
    counts.pop((0, 0, 0), None)
    ordered = sorted(counts, key=lambda c: (-counts[c], c))
    return [(0, 0, 0)] + ordered[:255]


# ---------------------------------------------------------------------------
# ICO: BMP images (BITMAPINFOHEADER, palette, XOR bitmap, AND mask), bottom up


def pad4(data):
    return data + b"\0" * (-len(data) % 4)


def pack_indices(indices, bits):
    out = bytearray()
    if bits == 8:
        out += bytes(indices)
    else:
        for i in range(0, len(indices), 2):
            high = indices[i]
            low = indices[i + 1] if i + 1 < len(indices) else 0
            out.append(high << 4 | low)
    return bytes(out)


def and_mask(rows):
    data = bytearray()
    for row in reversed(rows):
        line = bytearray((len(row) + 7) // 8)
        for x, (_, _, _, a) in enumerate(row):
            if a < 128:
                line[x // 8] |= 0x80 >> (x % 8)
        data += pad4(bytes(line))
    return bytes(data)


def bmp_image(rows, bits):
    size = len(rows)
    colours = opaque_colours(rows)
    if bits == 24:
        palette = []
        xor = b"".join(pad4(b"".join(bytes((b, g, r)) for r, g, b in row))
                       for row in reversed(colours))
    else:
        palette = list(VGA_PALETTE) if bits == 4 else palette_256(rows)
        cache = {}
        xor = bytearray()
        for row in reversed(colours):
            indices = [cache.setdefault(c, nearest(palette, c)) for c in row]
            xor += pad4(pack_indices(indices, bits))
        palette += [(0, 0, 0)] * ((1 << bits) - len(palette))
    mask = and_mask(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, bits, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    colour_table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    return header + colour_table + bytes(xor) + mask


def ico_file(images):
    """images: list of (size, bits, bmp bytes)."""
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, bodies = b"", b""
    for size, bits, data in images:
        colour_count = 16 if bits == 4 else 0
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, colour_count, 0, 1, bits,
                               len(data), offset)
        bodies += data
        offset += len(data)
    return out + entries + bodies


# ---------------------------------------------------------------------------
# PNG: RGBA, 8 bits per channel, no filter


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png_file(rows):
    size = len(rows)
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + png_chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + png_chunk(b"IDAT", zlib.compress(raw, 9))
            + png_chunk(b"IEND", b""))


# ---------------------------------------------------------------------------
# Reading back


def read_png(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG signature")
    pos, chunks = 8, {}
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise ValueError("bad CRC in chunk %r" % kind)
        chunks.setdefault(kind, b"")
        chunks[kind] += body
        pos += 12 + length
    width, height, depth, colour_type = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    if (depth, colour_type) != (8, 6):
        raise ValueError("not 8-bit RGBA")
    raw = zlib.decompress(chunks[b"IDAT"])
    stride = 1 + 4 * width
    if len(raw) != stride * height:
        raise ValueError("pixel data of the wrong length")
    return [[tuple(raw[y * stride + 1 + 4 * x:y * stride + 5 + 4 * x]) for x in range(width)]
            for y in range(height)]


def read_bmp(data, size, bits):
    """Returns rows of ((r, g, b), transparent) from one ICO image."""
    fields = struct.unpack("<IiiHHIIiiII", data[:40])
    if fields[:6] != (40, size, 2 * size, 1, bits, 0):
        raise ValueError("unexpected bitmap header %r" % (fields,))
    pos = 40
    palette = []
    if bits < 24:
        for i in range(1 << bits):
            b, g, r, _ = data[pos + 4 * i:pos + 4 * i + 4]
            palette.append((r, g, b))
        pos += 4 << bits
    xor_stride = ((size * bits + 31) // 32) * 4
    and_stride = ((size + 31) // 32) * 4
    if fields[6] != (xor_stride + and_stride) * size:
        raise ValueError("image size field does not match")
    if len(data) != pos + (xor_stride + and_stride) * size:
        raise ValueError("image of the wrong length")
    rows = []
    for y in range(size):
        xor_row = data[pos + (size - 1 - y) * xor_stride:][:xor_stride]
        and_row = data[pos + size * xor_stride + (size - 1 - y) * and_stride:][:and_stride]
        row = []
        for x in range(size):
            if bits == 24:
                b, g, r = xor_row[3 * x:3 * x + 3]
                colour = (r, g, b)
            elif bits == 8:
                colour = palette[xor_row[x]]
            else:
                byte = xor_row[x // 2]
                colour = palette[byte >> 4 if x % 2 == 0 else byte & 15]
            row.append((colour, bool(and_row[x // 8] & (0x80 >> (x % 8)))))
        rows.append(row)
    return rows


def read_ico(data):
    """Returns a list of (size, bits, rows) for the images of an ICO file."""
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    if (reserved, kind) != (0, 1):
        raise ValueError("not an icon file")
    images = []
    for i in range(count):
        w, h, colours, _, planes, bits, length, offset = struct.unpack(
            "<BBBBHHII", data[6 + 16 * i:22 + 16 * i])
        size = w or 256
        if h != w or planes != 1 or colours != (16 if bits == 4 else 0):
            raise ValueError("odd directory entry %d" % i)
        if offset + length > len(data):
            raise ValueError("image %d runs past the end of the file" % i)
        images.append((size, bits, read_bmp(data[offset:offset + length], size, bits)))
    return images


def check_ico(data, drawings):
    images = read_ico(data)
    found = [(size, bits) for size, bits, _ in images]
    if found != list(ICO_IMAGES):
        raise ValueError("images %r, expected %r" % (found, list(ICO_IMAGES)))
    for size, bits, rows in images:
        drawn = drawings[size]
        exact = bits == 24 or (bits == 8 and len(palette_256(drawn)) == len(
            {c for row in opaque_colours(drawn) for c in row} | {(0, 0, 0)}))
        for y in range(size):
            for x in range(size):
                colour, clear = rows[y][x]
                r, g, b, a = drawn[y][x]
                if clear != (a < 128):
                    raise ValueError("%d px %d-bit: mask wrong at %d,%d" % (size, bits, x, y))
                if clear and colour != (0, 0, 0):
                    raise ValueError("%d px %d-bit: clear pixel not black" % (size, bits))
                if exact and not clear and colour != (r, g, b):
                    raise ValueError("%d px %d-bit: colour wrong at %d,%d" % (size, bits, x, y))
    return images


def verify():
    drawings = {size: render(size) for size in {s for s, _ in ICO_IMAGES} | set(PNG_SIZES)}
    with open(os.path.join(HERE, ICO_NAME), "rb") as f:
        images = check_ico(f.read(), drawings)
    print("%s: %d images, %s" % (ICO_NAME, len(images),
                                  ", ".join("%dx%d %d-bit" % (s, s, b) for s, b, _ in images)))
    for size in PNG_SIZES:
        name = "pdfform-%d.png" % size
        with open(os.path.join(HERE, name), "rb") as f:
            if read_png(f.read()) != drawings[size]:
                raise ValueError("%s differs from the drawing" % name)
        print("%s: %dx%d RGBA, matches the drawing" % (name, size, size))


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)
    print("wrote %s (%d bytes)" % (name, len(data)))


def main(argv):
    if argv == ["--verify"]:
        try:
            verify()
        except (OSError, ValueError, struct.error, zlib.error) as error:
            print("draw_icon.py: check failed: %s" % error, file=sys.stderr)
            return 1
        return 0
    if argv:
        print("usage: draw_icon.py [--verify]", file=sys.stderr)
        return 2
    drawings = {}
    for size in sorted({s for s, _ in ICO_IMAGES} | set(PNG_SIZES)):
        drawings[size] = render(size)
    write(ICO_NAME, ico_file([(size, bits, bmp_image(drawings[size], bits))
                              for size, bits in ICO_IMAGES]))
    for size in PNG_SIZES:
        write("pdfform-%d.png" % size, png_file(drawings[size]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
