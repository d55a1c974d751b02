#!/usr/bin/env python3
"""Writes JCAMP-DX equidistant tables as an instrument's encoder writes them, with Python's
standard library (the digits files also with numpy, and --random with scipy), into
tests/impexp/data/jcamp/: the header's FIRSTX, LASTX and DELTAX in one of eight printf forms,
each line led by the abscissa of its first ordinate divided by ##XFACTOR= and written in a form
of its own (C's %.10g, %g, %.2f or %.4f, or as an integer rounded or cut toward zero),
ordinates as integers under a ##YFACTOR= or as decimals, in free format or in the
difference-duplicate form.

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
- digits_<axis>.jdx: link files of seven spectra of 80 points on one axis each, the header of
  each block in one of the forms %.3g to %.17g, so that FIRSTX or LASTX comes out whole where the
  form has few digits (4000 for 3999.64 under %.4g, 12000 for 12000.3 under %.5g, 101 for 100.7
  under %.3g) or is whole; the lines' abscissas in forms of many and few digits (%.17g to %.3g,
  %.2f, rounded, cut). Every one is valid; digits_values.txt lists them as axes_values.txt does
  (the points named after the first block's FIRSTX and LASTX).
- digits_shifted_*.jdx: shifted lines under such headers (a whole 4000, 12000, 101 or 3000
  among them, and a %.17g header that shows a shift of the first line), with
  digits_shifted_expected.txt in the form of shifted_expected.txt.
- factor_under_*.jdx: ##YFACTOR= of 1E-50 and 1E-45 (every value, or some, below the normal
  single-precision range) and a point table whose ##XFACTOR= of 1E-45 takes its X values there.

The digits files are read back with numpy: each line's abscissa, times ##XFACTOR=, is checked
against numpy's axis (FIRSTX + k * step in double precision) to the digits it is written with,
and the shifted line of each shifted file is the first that numpy finds off.

python3 tests/reference/impexp_jcamp_axes.py --random N DIR writes N random files of that kind
(header forms %.3g to %.17g, random axes, line forms and shifts) into DIR with DIR/expected.txt,
for a check that is not committed: per file "valid", or the shifted line and whether the digits
show the shift by then (a linear-programming check by scipy of whether any straight axis fits the
header and the lines up to it).

Run from the repository root: python3 tests/reference/impexp_jcamp_axes.py"""
import math
import os
import random
import re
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

    digits_files()
    factor_under_files()


# --- headers of few digits -------------------------------------------------------------------

DIGIT_FORMS = [("%.3g", "g3"), ("%.4g", "g4"), ("%.5g", "g5"), ("%g", "g6"), ("%.8g", "g8"),
               ("%.10g", "g10"), ("%.17g", "g17")]
DIGIT_POINTS = 80
# (FIRSTX, step): ends that come out whole under forms of few digits, and whole ends
# (file tag, FIRSTX, step): ends that come out whole under forms of few digits, and whole ends
DIGIT_AXES = [
    ("3999", 3999.64, -0.06),  # 4000 under %.4g, 4e+03 under %.3g
    ("12000", 12000.3, 1.928),  # 12000 under %.5g
    ("101", 100.7, 0.482),  # 101 under %.3g
    ("4000", 4000, 0.06),  # a whole first X, a fractional last X
    ("3000", 3000, -2),  # whole ends
    ("900", 899.96, 0.5),  # 900 under %.3g and %.4g
    ("1300", 1234.5678, (1300 - 1234.5678) / (DIGIT_POINTS - 1)),  # a whole last X
    ("9999", 9999.7, 0.3),  # 1e+04 under %.4g
]
LINE_FORMS = ["%.10g", "%.17g", "%g", "%.4g", "%.3g", "%.2f", "round", "cut"]
LINE_FACTORS = ["1", "1", "0.5", "1", "2", "1", "1", "10"]
NUMBER = re.compile(r"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]\d+)?")


