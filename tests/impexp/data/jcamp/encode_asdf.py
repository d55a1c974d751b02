#!/usr/bin/env python3
"""Encodes spectra of known values as JCAMP-DX equidistant tables ("##XYDATA=(X++(Y..Y))") and
writes them, with the values they encode, beside this script. Written from the rules of the
format's ASCII forms, with Python's standard library only:

- AFFN: numbers in free format between blanks or commas, an exponent "E", a sign and digits;
- PAC: every ordinate led by its sign ("+" or "-"), nothing between them;
- SQZ: the sign and first digit of a number as one character: "@" for 0, "A" to "I" for 1 to 9,
  "a" to "i" for -1 to -9, then its other digits;
- DIF: the difference to the ordinate before, its sign and first digit as "%" for 0, "J" to "R"
  for 1 to 9, "j" to "r" for -1 to -9; a line starts with its first ordinate in SQZ form, and a
  line that ends in DIF form has its last ordinate repeated at the start of the next line (the Y
  check), whose abscissa is then that ordinate's; a table that ends in DIF form ends with a line
  of that last ordinate alone;
- DUP: a count after an item (an ordinate or a difference): "S" to "Z" for 1 to 8 and "s" for 9
  as its first digit, then its other digits; the item stands that many times in all.

Every line starts with the abscissa of its first ordinate, divided by ##XFACTOR=, in AFFN; the
ordinates are integers that ##YFACTOR= scales. Lines are at most 80 characters.

Writes forms_*.jdx (link files of 20 spectra each, one form each), forms_values.txt (one line per
spectrum: file, block from 0, the X of every point and every value, the scaled values written
as Python's repr of the double) and the damaged files damaged_*.jdx that the JCAMP-DX tests
import (each holds one fault; the tests say what the import must report). Run it with
python3 tests/impexp/data/jcamp/encode_asdf.py."""
import os
import random

OUT = os.path.dirname(os.path.abspath(__file__))
SPECTRA = 20
NPOINTS = 61


def sqz(n):
    d = str(abs(n))
    return ("@ABCDEFGHI" if n >= 0 else "@abcdefghi")[int(d[0])] + d[1:]


def dif(n):
    d = str(abs(n))
    return ("%JKLMNOPQR" if n >= 0 else "%jklmnopqr")[int(d[0])] + d[1:]


def dup(count):
    d = str(count)
    return "STUVWXYZs"[int(d[0]) - 1] + d[1:]


def affn(n, rng):
    """A free format number: mostly plain digits, some with a signed exponent."""
    if n != 0 and n % 100 == 0 and rng.random() < 0.7:
        m, e = n, 0
        while m % 10 == 0:
            m //= 10
            e += 1
        digits = str(abs(m))
        mant = digits[0] + ("." + digits[1:] if len(digits) > 1 else "")
        return "%s%sE+%02d" % ("-" if m < 0 else "", mant, e + len(digits) - 1)
    return str(n)


def with_dups(items):
    """Runs of equal items as the item and its count."""
    out, k = [], 0
    while k < len(items):
        run = 1
        while k + run < len(items) and items[k + run] == items[k]:
            run += 1
        out.append(items[k] + (dup(run) if run > 1 else ""))
        k += run
    return out


def ordinates(rng, n):
    """Integers with plateaus (runs for DUP), ramps (equal differences), zeros and jumps."""
    v = rng.randint(-3000, 3000)
    out = []
    while len(out) < n:
        r = rng.random()
        if r < 0.15:
            out += [v] * rng.randint(2, 12)
        elif r < 0.3:
            d = rng.randint(-60, 60)
            for _ in range(rng.randint(2, 10)):
                v += d
                out.append(v)
        elif r < 0.4:
            v = rng.choice([0, 5, -5, 523, -523, 500, 1200, -4500, 99999, -99999, 1000000])
            out.append(v)
        else:
            v += rng.randint(-900, 900)
            out.append(v)
    return out[:n]


def plain_line(form, x, ys, rng):
    if form == "AFFN":
        seps = [" "] * len(ys)
        if rng.random() < 0.2:
            seps = [rng.choice([" ", ",", ", "]) for _ in ys]
        return x + "".join(s + affn(y, rng) for s, y in zip(seps, ys))
    if form == "PAC":
        return x + "".join("%+d" % y for y in ys)
    items = [sqz(y) for y in ys]
    return x + "".join(with_dups(items) if form == "DUP" else items)


def table(form, xs, ys, rng, singles):
    """The table's lines; the lines that start at a point of `singles` hold that point alone."""
    lines, n = [], len(ys)
    if form in ("AFFN", "PAC", "SQZ", "DUP"):
        k = 0
        while k < n:
            want = 1 if k in singles else rng.randint(1, 14)
            cnt = min(want, n - k)
            while cnt > 1 and len(plain_line(form, xs[k], ys[k:k + cnt], random.Random(k))) > 80:
                cnt -= 1
            lines.append(plain_line(form, xs[k], ys[k:k + cnt], random.Random(k)))
            k += cnt
        return lines
    k = 0
    while k < n - 1:
        cnt = min(rng.randint(1, 16), n - 1 - k)  # differences after the first ordinate
        while True:
            items = [dif(ys[j] - ys[j - 1]) for j in range(k + 1, k + cnt + 1)]
            line = xs[k] + sqz(ys[k]) + "".join(with_dups(items) if form == "DIFDUP" else items)
            if len(line) <= 80 or cnt == 1:
                break
            cnt -= 1
        lines.append(line)
        k += cnt  # the next line repeats this line's last ordinate
    lines.append(xs[n - 1] + sqz(ys[n - 1]))  # the Y check of the last line
    return lines


