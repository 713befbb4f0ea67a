#!/usr/bin/env python3
"""Derives the maze bombers of seats 4..7 from the four drawn ones.

The players' atlas (assets/art/source/gameplay/maze_bombers_players.png) is a
grid of 256 x 256 cells, twelve a row (four facings x three walk frames), a
bomber a row. Rows 0..3 are drawn by hand in the colours of seats 0..3; this
script writes rows 4..7 in the colours of seats 4..7, read from the guest's
palette (guest/core/ui/palette.cpp), so the host draws every player in the
colour its page shows.

The drawn bombers are one drawing in four body colours: every pixel is the
body colour mixed with a part that is the same in all four rows (outline,
cream face, shading, fuse, antenna tip). Comparing the blue and the red rows
gives each pixel's share of body colour, so a new bomber is the blue one with
that share moved to the new colour: shading, highlights and soft edges follow
and nothing of the old colour is left. The script checks the model by
rebuilding the gold and mint rows the same way.

Usage: tools/maze_art/recolour_bombers.py [atlas.png]  (rewrites the atlas;
only the first four rows are read, so running it again gives the same file)
"""
import re
import struct
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
ATLAS = ROOT / "assets/art/source/gameplay/maze_bombers_players.png"
PALETTE = ROOT / "guest/core/ui/palette.cpp"
CELL = 256
DRAWN_ROWS = 4
SEATS = 8
# Largest channel error allowed when the gold and mint rows are rebuilt.
MODEL_TOLERANCE = 6


def seat_colours():
    """The eight seat colours as 0..255 triples, from the guest's palette."""
    text = PALETTE.read_text()
    table = re.search(r"kPalette\[[^\]]*\]\s*=\s*\{(.*?)\};", text, re.S).group(1)
    palette = [tuple(round(float(v) * 255) for v in triple)
               for triple in re.findall(r"\{([^{}]*)\}", table)
               for triple in [re.findall(r"[0-9.]+", triple)]]
    seats = re.search(r"kSeatColours\[8\]\s*=\s*\{([^}]*)\}", text).group(1)
    return [palette[int(i)] for i in seats.split(",")]


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 6, 0):
                raise SystemExit(f"{path}: expected 8-bit RGBA without interlace")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    pixels = bytearray()
    previous = bytearray(stride)
    pos = 0
    for _ in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for x in range(stride):
            left = line[x - 4] if x >= 4 else 0
            up = previous[x]
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                line[x] = (line[x] + paeth(left, up, previous[x - 4] if x >= 4 else 0)) & 255
        pixels += line
        previous = line
    return width, height, pixels


def write_png(path, width, height, pixels):
    stride = width * 4
    raw = bytearray()
    for y in range(height):
        line = pixels[y * stride:(y + 1) * stride]
        # The "sub" filter: each byte less the one four to its left.
        raw.append(1)
        raw += bytes((line[x] - (line[x - 4] if x >= 4 else 0)) & 255 for x in range(stride))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                     chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def body_colour(pixels, width, row):
    """The bomber's body: the commonest opaque colour of a drawn row where
    the next row differs (the outline and face are alike in every row)."""
    counts = {}
    other = ((row + 1) % DRAWN_ROWS - row) * CELL * width * 4
    for y in range(row * CELL, (row + 1) * CELL, 2):
        for x in range(0, width, 2):
            o = (y * width + x) * 4
            if pixels[o + 3] == 255 and pixels[o:o + 3] != pixels[o + other:o + other + 3]:
                key = bytes(pixels[o:o + 3])
                counts[key] = counts.get(key, 0) + 1
    return tuple(max(counts, key=counts.get))


def recolour(pixels, width, bodies, target):
    """Row 0 with each pixel's share of body colour moved to `target`."""
    base, other = bodies[0], bodies[1]
    span = [base[c] - other[c] for c in range(3)]
    norm = sum(s * s for s in span)
    shift = [target[c] - base[c] for c in range(3)]
    row_bytes = CELL * width * 4
    out = bytearray(pixels[:row_bytes])
    for o in range(0, row_bytes, 4):
        if pixels[o + 3] == 0:
            continue
        q = o + row_bytes
        share = sum((pixels[o + c] - pixels[q + c]) * span[c] for c in range(3)) / norm
        share = min(1.0, max(0.0, share))
        for c in range(3):
            out[o + c] = min(255, max(0, round(pixels[o + c] + share * shift[c])))
    return out


def main():
    path = Path(sys.argv[1]) if len(sys.argv) > 1 else ATLAS
    width, height, pixels = read_png(path)
    if width != 12 * CELL or height < DRAWN_ROWS * CELL:
        raise SystemExit(f"{path}: expected twelve cells a row and at least {DRAWN_ROWS} rows")
    row_bytes = CELL * width * 4
    pixels = pixels[:DRAWN_ROWS * row_bytes]
    bodies = [body_colour(pixels, width, row) for row in range(DRAWN_ROWS)]
    colours = seat_colours()
    for row in range(DRAWN_ROWS):
        near = max(abs(bodies[row][c] - colours[row][c]) for c in range(3))
        if near > MODEL_TOLERANCE:
            raise SystemExit(f"row {row}: body {bodies[row]} is not seat {row}'s colour {colours[row]}")
    # The drawn rows must share one drawing for the shares to mean anything.
    for row in range(2, DRAWN_ROWS):
        rebuilt = recolour(pixels, width, bodies, bodies[row])
        drawn = pixels[row * row_bytes:(row + 1) * row_bytes]
        worst = max(abs(a - b) for a, b in zip(rebuilt, drawn))
        if worst > MODEL_TOLERANCE:
            raise SystemExit(f"row {row} differs from the blue bomber recoloured by {worst}")
    for seat in range(DRAWN_ROWS, SEATS):
        pixels += recolour(pixels, width, bodies, colours[seat])
    write_png(path, width, SEATS * CELL, pixels)
    print(f"{path}: {SEATS} bombers, bodies {bodies} + {colours[DRAWN_ROWS:]}")


if __name__ == "__main__":
    main()