def lines_with_points(xtexts, ys, rng, difdup, per_line=None):
    """The lines of a table and the point of each line's first ordinate (free format lines of 5 to
    14 ordinates or of per_line, or difference-duplicate lines, whose Y check repeats the point
    before)."""
    lines, ks, k, n = [], [], 0, len(ys)
    if not difdup:
        while k < n:
            cnt = min(per_line or rng.randint(5, 14), n - k)
            lines.append(xtexts[k] + " " + " ".join(str(y) for y in ys[k:k + cnt]))
            ks.append(k)
            k += cnt
        return lines, ks
    while k < n - 1:
        cnt = min(rng.randint(4, 16), n - 1 - k)
        items = [dif(ys[j] - ys[j - 1]) for j in range(k + 1, k + cnt + 1)]
        lines.append(xtexts[k] + sqz(ys[k]) + "".join(with_dups(items)))
        ks.append(k)
        k += cnt
    lines.append(xtexts[n - 1] + sqz(ys[n - 1]))
    ks.append(n - 1)
    return lines, ks


def written_unit(text):
    """One unit of the last written digit of a number's text."""
    m = NUMBER.match(text)
    mant, exp = m.group(1), int(m.group(2)[1:]) if m.group(2) else 0
    frac = len(mant.split(".")[1]) if "." in mant else 0
    return 10.0 ** (exp - frac)


def first_line_off(lines, ks, truth, xf, aform):
    """numpy's reading of each line's abscissa, times the X factor, against numpy's axis: the
    index of the first line whose abscissa is not its first point's X to the digits it is
    written with (rounded, or cut toward zero for "cut"); None when every line fits."""
    import numpy as np
    for i, (line, k) in enumerate(zip(lines, ks)):
        text = NUMBER.match(line).group(0)
        v, u, x = np.float64(text), written_unit(text), truth[k] / np.float64(xf)
        tiny = 1e-9 * u + 4 * np.spacing(abs(x))
        fits = (0 <= abs(x) - abs(v) < u + tiny) if aform == "cut" else abs(v - x) <= 0.5 * u + tiny
        if not fits:
            return i
    return None


def digits_block(rng, title, hform, first, step, n, aform, xf, shift_from=None, by=0, per_line=None):
    """One data block, numpy's X of every point, the X each point is named after, the scaled
    values, the lines and their first points."""
    import numpy as np
    truth = np.float64(first) + np.arange(n, dtype=np.float64) * np.float64(step)
    last = first + (n - 1) * step
    xtexts = [abscissa(aform, x / float(xf)) for x in truth.tolist()]
    ys = ordinates(rng, n)
    yf = rng.choice(["1", "0.25"])
    lines, ks = lines_with_points(xtexts, ys, rng, shift_from is None and rng.random() < 0.25, per_line)
    if shift_from is not None:  # from that line on, each line starts at the abscissa of another point
        for i in range(shift_from, len(lines)):
            k = ks[i] + by
            text = abscissa(aform, (first + k * step) / float(xf))
            lines[i] = text + lines[i][len(NUMBER.match(lines[i]).group(0)):]
    f_w, l_w = np.float64(hform % first), np.float64(hform % last)
    named = f_w + np.arange(n) * ((l_w - f_w) / (n - 1))
    text = block(title, hform, first, step, n, xf, yf, lines)
    return text, truth, named, [y * float(yf) for y in ys], lines, ks


