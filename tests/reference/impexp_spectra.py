#!/usr/bin/env python3
"""Writes the spectrum-format fixtures of the exchange tests from the published layouts, with
Python's struct module only: SPC files (new and old header, 16-bit, 32-bit and float values,
reversed X, an X array, a multifile with its own exponents) and JCAMP-DX tables (free, packed and
point forms, and tables whose header values have fewer digits than their lines' abscissas). Run
from the repository root; then run tests/reference/impexp_spectra/reference.mjs."""
import os
import struct

OUT = "tests/impexp/data/spectra"


def spc_new(path, flags, exp, xs, subfiles, first=400.0, last=408.0, xarray=None):
    """subfiles: list of (subfile exponent, stored values)."""
    np_ = len(subfiles[0][1])
    h = bytearray(512)
    struct.pack_into("<BBBb", h, 0, flags, 0x4B, 0, exp)
    struct.pack_into("<i", h, 4, np_)
    struct.pack_into("<dd", h, 8, first, last)
    struct.pack_into("<i", h, 24, len(subfiles))
    struct.pack_into("<BBB", h, 28, 3, 0, 0)  # nm
    body = bytearray()
    if xarray is not None:
        body += struct.pack("<%df" % np_, *xarray)
    for k, (sexp, values) in enumerate(subfiles):
        sub = bytearray(32)
        struct.pack_into("<Bb", sub, 0, 0, sexp)
        struct.pack_into("<ff", sub, 4, float(k), float(k + 1))
        struct.pack_into("<i", sub, 16, len(values))
        body += sub
        if sexp == -128 or (exp == -128 and not flags & 0x04):
            body += struct.pack("<%df" % np_, *values)
        elif flags & 0x01:
            body += struct.pack("<%dh" % np_, *values)
        else:
            body += struct.pack("<%di" % np_, *values)
    with open(os.path.join(OUT, path), "wb") as f:
        f.write(bytes(h) + bytes(body))


def spc_old(path, exp, first, last, values):
    h = bytearray(224)
    struct.pack_into("<BBh", h, 0, 0, 0x4D, exp)
    struct.pack_into("<fff", h, 4, float(len(values)), first, last)
    struct.pack_into("<BB", h, 16, 1, 0)  # cm-1
    sub = bytearray(32)
    data = bytearray()
    for v in values:  # the high 16-bit word first
        u = v & 0xFFFFFFFF
        data += struct.pack("<HH", u >> 16, u & 0xFFFF)
    with open(os.path.join(OUT, path), "wb") as f:
        f.write(bytes(h) + bytes(sub) + bytes(data))


def jcamp(path, body, npoints, first, last, yfactor="1.0", xfactor="1.0", delta=None):
    text = ("##TITLE=%s\r\n##JCAMP-DX=4.24\r\n##DATA TYPE=INFRARED SPECTRUM\r\n##XUNITS=1/CM\r\n"
            "##YUNITS=ABSORBANCE\r\n##XFACTOR=%s\r\n##YFACTOR=%s\r\n##FIRSTX=%s\r\n##LASTX=%s\r\n"
            "%s##NPOINTS=%d\r\n%s##END=\r\n") % (path, xfactor, yfactor, first, last,
                                                "" if delta is None else "##DELTAX=%s\r\n" % delta,
                                                npoints, body)
    with open(os.path.join(OUT, path), "wb") as f:
        f.write(text.encode("ascii"))


def rounded_header(path, x0, step, n, xformat, per_line, delta=True):
    """A free-form table whose header values are written as C's %g writes them (six significant
    digits), fewer than the abscissas of its lines have."""
    body = "##XYDATA=(X++(Y..Y))\r\n"
    ys = [(k * 37) % 101 - 50 for k in range(n)]
    for a in range(0, n, per_line):
        body += (xformat % (x0 + a * step)) + " " + " ".join("%d" % y for y in ys[a:a + per_line]) + "\r\n"
    jcamp(path, body, n, "%g" % x0, "%g" % (x0 + (n - 1) * step), delta="%g" % step if delta else None)


def sqz(v):
    """A value in squeezed form: its sign and first digit as one character."""
    d = str(abs(v))
    return ("@ABCDEFGHI" if v >= 0 else "@abcdefghi")[int(d[0])] + d[1:]


def dif(v):
    """A difference in difference form."""
    d = str(abs(v))
    return ("%JKLMNOPQR" if v >= 0 else "%jklmnopqr")[int(d[0])] + d[1:]


def dup(n):
    """A repeat count in duplicate form (the item before, n times in all)."""
    d = str(n)
    return "STUVWXYZs"[int(d[0]) - 1] + d[1:]


