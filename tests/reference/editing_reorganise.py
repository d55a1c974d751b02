#!/usr/bin/env python3
"""Expected tables of the editor's reorganising and reshaping operations on one small table.

Writes tests/editing/ReorganiseReference.inc: for each case the values (row by row, None for a
missing cell), the variable and sample names, a record field per variable (number of decimals)
and per sample (cross-validation segment) that must follow its vector (-1: the user's default
number of decimals), which variables are category variables, and the user sets.
Run: python3 tests/reference/editing_reorganise.py > tests/editing/ReorganiseReference.inc
"""
import copy
import functools

import numpy as np

F32 = np.float32
NEW_SEGMENT = 1  # the cross-validation segment of a new sample record


def table():
    nsam, nvar = 7, 5
    v = np.empty((nsam, nvar), dtype=F32)
    for i in range(nsam):
        for j in range(nvar):
            v[i, j] = F32(0.1) * F32(13 * (i + 1) + 7 * (j + 1))
    v[:, 2] = np.array([5, 2, 5, np.nan, 2, 1, 5], dtype=F32)   # sort key with ties
    v[:, 4] = np.array([0, 1, 1, 0, np.nan, 1, 0], dtype=F32)   # category of two levels
    v[2, 1] = np.nan
    return {
        "v": v,
        "vn": ["V1", "V2", "Key", "V4", "Grade"],
        "sn": ["beta", "Alpha", "delta", "alpha", "Gamma", "c", "Beta"],
        "vrec": [1, 2, 3, 4, 5],          # decimals of variable j
        "srec": [10, 20, 30, 40, 50, 60, 70],  # cross-validation segment of sample i
        "cat": [False, False, False, False, True],
        "vsets": {"Mid": [2, 3]},
        "ssets": {"Odd": [1, 3, 5, 7], "Pair": [2, 3]},
    }


def mean32(xs):
    xs = [x for x in xs if not np.isnan(x)]
    if not xs:
        return F32(np.nan)
    s = F32(0)
    for x in xs:
        s = F32(s + x)
    return F32(s / F32(len(xs)))


def groups(members, f):
    return [members[k:k + f] for k in range(0, len(members), f)]


def remove_shift(members, deleted):
    return sorted(m - sum(1 for d in deleted if d < m) for m in members if m not in deleted)


def reduce(t, along_vars, vars_, sams, f):
    t = copy.deepcopy(t)
    v = t["v"]
    sel = vars_ if along_vars else sams
    mid = f // 2 - (1 if f % 2 == 0 else 0)
    names = t["vn"] if along_vars else t["sn"]
    deleted = []
    for g in groups(sel, f):
        if along_vars:
            for i in sams:
                v[i - 1, g[0] - 1] = mean32([v[i - 1, j - 1] for j in g])
        else:
            for j in vars_:
                v[g[0] - 1, j - 1] = mean32([v[i - 1, j - 1] for i in g])
        names[g[0] - 1] = names[g[min(mid, len(g) - 1)] - 1]
        deleted += g[1:]
    sets = t["vsets"] if along_vars else t["ssets"]
    for k, s in sets.items():
        seg = set(s)
        for g in groups(sel, f):
            if any(m in seg for m in g[1:]):
                seg -= set(g[1:])
                seg.add(g[0])
        sets[k] = remove_shift(seg, deleted)
    keep = [m for m in range(1, (v.shape[1] if along_vars else v.shape[0]) + 1) if m not in deleted]
    idx = [m - 1 for m in keep]
    if along_vars:
        t["v"] = v[:, idx]
        for key in ("vn", "vrec", "cat"):
            t[key] = [t[key][m] for m in idx]
    else:
        t["v"] = v[idx, :]
        for key in ("sn", "srec"):
            t[key] = [t[key][m] for m in idx]
    return t


def permute_sams(t, sams, perm):
    """Entry k of perm: the index (from 0) of the member that goes to the k-th member's place."""
    t = copy.deepcopy(t)
    old = copy.deepcopy(t)
    for k, p in enumerate(perm):
        dst, src = sams[k] - 1, sams[p] - 1
        t["v"][dst, :] = old["v"][src, :]
        t["sn"][dst] = old["sn"][src]
        t["srec"][dst] = old["srec"][src]
    where = {sams[p]: sams[k] for k, p in enumerate(perm)}
    for k, s in t["ssets"].items():
        t["ssets"][k] = sorted(where.get(m, m) for m in s)
    return t


def permute_vars(t, vars_, perm):
    t = copy.deepcopy(t)
    old = copy.deepcopy(t)
    for k, p in enumerate(perm):
        dst, src = vars_[k] - 1, vars_[p] - 1
        t["v"][:, dst] = old["v"][:, src]
        for key in ("vn", "vrec", "cat"):
            t[key][dst] = old[key][src]
    where = {vars_[p]: vars_[k] for k, p in enumerate(perm)}
    for k, s in t["vsets"].items():
        t["vsets"][k] = sorted(where.get(m, m) for m in s)
    return t


def cmp_keys(x, y):
    """The descending comparison of two key values: missing last; larger first."""
    if x == y or (np.isnan(x) and np.isnan(y)):
        return 0
    if np.isnan(x):
        return 1
    if np.isnan(y):
        return -1
    return -1 if x > y else 1