def digits_files():
    rng = random.Random(20270219)
    values = []
    for ai, (tag, first, step) in enumerate(DIGIT_AXES):
        name = "digits_%s.jdx" % tag
        text = "##TITLE=%s\r\n##JCAMP-DX=4.24\r\n##DATA TYPE=LINK\r\n##BLOCKS=%d\r\n" % (name, len(DIGIT_FORMS))
        for bi, (hform, htag) in enumerate(DIGIT_FORMS):
            aform, xf = LINE_FORMS[(bi + ai) % 8], LINE_FACTORS[(bi + 3 * ai) % 8]
            b, truth, named, scaled, lines, ks = digits_block(
                rng, "%s %s" % (tag, htag), hform, first, step, DIGIT_POINTS, aform, xf)
            assert first_line_off(lines, ks, truth, xf, aform) is None, (name, bi)
            text += b
            if bi == 0:  # every point is named after the first block's FIRSTX and LASTX
                names = " ".join("%.12g" % x for x in named)
            values.append("%s|%d|%s|%s" % (name, bi, names, " ".join(repr(v) for v in scaled)))
        text += "##END=\r\n"
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(text.encode("ascii"))
    with open(os.path.join(OUT, "digits_values.txt"), "w") as f:
        f.write("\n".join(values) + "\n")

    # (file, header form, FIRSTX, step, abscissa form, X factor, the first shifted line, by)
    shifted = [
        ("digits_shifted_4000.jdx", "%.4g", 3999.64, -0.0617, "%.10g", "1", 6, 1),
        ("digits_shifted_12000.jdx", "%.5g", 12000.3, 1.928, "%.10g", "1", 4, -1),
        ("digits_shifted_101.jdx", "%.3g", 100.7, 0.482, "%.2f", "1", 5, 1),
        ("digits_shifted_3000.jdx", "%.4g", 3000, -2, "round", "1", 0, 1),
        ("digits_shifted_4e3.jdx", "%.3g", 3999.64, -0.0617, "%.10g", "1", 8, 1),
        ("digits_shifted_g17.jdx", "%.17g", 4000, 0.06, "%.10g", "1", 0, 1),
    ]
    expected = []
    for name, hform, first, step, aform, xf, from_line, by in shifted:
        b, truth, _, _, lines, ks = digits_block(rng, name, hform, first, step, 300, aform, xf, from_line, by, 10)
        assert first_line_off(lines, ks, truth, xf, aform) == from_line, name
        # every shifted line's digits show a step beside the header and the lines before the first
        # (no straight axis fits them): Yes imports every point from there on as missing
        header = (hform % first, hform % (first + 299 * step), hform % step)
        for i in range(from_line, len(lines)):
            steps = list(axis_constraints(header, lines[:from_line] + [lines[i]], ks[:from_line] + [ks[i]], xf, 300))
            assert not feasible(*steps[-1][2:]), (name, i)
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(b.encode("ascii"))
        k = ks[from_line]
        lo, hi = due_range(header, lines[:from_line], ks[:from_line], xf, 300, k)
        expected.append("%s|%d|%.10g|%r|%d|%d|%r|%r" % (
            name, 15 + from_line, float(NUMBER.match(lines[from_line]).group(0)), float(truth[k]) / float(xf), k + 1,
            300, lo, hi))
    with open(os.path.join(OUT, "digits_shifted_expected.txt"), "w") as f:
        f.write("\n".join(expected) + "\n")

def factor_under_files():
    """Y factors that take values below the normal single-precision range, and an X factor that
    takes a point table's X values there; factor_under_expected.txt: per block of the Y files
    the values as numpy's float32 of the double product, how many of the values that are not 0
    in the file became 0, and how many became subnormal floats that do not hold the digits they
    are written with (the float is further from the product than half a unit of the last of the
    significant digits of the written ordinate)."""
    import numpy as np
    rng = random.Random(20270220)
    tiny = np.finfo(np.float32).tiny
    expected = []

    def y_block(name, b, yf, ys):
        xs = [1000 + 2 * k for k in range(len(ys))]
        lines = free_lines(["%d" % x for x in xs], [str(y) for y in ys], rng)
        v = np.array(ys, dtype=np.float64) * np.float64(yf)
        f32 = np.float32(v)
        zeros = fewer = 0
        for y, p, f in zip(ys, v, f32):
            if y == 0 or abs(f) >= tiny:
                continue
            if f == 0:
                zeros += 1
                continue
            digits = len(np.format_float_scientific(np.float64(y), unique=True, trim="-").split("e")[0]
                         .replace("-", "").replace(".", ""))
            unit = 10.0 ** (np.floor(np.log10(abs(p))) - digits + 1)
            fewer += abs(np.float64(f) - p) > 0.5 * unit
        expected.append("%s|%d|%d|%d|%s" % (name, b, zeros, fewer, " ".join(repr(float(x)) for x in f32)))
        return block("%s %d" % (name, b + 1), "%d", 1000, 2, len(ys), "1", yf, lines)

    ys = ordinates(rng, 40)
    ys[3] = ys[17] = 0  # zeros stay 0 without a word
    with open(os.path.join(OUT, "factor_under_y50.jdx"), "wb") as f:
        f.write(y_block("factor_under_y50.jdx", 0, "1E-50", ys).encode("ascii"))
    # 1E-45 in the first of two blocks: 11754944 and more stay normal; smaller values become
    # subnormal, and those of few digits keep them (7 as 7.006e-45)
    ys = ([0, 1, 3, 7, -60, 523, 98765, 1234567, -7654321, 11754944, 123456789] * 4)[:40]
    rng.shuffle(ys)
    text = ("##TITLE=factor_under_y45.jdx\r\n##JCAMP-DX=4.24\r\n##DATA TYPE=LINK\r\n##BLOCKS=2\r\n" +
            y_block("factor_under_y45.jdx", 0, "1E-45", ys) +
            y_block("factor_under_y45.jdx", 1, "0.001", ordinates(rng, 40)) + "##END=\r\n")
    with open(os.path.join(OUT, "factor_under_y45.jdx"), "wb") as f:
        f.write(text.encode("ascii"))
    with open(os.path.join(OUT, "factor_under_expected.txt"), "w") as f:
        f.write("\n".join(expected) + "\n")

    # a point table whose X factor takes its X values below the normal range
    pts = " ".join("%d, %d;" % (400 + 2 * k, y) for k, y in enumerate(ordinates(rng, 12)))
    text = ("##TITLE=factor_under_x45.jdx\r\n##JCAMP-DX=4.24\r\n##DATA TYPE=INFRARED SPECTRUM\r\n"
            "##ORIGIN=impexp_jcamp_axes.py\r\n##OWNER=public domain\r\n##XUNITS=1/CM\r\n"
            "##YUNITS=ABSORBANCE\r\n##XFACTOR=1E-45\r\n##YFACTOR=1\r\n##FIRSTX=400\r\n##LASTX=422\r\n"
            "##NPOINTS=12\r\n##XYPOINTS=(XY..XY)\r\n%s\r\n##END=\r\n" % pts)
    with open(os.path.join(OUT, "factor_under_x45.jdx"), "wb") as f:
        f.write(text.encode("ascii"))


