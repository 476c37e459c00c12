#!/usr/bin/env python3
"""Looks at a browser's screenshot of the HTML report: the PNG has the window's size, and the
screen block (the drawing's background colour) is on it, holds drawn characters and marked
fields, its frame's left line unbroken from the first row to the last (the lines of the drawing
join up) and drawn at a readable size, and shows its widest line whole, not cut at its right
edge; or, with "scrolls", cut there, the rest of the drawing a sideways scroll away.

Usage: screen_png_check.py PNG WIDTH HEIGHT [scrolls]
Exit 0 when the picture passes, 1 with the reasons otherwise."""
import struct
import sys
import zlib

BLOCK = (0xF7, 0xF7, 0xF0)  # pre.screen's background
MARK = (0xFF, 0xE0, 0x8A)  # an entry field's cells


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"unexpected PNG layout: depth {depth}, colour type {colour}")
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                corner = previous[i - channels] if i >= channels else 0
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def near(pixel, colour):
    return all(abs(a - b) <= 6 for a, b in zip(pixel, colour))


FRAME_ROWS = 4  # the drawing's frame spans four screen rows
READABLE_ROW = 14  # pixels a screen row takes at the least


def main():
    path, want_width, want_height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    scrolls = sys.argv[4:] == ["scrolls"]
    width, height, rows = read_png(path)
    problems = []
    if (width, height) != (want_width, want_height):
        problems.append(f"the picture is {width}x{height}, not {want_width}x{want_height}")
    # The block's rows are those mostly of its colour; anti-aliased text elsewhere may hold a
    # stray pixel of it.
    counts = [sum(1 for p in row if near(p, BLOCK)) for row in rows]
    block_rows = [y for y, n in enumerate(counts) if n >= 40 and n >= max(counts) // 3]
    if not block_rows:
        problems.append("no screen block on the page")
    else:
        top, bottom = block_rows[0], block_rows[-1]
        columns = [x for x in range(width) if near(rows[top][x], BLOCK)]
        left, right = columns[0], columns[-1]
        inside = [rows[y][x] for y in range(top, bottom + 1) for x in range(left, right + 1)]
        dark = sum(1 for p in inside if max(p) < 160)
        marked = sum(1 for p in inside if near(p, MARK))
        if dark < 150:
            problems.append(f"the screen block is blank ({dark} dark pixels)")
        if marked < 50:
            problems.append(f"no marked field in the screen block ({marked} pixels)")
        if right >= width - 1:
            problems.append("the screen block runs off the page's right edge")
        # The frame's left line: the block's first column that holds a drawn pixel, dark from
        # the frame's first row to its last without a light pixel between.
        frame_x = next((x for x in range(left, right + 1)
                        if any(max(rows[y][x]) < 160 for y in range(top, bottom + 1))), None)
        if frame_x is None:
            problems.append("no frame in the screen block")
        else:
            line = [y for y in range(top, bottom + 1) if max(rows[y][frame_x]) < 160]
            gaps = (line[-1] - line[0] + 1) - len(line)
            if gaps:
                problems.append(f"the frame's left line has {gaps} light pixels between its rows")
            if line[-1] - line[0] + 1 < FRAME_ROWS * READABLE_ROW:
                problems.append(f"the drawing is too small to read ({line[-1] - line[0] + 1}"
                                f" pixels for {FRAME_ROWS} rows)")
        # The last columns of the block hold only its padding unless the drawing scrolls.
        edge = [rows[y][x] for y in range(top, bottom + 1) for x in range(right - 1, right + 1)]
        cut = any(max(p) < 160 for p in edge)
        if cut and not scrolls:
            problems.append("characters are cut at the screen block's right edge")
        if scrolls and not cut:
            problems.append("the drawing fits the window: it was shrunk, not scrolled")
    for problem in problems:
        print(f"FAIL: {path}: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
