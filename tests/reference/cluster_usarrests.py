#!/usr/bin/python3
# K-means references of the clustering library on the USArrests data
# (tests/appcore/reference/data/usarrests.csv) scaled as R's scale() and held in single
# precision, written from the rules alone (Python 3, numpy for single precision): the combined
# generator of L'Ecuyer (moduli 2147483563 and 2147483399, multipliers 40014 and 40692, first
# virtual generator) seeded with two 15-bit values of the short generator x = 214013 x + 2531011
# (mod 2^32) started at the clock's seconds; random starts from a permutation (one row per
# cluster, the others uniform); each distance's row preparation (rank, centre, scale to root
# mean square 1); mean centres summed in single precision; rows moved to a strictly nearer
# centre in row order unless alone; the first pass with the smallest total kept.
# Writes tests/plugins/cluster/core/UsArrestsKMeansReference.inc.
import math

import numpy as np

ROOT = __file__.rsplit("/tests/", 1)[0]
f32 = np.float32
M1, M2 = 2147483563, 2147483399
SECONDS = 1718000000
CASES = [(3, 5, letter) for letter in "ebcauxsk"] + [(1, 2, "e"), (7, 4, "c"), (50, 1, "e")]


class Generator:
    def __init__(self, seconds):
        x = seconds

        def short():
            nonlocal x
            while True:
                x = (x * 214013 + 2531011) & 0xFFFFFFFF
                if (x >> 16) & 0x7FFF:
                    return (x >> 16) & 0x7FFF

        self.s1 = short()
        self.s2 = short()

    def next(self):
        self.s1 = 40014 * self.s1 % M1
        self.s2 = 40692 * self.s2 % M2
        z = self.s1 - self.s2
        return z + M1 - 1 if z < 1 else z

    def uniform(self, low, high):
        if low == high:
            return low
        r = high - low + 1
        while True:
            v = self.next() - 1
            if v <= 2147483561 // r * r:
                return low + v % r

    def start(self, k, n):
        order = list(range(n))
        for i in range(1, n + 1):
            j = self.uniform(i, n)
            order[i - 1], order[j - 1] = order[j - 1], order[i - 1]
        ids = [0] * n
        for q, row in enumerate(order):
            ids[row] = q if q < k else self.uniform(0, k - 1)
        return ids