# --- the random check (not committed) ----------------------------------------------------------

def significant_digits(text):
    """The significant digits a number's text shows: a whole number all its digits, a decimal
    from its first digit that is not 0 to its last, an exponent form its mantissa's."""
    m = NUMBER.match(text.strip())
    mant = m.group(1).lstrip("+-")
    digits = mant.replace(".", "").lstrip("0")
    if "." not in mant and not m.group(2):
        return max(len(digits), 1)
    return max(len(digits), 1)


def header_error(text, alike, others):
    """How far a header value may lie from the true one by the digits of its header: a decimal
    to half its last digit; a whole number or an exponent form to half a unit of the last of the
    significant digits that it or the other end of the axis shows (the most of them), no finer
    than the finest decimals of the header's other values; a header without decimals or an
    exponent counts its whole numbers to half a unit."""
    t = text.strip()
    m = NUMBER.match(t)
    point, exp = "." in m.group(1), m.group(2) is not None
    own = written_unit(t)
    if point and not exp:
        return 0.5 * own
    fractional = [o for o in others if o and ("." in o or "e" in o.lower())]
    if not fractional and not exp:
        return 0.5
    fine = min([written_unit(o) for o in fractional] or [float("inf")])
    n = max(significant_digits(t), significant_digits(alike) if alike else 0)
    lead = abs(float(t))
    e = int(math.floor(math.log10(lead))) if lead > 0 else 0
    if not exp:
        e = len(m.group(1).lstrip("+-").lstrip("0") or "0") - 1
    return 0.5 * min(own, max(fine if fine != float("inf") else 0, 10.0 ** (e - n + 1)))


def slack(x, step):
    return min(abs(x) * 2.0 ** -22, 0.25 * abs(step)) + 1e-12 * (1 + abs(x))