HEADER = ("##TITLE=%s\r\n##JCAMP-DX=4.24\r\n##DATA TYPE=INFRARED SPECTRUM\r\n##ORIGIN=encode_asdf.py\r\n"
          "##OWNER=public domain\r\n##XUNITS=1/CM\r\n##YUNITS=ABSORBANCE\r\n##XFACTOR=%s\r\n"
          "##YFACTOR=%s\r\n##FIRSTX=%s\r\n##LASTX=%s\r\n##DELTAX=%s\r\n##NPOINTS=%d\r\n"
          "##XYDATA=(X++(Y..Y))\r\n")


def block(title, xfactor, yfactor, first, last, delta, lines):
    return (HEADER % (title, xfactor, yfactor, first, last, delta, len_points(lines)) +
            "".join(l + "\r\n" for l in lines) + "##END=\r\n")


_points = {}


def len_points(lines):
    return _points[id(lines)]


# file, form, FIRSTX, DELTAX, XFACTOR and how an abscissa is written
FILES = [
    ("forms_affn.jdx", "AFFN", 4000, -2, 1, lambda x: "%d" % x),
    ("forms_pac.jdx", "PAC", 1000, 1, 1, lambda x: "%d" % x),
    ("forms_sqz.jdx", "SQZ", 1000, 1, 1, lambda x: "%d" % x),
    ("forms_dup.jdx", "DUP", 3999.52, -0.482, 1, lambda x: "%d" % round(x)),  # rounded abscissas
    ("forms_dif.jdx", "DIF", 400.5, 0.25, 0.25, lambda x: "%d" % round(x / 0.25)),
    ("forms_difdup.jdx", "DIFDUP", 10000, 10, 1, lambda x: "%.1f" % x),
]
YFACTORS = ["1", "0.5", "0.25", "0.001", "1E-05", "2.5", "10"]


def main():
    rng = random.Random(20240611)
    values = []
    for name, form, first, delta, xfactor, xtext in FILES:
        xs_actual = [first + k * delta for k in range(NPOINTS)]
        xs = [xtext(x) for x in xs_actual]
        last = first + (NPOINTS - 1) * delta
        text = ("##TITLE=%s\r\n##JCAMP-DX=4.24\r\n##DATA TYPE=LINK\r\n##BLOCKS=%d\r\n" % (name, SPECTRA))
        for b in range(SPECTRA):
            ys = ordinates(rng, NPOINTS)
            singles = set()
            if form in ("SQZ", "DUP"):
                # Lines of one ordinate in 500..599 or -599..-500: "1003E23" is 1003, then 523.
                for _ in range(3):
                    p = rng.randrange(NPOINTS)
                    ys[p] = rng.choice([1, -1]) * rng.randint(500, 599)
                    singles.add(p)
                if b % 2 == 0:
                    ys[NPOINTS - 1] = rng.randint(500, 599)
                    singles.add(NPOINTS - 1)
            lines = table(form, xs, ys, rng, singles)
            _points[id(lines)] = NPOINTS
            yf = YFACTORS[b % len(YFACTORS)]
            text += block("%s %d" % (form, b + 1), "%g" % xfactor, yf, "%g" % first, "%g" % last,
                          "%g" % delta, lines)
            values.append("%s|%d|%s|%s" % (name, b, " ".join(repr(float(x)) for x in xs_actual),
                                            " ".join(repr(y * float(yf)) for y in ys)))
        text += "##END=\r\n"
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(text.encode("ascii"))
    with open(os.path.join(OUT, "forms_values.txt"), "w") as f:
        f.write("\n".join(values) + "\n")

    # Damaged files: one fault each, FIRSTX 1001 and a step of 1; the table starts at line 15.
    damaged = {
        # an abscissa where another is due (1004)
        "damaged_abscissa.jdx": (6, ["1001 1 2 3", "1010 4 5 6"]),
        # numbers cut off after their exponent's letter or sign
        "damaged_cutoff.jdx": (9, ["1001 1 2 3", "1004 4 5e 6", "1007 7 8 1e+"]),
        # two ordinates past NPOINTS
        "damaged_npoints.jdx": (4, ["1001 1 2 3 4 5 6"]),
        # a duplicate count far past NPOINTS
        "damaged_dup.jdx": (4, ["1001A" + dup(99999999)]),
        # the Y check of the third line (F, 6) differs from the second line's last value (5)
        "damaged_ycheck.jdx": (7, ["1001AJJ", "1003CJJ", "1005FJJ", "1007H"]),
    }
    for name, (n, lines) in damaged.items():
        _points[id(lines)] = n
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(block(name, "1", "1", "1001", "%d" % (1000 + n), "1", lines).encode("ascii"))
    # A header written as C's %g writes it (4000.46 for 4000.4567), with lines of more digits and
    # a step of -0.0004: the third line's abscissa is the one of the point after the one due.
    lines = ["4000.456700 1 2 3", "4000.455500 4 5 6", "4000.453900 7 8 9", "4000.453100 10 11 12"]
    _points[id(lines)] = 12
    with open(os.path.join(OUT, "damaged_rounded.jdx"), "wb") as f:
        f.write(block("damaged_rounded.jdx", "1", "1", "%g" % 4000.4567, "%g" % (4000.4567 - 11 * 0.0004),
                      "%g" % -0.0004, lines).encode("ascii"))


if __name__ == "__main__":
    main()