def sort_values(t, sams, k1, k2, asc):
    recs = [(t["v"][s - 1, k1 - 1], t["v"][s - 1, k2 - 1]) for s in sams]

    def desc(a, b):
        return cmp_keys(recs[a][0], recs[b][0]) or cmp_keys(recs[a][1], recs[b][1])

    def order(a, b):
        c = desc(a, b) if not asc else -desc(a, b)
        return c or (a - b)
    perm = sorted(range(len(sams)), key=functools.cmp_to_key(order))
    return permute_sams(t, sams, perm)


def sort_names(t, sams, asc):
    def order(a, b):
        x, y = t["sn"][sams[a] - 1].lower(), t["sn"][sams[b] - 1].lower()
        c = (x > y) - (x < y)
        return (c if asc else -c) or (a - b)
    perm = sorted(range(len(sams)), key=functools.cmp_to_key(order))
    return permute_sams(t, sams, perm)


def shift(t, vars_, units, up):
    t = copy.deepcopy(t)
    n, w = t["v"].shape
    out = np.full((n + units, w), np.nan, dtype=F32)
    for j in range(w):
        off = units if (up != (j + 1 in vars_)) else 0
        out[off:off + n, j] = t["v"][:, j]
    t["v"] = out
    if up:
        t["sn"] = ["*"] * units + t["sn"]
        t["srec"] = [NEW_SEGMENT] * units + t["srec"]
        for k, s in t["ssets"].items():
            t["ssets"][k] = [m + units for m in s]
    else:
        t["sn"] = t["sn"] + ["*"] * units
        t["srec"] = t["srec"] + [NEW_SEGMENT] * units
    return t


def transpose(t, decimals):
    t = copy.deepcopy(t)
    n, w = t["v"].shape
    t["v"] = t["v"].T.copy()
    t["vn"], t["sn"] = t["sn"], t["vn"]
    t["vrec"] = [decimals] * n
    t["srec"] = [NEW_SEGMENT] * w
    t["cat"] = [False] * n
    t["vsets"], t["ssets"] = t["ssets"], t["vsets"]
    return t


def interval(members):
    out, ms, k = [], sorted(members), 0
    while k < len(ms):
        e = k
        while e + 1 < len(ms) and ms[e + 1] == ms[e] + 1:
            e += 1
        out.append(str(ms[k]) if e == k else "%d-%d" % (ms[k], ms[e]))
        k = e + 1
    return ",".join(out)


def cxx_float(x):
    if np.isnan(x):
        return "M"
    return "%.9ef" % float(x)


def emit(name, t):
    v = t["v"]
    print("    {\"%s\", %d, %d," % (name, v.shape[0], v.shape[1]))
    print("     {" + ", ".join(cxx_float(x) for x in v.reshape(-1)) + "},")
    print("     {" + ", ".join('"%s"' % s for s in t["vn"]) + "},")
    print("     {" + ", ".join('"%s"' % s for s in t["sn"]) + "},")
    print("     {" + ", ".join(str(x) for x in t["vrec"]) + "},")
    print("     {" + ", ".join(str(x) for x in t["srec"]) + "},")
    print("     {" + ", ".join("true" if c else "false" for c in t["cat"]) + "},")
    sets = ["V:%s=%s" % (k, interval(s)) for k, s in t["vsets"].items()]
    sets += ["S:%s=%s" % (k, interval(s)) for k, s in t["ssets"].items()]
    print("     {" + ", ".join('"%s"' % s for s in sets) + "}},")


def main():
    t = table()
    all_s, all_v = list(range(1, 8)), list(range(1, 6))
    cases = [
        ("original", t),
        ("reduce variables 1-4 by 2", reduce(t, True, [1, 2, 3, 4], all_s, 2)),
        ("reduce variables 1-4 by 3", reduce(t, True, [1, 2, 3, 4], all_s, 3)),
        ("reduce variables 2-5 by 3 over samples 2-6", reduce(t, True, [2, 3, 4, 5], [2, 3, 4, 5, 6], 3)),
        ("reduce samples by 2", reduce(t, False, [1, 2, 3, 4], all_s, 2)),
        ("reduce samples by 3", reduce(t, False, [1, 2, 3, 4], all_s, 3)),
        ("reduce samples 2-7 by 4 over variables 2-3", reduce(t, False, [2, 3], [2, 3, 4, 5, 6, 7], 4)),
        ("sort on Key ascending", sort_values(t, all_s, 3, 3, True)),
        ("sort on Key descending", sort_values(t, all_s, 3, 3, False)),
        ("sort on Key then V4 descending", sort_values(t, all_s, 3, 4, False)),
        ("sort samples 2-6 on V2 ascending", sort_values(t, [2, 3, 4, 5, 6], 2, 2, True)),
        ("sort one sample", sort_values(t, [4], 1, 1, True)),
        ("sort on names ascending", sort_names(t, all_s, True)),
        ("sort on names descending", sort_names(t, all_s, False)),
        ("shift Mid up by 2", shift(t, [2, 3], 2, True)),
        ("shift Mid down by 3", shift(t, [2, 3], 3, False)),
        ("shift V4-Grade up by 9", shift(t, [4, 5], 9, True)),
        ("reverse samples", permute_sams(t, all_s, list(range(6, -1, -1)))),
        ("reverse variables", permute_vars(t, all_v, list(range(4, -1, -1)))),
        ("transpose", transpose(t, -1)),
    ]
    print("// Written by tests/reference/editing_reorganise.py; do not edit.")
    for name, c in cases:
        emit(name, c)


if __name__ == "__main__":
    main()