def axis_constraints(header, lines, ks, xf, n):
    """The straight axes f = F + a, d = D + b that the header (FIRSTX, LASTX, DELTAX as written)
    and the lines allow, as A (a, b) <= c: F, D, the rows and bounds of the header's, and then
    after each line the rows and bounds of the header and the lines up to it."""
    sf, sl, sd = header
    F, L, D = float(sf), float(sl), float(sd)
    eF = header_error(sf, sl, [sl, sd]) + slack(F, D)
    eL = header_error(sl, sf, [sf, sd]) + slack(L, D)
    eD = header_error(sd, "", [sf, sl]) + slack(D, D)
    rows, rhs = [], []

    def between(ca, cb, lo, hi):  # lo <= ca * a + cb * b <= hi
        rows.extend([[ca, cb], [-ca, -cb]])
        rhs.extend([hi, -lo])

    between(1, 0, -eF, eF)
    between(1, n - 1, L - (F + (n - 1) * D) - eL, L - (F + (n - 1) * D) + eL)
    between(0, 1, -eD, eD)
    yield F, D, rows, rhs
    for line, k in zip(lines, ks):
        text = NUMBER.match(line).group(0)
        t, u = float(text), written_unit(text)
        lo, hi = (t - 0.5 * u, t + u) if t > 0 else (t - u, t + 0.5 * u)
        lo, hi = sorted((lo * float(xf), hi * float(xf)))
        s = slack(t * float(xf), D)
        between(1, k, lo - s - (F + k * D), hi + s - (F + k * D))
        yield F, D, rows, rhs


def feasible(rows, rhs):
    from scipy.optimize import linprog
    r = linprog([0, 0], A_ub=rows, b_ub=rhs, bounds=[(None, None), (None, None)], method="highs")
    return r.status != 2


def first_contradiction(header, lines, ks, xf, n):
    """The index of the first line at which no straight axis fits the header and the lines up to
    it (scipy's linprog), or None."""
    steps = axis_constraints(header, lines, ks, xf, n)
    next(steps)
    for i, (_, _, rows, rhs) in enumerate(steps):
        if not feasible(rows, rhs):
            return i
    return None


def due_range(header, lines, ks, xf, n, k):
    """The lowest and highest X of point k, in the file's units, over the straight axes that the
    header and the lines allow (scipy's linprog)."""
    from scipy.optimize import linprog
    for F, D, rows, rhs in axis_constraints(header, lines, ks, xf, n):
        pass
    ends = []
    for sign in (1, -1):
        r = linprog([sign, sign * k], A_ub=rows, b_ub=rhs, bounds=[(None, None), (None, None)], method="highs")
        assert r.status == 0
        ends.append((F + k * D + sign * r.fun) / float(xf))
    return min(ends), max(ends)


def random_files(count, out):
    rng = random.Random(20270221)
    os.makedirs(out, exist_ok=True)
    rows = []
    line_forms = ["%%.%dg" % d for d in range(3, 18)] + ["%%.%df" % d for d in range(0, 7)] + ["round", "cut"]
    for i in range(count):
        hform = "%%.%dg" % rng.randint(3, 17)
        n = rng.randint(40, 400)
        mag = rng.choice([100, 1000, 10000])
        first = rng.uniform(0.5, 9.9) * mag
        if rng.random() < 0.4:
            first = float(round(first, -rng.randint(0, 2)))
        step = rng.choice([1, -1]) * 10 ** rng.uniform(-3, 0.7)
        if rng.random() < 0.3:  # a whole last X
            last = float(round(first + (n - 1) * step))
            step = (last - first) / (n - 1)
        aform = rng.choice(line_forms)
        xf = rng.choice(["1", "1", "1", "0.5", "2", "10"])
        name = "random_%04d.jdx" % i
        shift_from, by = None, 0
        if rng.random() < 0.5:
            nlines = max(1, n // 10)
            shift_from, by = rng.randint(0, nlines - 1), rng.choice([1, -1])
        b, truth, _, _, lines, ks = digits_block(rng, name, hform, first, step, n, aform, xf, shift_from, by)
        with open(os.path.join(out, name), "wb") as f:
            f.write(b.encode("ascii"))
        header = (hform % first, hform % (first + (n - 1) * step), hform % step)
        off = first_line_off(lines, ks, truth, xf, aform)
        contradiction = first_contradiction(header, lines, ks, xf, n)
        if shift_from is None:
            assert off is None and contradiction is None, (name, off, contradiction)
            rows.append("%s|valid|%s|%s" % (name, hform, aform))
        else:
            shows = "-" if contradiction is None else str(15 + contradiction)
            rows.append("%s|shifted|%d|%s|%s|%s|%s" % (name, 15 + shift_from if off is not None else -1, shows,
                                                        hform, aform, " ".join(header)))
    with open(os.path.join(out, "expected.txt"), "w") as f:
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--random":
        random_files(int(sys.argv[2]), sys.argv[3])
    else:
        main()
