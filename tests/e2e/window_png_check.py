#!/usr/bin/env python3
"""Looks at a browser's screenshot of the HTML report of a window: the window's frame (its dark
blue edge) is on the picture, every control's box (the faint outline each control carries)
lies inside it, at least as many boxes as the first page shows, and the sheet's strip of tabs
(the tabs not shown, in their darker grey) stands inside the window above the page's controls.

Usage: window_png_check.py PNG CONTROLS
Exit 0 when the picture passes, 1 with the reasons otherwise."""
import sys

from screen_png_check import read_png

FRAME = (0x0A, 0x24, 0x6A)  # .win's border and title bar
OUTLINE = (0xCF, 0xCB, 0xC3)  # .box's outline
TAB = (0xC0, 0xBC, 0xB4)  # a tab not shown


def boxes_of(pixels, colour):
    """The bounding boxes of the connected runs of one colour (4-neighbours)."""
    height, width = len(pixels), len(pixels[0])
    seen = [[False] * width for _ in range(height)]
    boxes = []
    for y in range(height):
        for x in range(width):
            if seen[y][x] or pixels[y][x] != colour:
                continue
            stack, box = [(x, y)], [x, y, x, y]
            seen[y][x] = True
            while stack:
                cx, cy = stack.pop()
                box = [min(box[0], cx), min(box[1], cy), max(box[2], cx), max(box[3], cy)]
                for nx, ny in ((cx + 1, cy), (cx - 1, cy), (cx, cy + 1), (cx, cy - 1)):
                    if 0 <= nx < width and 0 <= ny < height and not seen[ny][nx] \
                            and pixels[ny][nx] == colour:
                        seen[ny][nx] = True
                        stack.append((nx, ny))
            boxes.append(box)
    return boxes


def main():
    width, height, rows = read_png(sys.argv[1])
    wanted = int(sys.argv[2])
    pixels = rows
    problems = []
    frames = [b for b in boxes_of(pixels, FRAME) if b[2] - b[0] > 100 and b[3] - b[1] > 50]
    if not frames:
        print("FAIL: no window frame on the picture")
        return 1
    left, top, right, bottom = max(frames, key=lambda b: (b[2] - b[0]) * (b[3] - b[1]))
    controls = [b for b in boxes_of(pixels, OUTLINE) if b[2] - b[0] >= 3 and b[3] - b[1] >= 3]
    # The drawing below the window has no such outlines: every one found belongs to the window.
    outside = [b for b in controls if b[0] < left or b[2] > right or b[1] < top or b[3] > bottom]
    if outside:
        problems.append(f"{len(outside)} control boxes outside the window {left,top,right,bottom}: {outside[:3]}")
    if len(controls) < wanted:
        problems.append(f"{len(controls)} control boxes found, {wanted} expected")
    tabs = [b for b in boxes_of(pixels, TAB) if b[2] - b[0] >= 10]
    inside = [b for b in tabs if left <= b[0] and b[2] <= right and top <= b[1] and b[3] <= bottom]
    if not inside:
        problems.append("no strip of tabs inside the window")
    elif not any(b[1] > max(t[3] for t in inside) for b in controls):
        problems.append("no control stands below the strip of tabs")
    for problem in problems:
        print("FAIL: " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
