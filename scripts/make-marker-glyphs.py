#!/usr/bin/env python3
"""Writes src/plotting/MarkerGlyphs.cpp: the plot marker glyphs as text bitmaps (PBM, P1).

Twelve shapes in nine variants give 108 glyphs; glyph k is shape k % 12 in variant k // 12, drawn
the same way in the four sizes 11, 17, 23 and 33 pixels. Each size is one strip of glyphs side by
side, one glyph high; 1 is a marker pixel.
"""
import math
import sys

SIZES = [11, 17, 23, 33]
NUM_SHAPES = 12
NUM_VARIANTS = 9
R = 0.92  # radius of a shape in units of half the glyph


def polygon(pts):
    def inside(x, y):
        n = len(pts)
        wind = False
        j = n - 1
        for i in range(n):
            xi, yi = pts[i]
            xj, yj = pts[j]
            if (yi > y) != (yj > y):
                xc = xi + (y - yi) * (xj - xi) / (yj - yi)
                if x < xc:
                    wind = not wind
            j = i
        return wind
    return inside


def regular(n, rot, r=R):
    return polygon([(r * math.cos(rot + 2 * math.pi * i / n), r * math.sin(rot + 2 * math.pi * i / n))
                    for i in range(n)])


def star(r=R):
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * 0.45
        a = -math.pi / 2 + math.pi * i / 5
        pts.append((rr * math.cos(a), rr * math.sin(a)))
    return polygon(pts)


def shape(base, w):
    """The filled form of a shape; w is the stroke half-width of the line shapes."""
    if base == 0:
        return lambda x, y: x * x + y * y <= R * R
    if base == 1:
        return lambda x, y: abs(x) <= R * 0.85 and abs(y) <= R * 0.85
    if base == 2:
        return lambda x, y: abs(x) + abs(y) <= R
    if base == 3:
        return polygon([(0, -R), (R, R * 0.8), (-R, R * 0.8)])
    if base == 4:
        return polygon([(0, R), (R, -R * 0.8), (-R, -R * 0.8)])
    if base == 5:
        return polygon([(-R, 0), (R * 0.8, -R), (R * 0.8, R)])
    if base == 6:
        return polygon([(R, 0), (-R * 0.8, -R), (-R * 0.8, R)])
    if base == 7:
        return lambda x, y: (abs(x) <= w or abs(y) <= w) and abs(x) <= R and abs(y) <= R
    if base == 8:
        return lambda x, y: (abs(x - y) <= w * 1.42 or abs(x + y) <= w * 1.42) and abs(x) <= R * 0.8 and abs(y) <= R * 0.8
    if base == 9:
        return star()
    if base == 10:
        return regular(6, 0.0)
    if base == 11:
        return lambda x, y: ((abs(x) <= w or abs(y) <= w or abs(x - y) <= w * 1.42 or abs(x + y) <= w * 1.42)
                             and x * x + y * y <= R * R)
    raise ValueError(base)


def render(fn, size, scale=1.0):
    h = size / 2.0
    m = [[False] * size for _ in range(size)]
    for r in range(size):
        for c in range(size):
            x = (c + 0.5 - h) / h / scale
            y = (r + 0.5 - h) / h / scale
            m[r][c] = bool(fn(x, y))
    return m


def erode(m, k):
    size = len(m)
    for _ in range(k):
        n = [[False] * size for _ in range(size)]
        for r in range(size):
            for c in range(size):
                if not m[r][c]:
                    continue
                ok = True
                for dr, dc in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    rr, cc = r + dr, c + dc
                    if not (0 <= rr < size and 0 <= cc < size and m[rr][cc]):
                        ok = False
                n[r][c] = ok
        m = n
    return m


def minus(a, b):
    return [[a[r][c] and not b[r][c] for c in range(len(a))] for r in range(len(a))]


def union(a, b):
    return [[a[r][c] or b[r][c] for c in range(len(a))] for r in range(len(a))]


def glyph(k, size):
    base, variant = k % NUM_SHAPES, k // NUM_SHAPES
    px = 2.0 / size  # one pixel in shape units
    thick = max(1, round(size / 11))
    lines = base in (7, 8, 11)
    thin = shape(base, px * 0.5 * thick + 0.01)
    bold = shape(base, px * (1.0 + thick))
    filled = render(bold if lines else thin, size)
    outline = render(thin, size) if lines else minus(filled, erode(filled, thick))
    centre = render(lambda x, y: x * x + y * y <= (px * (1.2 + thick)) ** 2, size)
    if variant == 0:
        return outline
    if variant == 1:
        return filled
    if variant == 2:
        return union(outline, centre)
    if variant == 3:
        return render(bold if lines else thin, size, 0.55)
    if variant == 4:
        inner = render(thin, size, 0.5)
        return union(outline, inner if lines else minus(inner, erode(inner, 1)))
    if variant == 5:
        return union(outline, [[filled[r][c] and c < size // 2 for c in range(size)] for r in range(size)])
    if variant == 6:
        return union(outline, [[filled[r][c] and r > size // 2 for c in range(size)] for r in range(size)])
    if variant == 7:
        plus = render(lambda x, y: (abs(x) <= px * 0.5 * thick + 0.01 or abs(y) <= px * 0.5 * thick + 0.01)
                      and abs(x) <= 0.45 and abs(y) <= 0.45, size)
        return union(outline, plus)
    if variant == 8:
        small = render(thin, size, 0.6)
        return small if lines else minus(small, erode(small, 1))
    raise ValueError(variant)


def main(out):
    n = NUM_SHAPES * NUM_VARIANTS
    lines = ["// Generated by scripts/make-marker-glyphs.py; do not edit.",
             "// The plot marker glyphs: one text bitmap (PBM, P1) per size, glyphs side by side, 1 a marker pixel.",
             "", '#include "plotting/MarkerGlyphs.h"', "", "// clang-format off",
             "const char* const kMarkerGlyphPbm[kNumMarkerSizes] = {"]
    for size in SIZES:
        gl = [glyph(k, size) for k in range(n)]
        lines.append('    "P1\\n%d %d\\n"' % (n * size, size))
        for r in range(size):
            row = "".join("".join("1" if g[r][c] else "0" for c in range(size)) for g in gl)
            lines.append('    "%s\\n"' % row)
        lines[-1] += ","
    lines.append("};")
    lines.append("// clang-format on")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "src/plotting/MarkerGlyphs.cpp")
