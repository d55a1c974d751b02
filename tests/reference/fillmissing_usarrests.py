#!/usr/bin/python3
# Fill-missing references on the USArrests data (tests/appcore/reference/data/usarrests.csv) with
# holes punched at fixed places and one sample missing whole, by an implementation of its own in
# numpy (Debian python3-numpy): the marker NaN becomes ceil(largest value) + 1; the rows that
# hold data are scaled by their column deviations (n - 1, over the present entries), filled by
# row and column means or by iterative PCA (the component choice by the level-off point of the
# cumulative explained variance, the eigenvalues at or above 1 and the first count above 0.8,
# capped at the smaller size - 1; the holes re-estimated from the model, plus the column means
# when the model is centred, until their root-mean-square change is at most 1e-7 of the table's,
# at most 100 passes per choice and 9 choices), and scaled back.
# Writes tests/plugins/fillmissing/core/UsArrestsFillReference.inc.
import numpy as np

ROOT = __file__.rsplit("/tests/", 1)[0]
X = np.loadtxt(ROOT + "/tests/appcore/reference/data/usarrests.csv", delimiter=",")
HOLES = [(0, 1), (3, 1), (4, 0), (4, 1), (4, 2), (4, 3), (10, 2), (17, 3), (20, 0), (20, 3),
         (28, 1), (33, 2), (41, 0), (49, 3)]
CASES = [(1, 1, 1), (1, 1, 0), (1, 0, 1), (0, 1, 1), (0, 0, 1)]  # method, scale, centre


def meanfill(x, c):
    x = x.copy()
    miss = x == c
    obs = x[~miss]
    ave = (obs.max() + obs.min()) / 2
    colmeans = np.array([x[~miss[:, j], j].mean() if (~miss[:, j]).any() else ave for j in range(x.shape[1])])
    y = x.copy()
    for i in range(x.shape[0]):
        o = ~miss[i]
        if o.all():
            continue
        y[i, ~o] = x[i, o].mean() + (colmeans[~o] - colmeans[o].mean())
    return y


def scale(x, miss):
    w = np.where(miss, 0.0, x)
    n = (~miss).sum(0)
    mean = w.sum(0) / n
    sd = np.sqrt((np.where(miss, 0.0, (w - mean) ** 2)).sum(0) / (n - 1))
    return np.where(miss, x, w / sd), sd


def eigenvalues(x, centre):
    c = x - x.mean(0) if centre == 1 else x
    return np.linalg.svd(c.T @ c / (x.shape[0] - 1), compute_uv=False)


def plateau(curve, eta=0.1, tol=0.1):
    slope = np.diff(curve)
    f1 = [k + 1 for k in range(len(slope)) if slope[k] < eta]
    f3 = []
    if f1:
        s = slope[[k - 1 for k in f1]]
        limit = s.mean() + (s.std(ddof=1) if len(s) > 1 else 0.0)
        f3 = [k + 1 for k in range(len(slope)) if slope[k] < limit]
    runs = []
    for k in f3:
        if not runs or k - runs[-1][-1] > 1:
            runs.append([])
        runs[-1].append(k)
    runs = [r for r in runs if len(r) > 1]
    if not f3:
        return f1[0] if f1 else None
    first = f3[0]
    if len(runs) == 1:
        first = runs[0][0]
    elif len(runs) > 1 and len(runs[0]) < 3 and curve[runs[1][0] - 1] - curve[runs[0][0] - 1] > tol:
        first = runs[1][0]
    back = [k for k in f1 if k <= first and curve[k - 1] >= curve[first - 1] - tol]
    return min(back) if back else None


def choice(x, centre):
    a = min(x.shape)
    if a <= 2:
        return a
    lam = eigenvalues(x, centre)
    cum = np.cumsum(np.zeros_like(lam) if (lam == 0).any() else lam / lam.sum())
    found = [plateau(cum), int((lam >= 1).sum())] + [k + 1 for k in range(len(cum)) if cum[k] > 0.8][:1]
    return min(a - 1, max(v for v in found if v is not None))


def reconstruction(x, a, centre):
    c = x - x.mean(0) if centre == 1 else x
    u = np.linalg.svd(c.T @ c)[0][:, :a]
    return c @ u @ u.T


def pcafill(x, c, miss, centre):
    f = meanfill(x, c)
    a = choice(f, centre)
    for _ in range(9):
        for _ in range(100):
            est = reconstruction(f, a, centre) + (f.mean(0) if centre == 1 else 0.0)
            change = est[miss] - f[miss]
            f[miss] = est[miss]
            if np.sqrt((change ** 2).mean()) <= 1e-7 * np.sqrt((f ** 2).mean()):
                break
        old, a = a, choice(f, centre)
        if a == old:
            break
    return f


def fill(x, method, scl, centre):
    mis = np.ceil(np.nanmax(x)) + 1
    x = np.where(np.isnan(x), mis, x)
    miss = x == mis
    rows = np.where(~miss.all(1))[0]
    d, m = x[rows], miss[rows]
    sd = np.ones(x.shape[1])
    if scl:
        d, sd = scale(d, m)
    f = pcafill(d, mis, m, centre) if method == 1 else meanfill(d, mis)
    out = x.copy()
    out[rows] = f * sd
    return out


x = X.copy()
for r, c in HOLES:
    x[r, c] = np.nan
with open(ROOT + "/tests/plugins/fillmissing/core/UsArrestsFillReference.inc", "w") as f:
    f.write("// Written by tests/reference/fillmissing_usarrests.py; do not edit.\n")
    f.write("const Index kUsArrestsHoles[][2] = {%s};\n" % ", ".join("{%d, %d}" % h for h in HOLES))
    f.write("const struct {\n    double method, scale, centre;\n    double filled[%d];\n} kUsArrestsFills[] = {\n"
            % len(HOLES))
    for method, scl, centre in CASES:
        y = fill(x, method, scl, centre)
        f.write("    {%d, %d, %d, {%s}},\n" % (method, scl, centre, ", ".join("%.17g" % y[r, c] for r, c in HOLES)))
        print(method, scl, centre, [round(y[r, c], 4) for r, c in HOLES])
    f.write("};\n")
