#!/usr/bin/env python3
"""Looks at a browser's screenshot of an HTML report whose topmost marked field is drawn with
the "_" Id character right above another field: its underscores show as a line across the
field's cells, and no marking line runs along the field's top or bottom to hide them.

Usage: underscore_png_check.py PNG
Exit 0 when the picture passes, 1 with the reasons otherwise."""
import sys

from screen_png_check import MARK, near, read_png

MARKING = (0xB0, 0x78, 0x00)  # the colour of an entry field's edges


def main():
    width, height, rows = read_png(sys.argv[1])
    problems = []
    marked = [y for y in range(height) if any(near(p, MARK) for p in rows[y])]
    if not marked:
        problems.append("no marked field")
    else:
        top = marked[0]
        xs = [x for x in range(width) if near(rows[top][x], MARK)]
        left, right = xs[0] + 2, xs[-1] - 2  # the field's inner cells, clear of its side edges
        span = right - left + 1
        band = range(max(top - 2, 0), min(top + 40, height))
        lines = [y for y in band if sum(1 for x in range(left, right + 1)
                                        if max(rows[y][x]) < 160) >= span * 0.9]
        edges = [y for y in band if sum(1 for x in range(left, right + 1)
                                        if near(rows[y][x], MARKING)) >= span * 0.9]
        if not lines:
            problems.append("the underscores do not show as a line")
        if edges:
            problems.append(f"a marking line runs along the field at rows {edges}")
    for problem in problems:
        print(f"FAIL: {sys.argv[1]}: {problem}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
