#!/usr/bin/env python3
"""Writes JCAMP-DX equidistant tables as an instrument's encoder writes them, with Python's
standard library only, into tests/impexp/data/jcamp/: the header's FIRSTX, LASTX and DELTAX in
one of eight printf forms, each line led by the abscissa of its first ordinate divided by
##XFACTOR= and written in a form of its own (C's %.10g, %g, %.2f or %.4f, or as an integer
rounded or cut toward zero), ordinates as integers under a ##YFACTOR= or as decimals, in free
format or in the difference-duplicate form.

- axes_<form>.jdx: link files of six spectra of 300 points each, one file per header form; the
  blocks differ in their X factor and the form of their abscissas, among them abscissas that
  count steps under an X factor of the step and are rounded to six digits (to whole hundreds of
  steps where they count millions), and abscissas of two decimals under an X factor of 0.5 that
  span a hundred steps. Every one is valid: an import must read it without a question.
- axes_values.txt: one line for each spectrum: file, block from 0, the X every point is named after
  (from FIRSTX and LASTX as written) and every value, the scaled values written as Python's repr
  of the double.
- shifted_*.jdx: spectra whose lines, from one line on, start at the abscissa of the point after
  (or before) the one they hold: the values move by one point. shifted_expected.txt names, per
  file, the first line that shows it, its abscissa (to ten digits, as messages show numbers), the
  X due there (in the file's units) and the points from that line's first to the table's end.
- factor_*.jdx: spectra whose ##YFACTOR= or ##XFACTOR= gives no factor (0, a text, 0 in the
  second block of a link file): an import must refuse them, naming the factor.

Run from the repository root: python3 tests/reference/impexp_jcamp_axes.py"""
import os
import random
import sys

OUT = "tests/impexp/data/jcamp"
sys.path.insert(0, OUT)  # the squeezed, difference and duplicate forms as the forms' encoder writes them
from encode_asdf import dif, ordinates, sqz, with_dups  # noqa: E402
NPOINTS = 300

# The header forms and the axis (FIRSTX, step) of their file: whole and fractional first X.
HEADER_FORMS = [
    ("%.0f", "f0", 1000.5, 0.482),
    ("%.1f", "f1", 8000.84, -0.0125),
    ("%.2f", "f2", 4000.845, 0.00005),
    ("%.4f", "f4", 399.1928, 0.06),
    ("%.6f", "f6", 12500, -1.928),
    ("%g", "g", 4000, 0.06),
    ("%.10g", "g10", 4000, -0.06),
    ("%E", "e", 10000, -3.857),
]


def axis_values(first, step, n):
    return [first + k * step for k in range(n)]


def abscissa(form, x):
    if form == "round":
        return "%d" % round(x)
    if form == "cut":
        return "%d" % int(x)
    return form % x


def free_lines(xtexts, ordinates, rng):
    """Lines of 5 to 14 ordinates, at most 80 characters."""
    lines, k, n = [], 0, len(ordinates)
    while k < n:
        cnt = min(rng.randint(5, 14), n - k)
        while True:
            line = xtexts[k] + " " + " ".join(ordinates[k:k + cnt])
            if len(line) <= 80 or cnt == 1:
                break
            cnt -= 1
        lines.append(line)
        k += cnt
    return lines


def difdup_lines(xtexts, ys, rng):
    """Difference lines: each starts with its first ordinate in squeezed form; the next line
    starts at this line's last point again (the Y check); the table ends with that last point."""
    lines, k, n = [], 0, len(ys)
    while k < n - 1:
        cnt = min(rng.randint(4, 16), n - 1 - k)
        while True:
            items = [dif(ys[j] - ys[j - 1]) for j in range(k + 1, k + cnt + 1)]
            line = xtexts[k] + sqz(ys[k]) + "".join(with_dups(items))
            if len(line) <= 80 or cnt == 1:
                break
            cnt -= 1
        lines.append(line)
        k += cnt
    lines.append(xtexts[n - 1] + sqz(ys[n - 1]))
    return lines


def block(title, hform, first, step, n, xfactor, yfactor, lines):
    last = first + (n - 1) * step
    return ("##TITLE=%s\r\n##JCAMP-DX=4.24\r\n##DATA TYPE=INFRARED SPECTRUM\r\n##ORIGIN=impexp_jcamp_axes.py\r\n"
            "##OWNER=public domain\r\n##XUNITS=1/CM\r\n##YUNITS=ABSORBANCE\r\n##XFACTOR=%s\r\n##YFACTOR=%s\r\n"
            "##FIRSTX=%s\r\n##LASTX=%s\r\n##DELTAX=%s\r\n##NPOINTS=%d\r\n##XYDATA=(X++(Y..Y))\r\n%s##END=\r\n") % (
        title, xfactor, yfactor, hform % first, hform % last, hform % step, n,
        "".join(l + "\r\n" for l in lines))