def ranks(v):
    order = sorted(range(len(v)), key=lambda i: v[i])
    r = [0.0] * len(v)
    i = 0
    while i < len(v):
        g = 1
        while i + g < len(v) and v[order[i + g]] == v[order[i]]:
            g += 1
        for q in range(i, i + g):
            r[order[q]] = float(i + (g - 1) // 2)
        i += g
    return r


def prepare(row, letter):
    v = [float(a) for a in row]
    if letter in "sk":
        v = ranks(v)
    if letter in "acs":
        mean = sum(v) / len(v)
        v = [float(f32(a - mean)) for a in v]
    if letter in "acsux":
        s = math.sqrt(sum(a * a for a in v) / len(v))
        v = [float(f32(a / s)) for a in v]
    return v


def distance(letter, x, y):
    p = len(x)
    if letter == "b":
        return float(f32(sum(abs(a - b) for a, b in zip(x, y)) / p))
    if letter in "ca":
        sx, sy = sum(x), sum(y)
        vx = sum(a * a for a in x) - sx * sx / p
        vy = sum(b * b for b in y) - sy * sy / p
        if not vx > 0 or not vy > 0:
            return 1.0
        r = (sum(a * b for a, b in zip(x, y)) - sx * sy / p) / math.sqrt(vx * vy)
        return float(f32(1 - (abs(r) if letter == "a" else r)))
    if letter in "ux":
        sxx, syy = sum(a * a for a in x), sum(b * b for b in y)
        if sxx == 0 or syy == 0:
            return 1.0
        r = sum(a * b for a, b in zip(x, y)) / math.sqrt(sxx * syy)
        return float(f32(1 - (abs(r) if letter == "x" else r)))
    if letter == "s":
        rx, ry, a = ranks(x), ranks(y), (p - 1) / 2
        r = sum(u * v for u, v in zip(rx, ry)) / p - a * a
        vx = sum(u * u for u in rx) / p - a * a
        vy = sum(v * v for v in ry) / p - a * a
        with np.errstate(all="ignore"):  # no test of the deviations: IEEE infinities and NaN
            return float(f32(1 - np.float64(r) / np.sqrt(np.float64(vx * vy))))
    if letter == "k":
        con = dis = exx = exy = 0
        for j2 in range(p):
            for j1 in range(j2):
                dx, dy = x[j2] - x[j1], y[j2] - y[j1]
                if dx * dy > 0:
                    con += 1
                elif dx * dy < 0:
                    dis += 1
                elif dx == 0 and dy != 0:
                    exx += 1
                elif dx != 0 and dy == 0:
                    exy += 1
        if con + dis + exx == 0 or con + dis + exy == 0:
            return 1.0
        return float(f32(1 - (con - dis) / math.sqrt((con + dis + exx) * (con + dis + exy))))
    return float(f32(sum((a - b) ** 2 for a, b in zip(x, y)) / p))


def centres(rows, ids, k):
    out = []
    for g in range(k):
        members = [r for r, i in zip(rows, ids) if i == g]
        c = []
        for j in range(len(rows[0])):
            s = f32(0)
            for r in members:
                s = f32(s + f32(r[j]))
            c.append(float(f32(s / f32(len(members)))))
        out.append(c)
    return out


def settle(rows, ids, k, letter):
    counts = [ids.count(g) for g in range(k)]
    sweep, spacing, checkpoint = 0, 10, None
    while True:
        if sweep % spacing == 0:
            checkpoint, spacing = list(ids), spacing * 2
        sweep += 1
        c = centres(rows, ids, k)
        moved = False
        for i, row in enumerate(rows):
            if counts[ids[i]] == 1:
                continue
            d = distance(letter, row, c[ids[i]])
            for g in range(k):
                if g != ids[i] and distance(letter, row, c[g]) < d:
                    d = distance(letter, row, c[g])
                    counts[ids[i]] -= 1
                    ids[i] = g
                    counts[g] += 1
                    moved = True
        if not moved or ids == checkpoint:
            total = f32(0)
            for i, row in enumerate(rows):
                total = f32(total + f32(distance(letter, row, c[ids[i]])))
            return float(total)


def kmeans(data, k, passes, letter):
    rows = [prepare(r, letter) for r in data]
    gen = Generator(SECONDS)
    best, best_total = None, None
    for _ in range(passes):
        ids = gen.start(k, len(rows))
        total = settle(rows, ids, k, letter)
        if best is None or total < best_total:
            best, best_total = ids, total
    return best, best_total


def literal(v):
    t = "%.9g" % v
    return (t if any(ch in t for ch in ".en") else t + ".0") + "f"


x = np.loadtxt(ROOT + "/tests/appcore/reference/data/usarrests.csv", delimiter=",")
data = ((x - x.mean(0)) / x.std(0, ddof=1)).astype(f32)
with open(ROOT + "/tests/plugins/cluster/core/UsArrestsKMeansReference.inc", "w") as f:
    f.write("// Written by tests/reference/cluster_usarrests.py; do not edit.\n")
    f.write("const uint32_t kUsArrestsSeconds = %du;\n" % SECONDS)
    f.write("const float kUsArrestsScaled[50][4] = {\n%s};\n"
            % "".join("    {%s},\n" % ", ".join(literal(v) for v in r) for r in data))
    f.write("const struct {\n    int32_t k, passes;\n    char letter;\n    int32_t ids[50];\n    float total;\n"
            "} kUsArrestsKMeans[] = {\n")
    for k, passes, letter in CASES:
        ids, total = kmeans(data, k, passes, letter)
        f.write("    {%d, %d, '%s', {%s}, %s},\n" % (k, passes, letter, ", ".join(map(str, ids)), literal(total)))
        print(k, passes, letter, total)
    f.write("};\n")