def with_dups(items):
    """Runs of equal items as the item and its count."""
    out, k = [], 0
    while k < len(items):
        n = 1
        while k + n < len(items) and items[k + n] == items[k]:
            n += 1
        out.append(items[k] + (dup(n) if n > 1 else ""))
        k += n
    return out


def compressed_table(xs, ys, form, per_line=6):
    """An equidistant table in the squeezed, difference or duplicate forms. Difference lines end
    with the Y check: the next line starts at the last point of the line before, and a last line
    holds the last point alone."""
    body = "##XYDATA=(X++(Y..Y))\r\n"
    n = len(ys)
    if form in ("SQZ", "DUP"):
        for a in range(0, n, per_line):
            items = [sqz(v) for v in ys[a:a + per_line]]
            body += "%d%s\r\n" % (xs[a], "".join(with_dups(items) if form == "DUP" else items))
        return body
    a = 0
    while a < n - 1:
        b = min(a + per_line, n - 1)
        items = [dif(ys[k] - ys[k - 1]) for k in range(a + 1, b + 1)]
        body += "%d%s%s\r\n" % (xs[a], sqz(ys[a]), "".join(with_dups(items) if form == "DIFDUP" else items))
        a = b
    body += "%d%s\r\n" % (xs[n - 1], sqz(ys[n - 1]))
    return body


def main():
    os.makedirs(OUT, exist_ok=True)
    spc_new("spc_16bit.spc", 0x01, 18, None, [(18, [100, -200, 300, -400, 500])])
    spc_new("spc_32bit.spc", 0x00, 10, None, [(10, [1000000, -2000000, 3, 4, 123456789])])
    spc_new("spc_float.spc", 0x00, -128, None, [(-128, [0.5, 1.25, -2.0, 3.75, 1e-3])])
    spc_new("spc_reversed.spc", 0x00, -128, None, [(-128, [5.0, 4.0, 3.0, 2.0, 1.0])],
            first=408.0, last=400.0)
    spc_new("spc_xarray.spc", 0x80, -128, None, [(-128, [1.0, 2.0, 3.0, 4.0, 5.0])],
            xarray=[410.0, 409.0, 407.5, 405.0, 401.0])
    spc_new("spc_multi.spc", 0x04, 0, None,
            [(8, [256, 512, 768, -1024, 1280]), (12, [16, 32, 48, 64, -80])])
    spc_old("spc_old.spc", 16, 1000.0, 1004.0, [65536, 131072, -65536, 98304, 327680])

    affn = "##XYDATA=(X++(Y..Y))\r\n"
    vals = [0.125 * k - 1.5 for k in range(20)]
    for k in range(0, 20, 8):
        affn += "%d %s\r\n" % (400 + 2 * k, " ".join("%g" % (v / 0.001) for v in vals[k:k + 8]))
    jcamp("jcamp_affn.jdx", affn, 20, "400", "438", yfactor="0.001")
    pac = "##XYDATA=(X++(Y..Y))\r\n"
    for k in range(0, 20, 5):
        pac += "%d%s\r\n" % (1000 + k, "".join("%+d" % (3 * j - 25) for j in range(k, k + 5)))
    jcamp("jcamp_pac.jdx", pac, 20, "1000", "1019", yfactor="0.5")
    pts = "##XYPOINTS=(XY..XY)\r\n"
    xs = [400.5, 401.25, 403.0, 410.75]
    for x, y in zip(xs, [1.5, -2.25, 3.125, 0.0625]):
        pts += "%g, %g;\r\n" % (x, y)
    jcamp("jcamp_points.jdx", pts, 4, "400.5", "410.75", yfactor="1.0")
    ys = [0, 5, 5, 5, 12, 20, 20, -3, -3, -3, -3, 100, 1000, 999, 998, 997, 996, 50, 0, 0, 0, 7]
    xs = [500 + k for k in range(len(ys))]
    rounded_header("jcamp_gdelta.jdx", 399.1928, 0.000176, 40, "%.4f", 10)
    rounded_header("jcamp_glast.jdx", 2500.04321, 0.00217, 60, "%.5f", 8, delta=False)
    rounded_header("jcamp_gdown.jdx", 4000.4567, -0.0004, 50, "%.6f", 7)
    for form in ("SQZ", "DUP", "DIF", "DIFDUP"):
        jcamp("jcamp_%s.jdx" % form.lower(), compressed_table(xs, ys, form), len(ys), "500", "521",
              yfactor="0.25")


if __name__ == "__main__":
    main()