def main():
    rng = random.Random(20270103)
    values = []
    for hform, tag, first, step, in HEADER_FORMS:
        name = "axes_%s.jdx" % tag
        xs = axis_values(first, step, NPOINTS)
        # the points are named after the header's FIRSTX and LASTX as written
        f_w, l_w = float(hform % first), float(hform % (first + (NPOINTS - 1) * step))
        named = [f_w + k * (l_w - f_w) / (NPOINTS - 1) for k in range(NPOINTS)]
        # (X factor as written, abscissa form, ordinates)
        writers = [
            ("1", "%.10g", "free"),
            ("%.10g" % abs(step), "%g", "free"),  # steps, rounded to six digits
            ("0.5", "%.2f", "decimals"),
            ("1", "round", "difdup"),
            ("2", "cut", "free"),
            ("10", "%.4f", "free"),
        ]
        text = "##TITLE=%s\r\n##JCAMP-DX=4.24\r\n##DATA TYPE=LINK\r\n##BLOCKS=%d\r\n" % (name, len(writers))
        for b, (xf, aform, yform) in enumerate(writers):
            xtexts = [abscissa(aform, x / float(xf)) for x in xs]
            ys = ordinates(rng, NPOINTS)
            if yform == "decimals":
                yf = "1"
                ords = ["%.3f" % (y / 1000) for y in ys]
                scaled = [float(o) for o in ords]
                lines = free_lines(xtexts, ords, rng)
            else:
                yf = ["0.001", "0.25", "2.5", "1E-05"][b % 4]
                scaled = [y * float(yf) for y in ys]
                lines = (difdup_lines(xtexts, ys, rng) if yform == "difdup"
                         else free_lines(xtexts, [str(y) for y in ys], rng))
            text += block("%s %d" % (tag, b + 1), hform, first, step, NPOINTS, xf, yf, lines)
            values.append("%s|%d|%s|%s" % (name, b, " ".join(repr(x) for x in named),
                                            " ".join(repr(v) for v in scaled)))
        text += "##END=\r\n"
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(text.encode("ascii"))
    with open(os.path.join(OUT, "axes_values.txt"), "w") as f:
        f.write("\n".join(values) + "\n")

    # Shifted lines: (file, header form, FIRSTX, step, abscissa form, X factor, the line from
    # which on the abscissas are one point off, and by how many points)
    shifted = [
        ("shifted_whole.jdx", "%g", 4000, 0.06, "%.10g", "1", 15, 1),  # whole-number first X
        ("shifted_whole_first.jdx", "%g", 4000, 0.06, "%.10g", "1", 0, 1),
        ("shifted_fraction.jdx", "%.4f", 399.1928, 0.482, "%.6f", "1", 9, -1),
        ("shifted_factor.jdx", "%.2f", 1000.5, 0.25, "round", "0.25", 12, 1),  # abscissas count steps
    ]
    expected = []
    for name, hform, first, step, aform, xf, from_line, by in shifted:
        xs = axis_values(first, step, NPOINTS)
        ys = ordinates(rng, NPOINTS)
        lines, starts, k = [], [], 0
        while k < NPOINTS:
            cnt = min(10, NPOINTS - k)
            starts.append(k)
            k += cnt
        for li, k in enumerate(starts):
            kx = k + (by if li >= from_line else 0)
            x = first + kx * step
            lines.append(abscissa(aform, x / float(xf)) + " " +
                         " ".join(str(y) for y in ys[k:k + 10]))
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(block(name, hform, first, step, NPOINTS, xf, "1", lines).encode("ascii"))
        table_line = 15 + from_line  # the table starts at line 15
        k = starts[from_line]
        expected.append("%s|%d|%.10g|%r|%d|%d" % (name, table_line, float(lines[from_line].split()[0]),
                                                 xs[k] / float(xf), k + 1, NPOINTS))
    with open(os.path.join(OUT, "shifted_expected.txt"), "w") as f:
        f.write("\n".join(expected) + "\n")

    # Factors that give no factor: every value (or X) would be 0.
    xs = axis_values(1000, 2, 40)
    ys = ordinates(rng, 40)
    lines = free_lines(["%d" % x for x in xs], [str(y) for y in ys], rng)
    factors = {
        "factor_y0.jdx": [("1", "0")],
        "factor_x0.jdx": [("0.0", "0.001")],
        "factor_ytext.jdx": [("1", "none")],
        "factor_link_y0.jdx": [("1", "0.5"), ("1", "0E+00")],  # the second block's
    }
    for name, blocks in factors.items():
        text = "".join(block("%s %d" % (name, b + 1), "%d", 1000, 2, 40, xf, yf, lines)
                       for b, (xf, yf) in enumerate(blocks))
        if len(blocks) > 1:
            text = ("##TITLE=%s\r\n##JCAMP-DX=4.24\r\n##DATA TYPE=LINK\r\n##BLOCKS=%d\r\n" % (name, len(blocks)) +
                    text + "##END=\r\n")
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(text.encode("ascii"))


if __name__ == "__main__":
    main()
