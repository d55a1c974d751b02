"""Reference values of the curve resolution on a three-component mixture.

Independent of our code: numpy's SVD, determinant and least squares, a pseudo-inverse with the
tolerance max(m, n) * largest singular value * eps, and the active-set non-negative least squares,
alternating least squares (50 passes, threshold 1e-6, closure, unimodality), purity-based initial
estimates and the principal component comparison written out below. Without closure the spectra
are scaled to length 1 after every pass; under closure every concentration row is the least-squares
solution whose entries sum to 1 (non-negative when that constraint is on; found here by trying every
support of the row, see closed_row), the spectra keep the scale of the solve and the start keeps its
own scale. The residuals are always those of the data less the concentrations times the spectra. The singular vectors take
the sign that makes the largest entry of each left vector positive. The tables: a noisy mixture
of three elution profiles; a closed mixture (fractions summing to 1) of three components with
noise of 0.007; and closed blends of three bands of the heights 1 : 1 : 1, 1 : 1.3 : 1.6 and
1 : 2 : 4, exact and with noise of 0.5 % of their largest value, whose resolutions with closure
are checked here against the known fractions (the table it prints: the percentage unexplained and
the worst concentration error of the exact blends, the blend 0.2 / 0.2 / 0.6 as resolved, and the
totals of squared residuals of the noisy blends with and without closure). Tables the committed
file already holds are kept bit for bit.

Run from the repository root with /usr/bin/python3 (python3-numpy); writes
tests/plugins/mcr/core/McrReference.inc.
"""
import re

import numpy as np

INC = "tests/plugins/mcr/core/McrReference.inc"

EPS = 2.220446049250313e-16


def svd_signed(a, full=False):
    U, s, Vt = np.linalg.svd(a, full_matrices=full)
    V = Vt.T.copy()
    k = min(a.shape)
    for c in range(k):
        r = int(np.argmax(np.abs(U[:, c])))
        if U[r, c] < 0:
            U[:, c] *= -1
            V[:, c] *= -1
    return U, s, V


def pinv(a):
    if a.size == 0:
        return np.zeros((a.shape[1], a.shape[0]))
    U, s, V = svd_signed(a)
    tol = max(a.shape) * (s[0] if s.size else 0.0) * EPS
    r = int(np.sum(s > tol))
    return V[:, :r] @ np.diag(1.0 / s[:r]) @ U[:, :r].T


def ls(A, b, P):
    idx = [k for k in range(len(P)) if P[k]]
    if not idx:
        return np.zeros(0)
    return pinv(A[:, idx]) @ b


def scatter(coef, P, sp):
    k = 0
    for i in range(len(P)):
        if P[i]:
            coef[i] = sp[k]
            k += 1


def nnls(A, b, tol, coef=None):
    n = A.shape[1]
    coef = np.zeros(n) if coef is None else np.array(coef, float).copy()
    plog = coef > 0
    sp = ls(A, b, plog)
    scatter(coef, plog, sp)
    while sp.size and sp.min() < 0:
        coef[coef < 0] = 0
        plog = coef > 0
        if not plog.any():
            sp = np.zeros(0)
            break
        sp = ls(A, b, plog)
        scatter(coef, plog, sp)
    w = A.T @ (b - A @ coef)
    ind = int(np.argmax(w)); wmax = w[ind]
    while wmax > tol and (~plog).any():
        plog[ind] = True
        sp = ls(A, b, plog)
        while sp.size and sp.min() < 0:
            tsp = np.zeros(n); scatter(tsp, plog, sp)
            fb = np.nonzero(coef)[0]
            with np.errstate(divide='ignore', invalid='ignore'):
                rat = coef[fb] / (coef[fb] - tsp[fb])
            pos = rat[rat > 0]
            if pos.size == 0:
                break
            alpha = pos.min()
            coef = coef + alpha * (tsp - coef)
            plog = coef > tol
            sp = ls(A, b, plog)
        scatter(coef, plog, sp)
        w = A.T @ (b - A @ coef)
        ind = int(np.argmax(w)); wmax = w[ind]
        if plog[ind]:
            wmax = 0
    return coef


def closed_row(A, b, nonneg):
    """The x minimising |A x - b| with sum(x) = 1, and x >= 0 when `nonneg`: for every support (every
    non-empty set of entries when `nonneg`, else all of them) the equality-constrained solution on it
    by an orthonormal basis of the vectors summing to 0 (x = 1/q + N y, y by least squares); the
    feasible one of the smallest residual."""
    import itertools
    import scipy.linalg
    nf = A.shape[1]
    supports = ([list(P) for q in range(1, nf + 1) for P in itertools.combinations(range(nf), q)]
                if nonneg else [list(range(nf))])
    best = None
    for P in supports:
        q = len(P)
        Ap = A[:, P]
        z = np.full(q, 1.0 / q)
        if q > 1:
            N = scipy.linalg.null_space(np.ones((1, q)))
            y = np.linalg.lstsq(Ap @ N, b - Ap @ z, rcond=None)[0]
            z = z + N @ y
        if nonneg and z.min() < 0:
            continue
        r = float(((Ap @ z - b) ** 2).sum())
        if best is None or r < best[0]:
            best = (r, P, z)
    x = np.zeros(nf)
    x[best[1]] = best[2]
    return x


def normalize(v):
    t = np.sqrt((v ** 2).sum(axis=1))
    nv = np.zeros_like(v)
    for i in range(v.shape[0]):
        if t[i] != 0:
            nv[i] = v[i] / t[i]
    return nv


def unimodal(spec):
    spec = spec.copy()
    m, n = spec.shape
    maxInd = np.argmax(spec, axis=1); maxVal = spec.max(axis=1)
    for i in range(m):
        rmax = maxVal[i]; c = maxInd[i]
        while c > 0:
            c -= 1
            if spec[i, c] > rmax:
                spec[i, c] = spec[i, c + 1]
            rmax = spec[i, c]
        rmax = maxVal[i]; c = maxInd[i]
        while c < n - 1:
            c += 1
            if spec[i, c] > rmax:
                spec[i, c] = spec[i, c - 1]
            rmax = spec[i, c]
    return spec


def als(X, conc0, spec0, concCon, specCon, closCon, unimCon):
    m, p = X.shape
    if conc0 is not None:
        nf = conc0.shape[1]; spec0 = np.zeros((nf, p)); x0int = 0
    else:
        nf = spec0.shape[0]; conc0 = np.zeros((m, nf)); x0int = 1
    s = np.abs(X).sum(axis=0).max()
    tol = (max(m, p) * s) * EPS
    nnC, nnS = concCon != 0, specCon != 0

    def solveC(S, start):
        if not nnC:
            return X @ pinv(S)
        C = np.zeros((m, nf))
        for i in range(m):
            C[i] = nnls(S.T, X[i], tol, None if start is None else start[i])
        return C

    def solveS(C, start):
        if not nnS:
            return pinv(C) @ X
        S = np.zeros((nf, p))
        for j in range(p):
            S[:, j] = nnls(C, X[:, j], tol, None if start is None else start[:, j])
        return S

    closed = closCon == 1

    def solveClosed(S):
        return np.array([closed_row(S.T, X[i], nnC) for i in range(m)])

    # Under closure the start keeps its own scale.
    scaled = (lambda v: v) if closed else normalize
    if x0int == 0:
        C = conc0.copy(); spec0 = solveS(C, None); S = scaled(spec0)
    else:
        S = scaled(spec0); conc0 = solveClosed(S) if closed else solveC(S, None); C = conc0.copy()
    ctn = 0
    passes = 0
    while ctn < 50:
        # The non-negative solves start from the last factors with negative values at 0 (a start
        # keeps its values where no entry is freed, noise included).
        C = solveClosed(S) if closed else solveC(S, np.maximum(C, 0))
        if unimCon == 1:
            C = unimodal(C.T).T
        S = solveS(C, np.maximum(S, 0))
        if not closed:
            S = normalize(S)
        ctn += 1; passes = ctn
        dS = sum(np.linalg.norm(spec0[k]) for k in range(nf))
        dC = sum(np.linalg.norm(conc0[:, k]) for k in range(nf))
        with np.errstate(divide='ignore', invalid='ignore'):
            sRes = np.sqrt(((S - spec0) ** 2).sum() / nf / dS)
            cRes = np.sqrt(((C - conc0) ** 2).sum() / nf / dC)
        if sRes < 1e-6 and cRes < 1e-6:
            ctn = 51
        else:
            conc0 = C; spec0 = S
    return C, S, passes


MSG_NONE = "No recommendation."
MSG_INC = "Increase sensitivity to pure components is recommended."
MSG_DEC = "Decrease sensitivity to pure components is recommended."
MSG_CHG = "Change sensitivity to pure components is recommended."
MSG_BASE = "Baseline offset or normalization is recommended."


def estimate(eigen, eigen2, numspc1, numspc2, rati):
    w = [MSG_NONE] * 4
    with np.errstate(divide='ignore'):
        t1 = eigen[0] / rati
        t2 = eigen2[0] / rati
        t3 = eigen2[0] / rati / 10
    def bound(nc):
        if nc < 2:
            w[0] = MSG_INC; nc = 2
        if nc >= numspc2 - 1:
            w[1] = MSG_DEC; nc = numspc2 - 2
        return nc
    n1 = bound(int(np.sum(eigen > t1)))
    n2 = bound(int(np.sum(eigen2 > t2)))
    if abs(n1 - n2) > 1:
        w[3] = MSG_BASE
    maxpc = int(np.sum(eigen2 > t3))
    if maxpc < 4 or maxpc <= n1 + 1:
        maxpc = 4
    RE = {}
    for n in range(1, maxpc - 1):
        RE[n] = np.sqrt(eigen2[n - 1:numspc2].sum()) / (numspc2 - 1) / (numspc1 - n)
    MI = {}
    for n in range(2, maxpc):
        MI[n] = RE[n - 1] / (numspc1 - n) ** 2
    MI[1] = MI[2]
    vals = [MI[n] for n in range(1, maxpc)]
    n3 = int(np.argmin(vals)) + 1
    if n3 < 2:
        w[0] = MSG_INC; n3 = 2
    if abs(n1 - n3) > 1:
        w[2] = MSG_CHG
    nc = min(n1, n2, n3)
    lp = nc + 1 if maxpc > nc + 1 else nc
    return nc, lp, w, (n1, n2, n3, maxpc)


def purity(X, rati):
    numspc, numwav = X.shape
    numspc1, numspc2 = max(X.shape), min(X.shape)
    u, eigen, _ = svd_signed(X.T)
    scores = X @ u
    tX = X.T
    sumX = tX.sum(axis=0)
    minX = tX.min(axis=0) - 1e-15
    xTemp = (tX - minX[None, :]) / sumX[None, :]
    eigen2 = np.linalg.svd(xTemp, compute_uv=False)
    nc, lp, w, extra = estimate(eigen, eigen2, numspc1, numspc2, rati)
    tot = eigen.sum(); cum = np.cumsum(eigen)
    spec0 = {}; Itot = {}
    for j in range(2, lp + 1):
        indi = (tot - cum[j - 1]) / numspc1
        alfa = np.sqrt(indi / (numspc2 - j))
        tot_pc = u[:, :j].T
        mue = tot_pc.mean(axis=0)
        delta = np.abs(tot_pc - mue[None, :]) / np.sqrt(j)
        lamda = np.sqrt((tot_pc ** 2).sum(axis=0) / j) / (np.abs(tot_pc[0]) + alfa)
        deltalam = tot_pc / np.sqrt(tot_pc[0][None, :] ** 2 + (delta + alfa) ** 2)
        coo = deltalam.T @ deltalam / j
        purity_row = lamda.copy()
        I = []
        for k in range(1, j + 1):
            I.append(int(np.nanargmax(purity_row)))
            if k < j:
                weight = np.zeros(numwav)
                for i in range(numwav):
                    idx = [i] + I
                    weight[i] = np.linalg.det(coo[np.ix_(idx, idx)])
                purity_row = lamda * weight
        conc = scores[:, :j] @ tot_pc[:, I]
        f = conc.sum(axis=1)
        conc = conc / f[:, None]
        purespc = np.linalg.lstsq(conc, X, rcond=None)[0]
        purespc[purespc < 0] = 1e-15
        spec0[j] = purespc; Itot[j] = [v + 1 for v in I]
    return spec0, Itot, nc, w, extra


def vpca(data, A):
    xrows, xcols = data.shape
    cdata = data - data.mean(axis=0)[None, :]
    if xrows > xcols:
        U, s, V = svd_signed(cdata.T @ cdata / (xrows - 1), full=True)
    else:
        U, s, V = svd_signed(cdata @ cdata.T / (xrows - 1), full=True)
        V = cdata.T @ V
        for i in range(A):
            V[:, i] = V[:, i] / np.linalg.norm(V[:, i])
    L = V[:, :A]
    T = cdata @ L
    resid = (cdata - T @ L.T) ** 2
    return T, L, s, resid


def samp_stat(R):
    return np.sqrt((R / R.shape[1]).sum(axis=1))


def var_stat(R):
    return np.sqrt((R / R.shape[0]).sum(axis=0))


def driver_noguess(X, rati=100, concCon=1, specCon=1, closCon=0, unimCon=0):
    spec0, Itot, nc, w, extra = purity(X, rati)
    n = max(spec0.keys()) if spec0 else 1
    if closCon == 1 or unimCon == 1:
        n = nc
    out = {"numComp": nc, "n": n, "msg": w}
    for i in range(2, n + 1):
        # The estimate's scale is no measure of the components (its pure variables may be band
        # tails): under closure, which keeps a start's scale, it starts at unit length.
        start = normalize(spec0[i]) if closCon == 1 else spec0[i]
        c, s, passes = als(X, None, start, concCon, specCon, closCon, unimCon)
        xRes = (X - c @ s) ** 2
        T, L, lam, pres = vpca(X, i)
        xPCA = T @ L.T
        sst = (xPCA ** 2).sum()
        out[i] = dict(conc=c, spec=s.T, passes=passes, mcrSamp=samp_stat(xRes), mcrVar=var_stat(xRes),
                      mcrTot=xRes.sum(), pcaSamp=samp_stat(pres), pcaVar=var_stat(pres),
                      pcaTot=100 * (pres / sst).sum())
    return out


def driver_guess(X, spec0, concCon=1, specCon=1, closCon=0, unimCon=0):
    """One resolution from a spectra guess: the total is a percentage of the table's sum of
    squares."""
    j = spec0.shape[0]
    c, s, passes = als(X, None, spec0, concCon, specCon, closCon, unimCon)
    xRes = (X - c @ s) ** 2
    T, L, lam, pres = vpca(X, j)
    sst = ((T @ L.T) ** 2).sum()
    return dict(conc=c, spec=s.T, mcrSamp=samp_stat(xRes), mcrVar=var_stat(xRes),
                mcrTot=100 * (xRes / (X ** 2).sum()).sum(), pcaSamp=samp_stat(pres), pcaVar=var_stat(pres),
                pcaTot=100 * (pres / sst).sum())


def committed(name, fresh):
    """The table `name` as the committed file holds it, else `fresh`. numpy's exp may differ in the
    last digit between machines, and the recorded outputs of the resolutions without closure hang
    on every bit of the data; a committed table must be the one drawn here to 1e-12."""
    try:
        with open(INC) as f:
            text = f.read()
    except FileNotFoundError:
        return fresh
    m = re.search(r"inline constexpr double %s\[\] = \{([^}]*)\};" % name, text)
    if not m:
        return fresh
    kept = np.array([float(x) for x in m.group(1).split(",")]).reshape(fresh.shape)
    assert np.abs(kept - fresh).max() <= 1e-12 * np.abs(fresh).max(), name
    return kept


def lattice():
    """The 21 blends of three components in steps of 1/5, rows summing to 1."""
    return np.array([(a / 5, b / 5, 1 - a / 5 - b / 5) for a in range(6) for b in range(6 - a)])


def bands(heights):
    """24 variables of three Gaussian bands of the given heights."""
    v = np.arange(24)
    centres = np.linspace(24 * 0.2, 24 * 0.8, 3)
    return np.stack([h * np.exp(-0.5 * ((v - c) / 2.4) ** 2) for h, c in zip(heights, centres)])


# Heights of the three bands of the closed blends, and the noise as a fraction of the largest
# value of the exact table.
BLEND_HEIGHTS = [(1, 1, 1), (1, 1.3, 1.6), (1, 2, 4)]
BLEND_NOISE = 0.005


def blends(k):
    """The exact blends of lattice() with the bands of BLEND_HEIGHTS[k], and the same plus seeded
    normal noise of standard deviation BLEND_NOISE times the table's largest value."""
    X = lattice() @ bands(BLEND_HEIGHTS[k])
    sigma = BLEND_NOISE * X.max()
    rng = np.random.default_rng(11 + k)
    return X, X + sigma * rng.standard_normal(X.shape), sigma


def matched(found, truth):
    """The columns of `found` in the order of the columns of `truth` they fit best."""
    import itertools
    best = None
    for perm in itertools.permutations(range(truth.shape[1])):
        err = np.abs(found[:, perm] - truth).max()
        if best is None or err < best[0]:
            best = (err, found[:, perm])
    return best[1]


def closed_mixture():
    """21 blends of three components whose fractions sum to 1 (the simplex lattice of steps of
    1/5), 24 variables of three Gaussian bands of equal height, plus seeded normal noise of
    standard deviation 0.007."""
    C = np.array([(a / 5, b / 5, 1 - a / 5 - b / 5) for a in range(6) for b in range(6 - a)])
    v = np.arange(24)
    S = np.stack([np.exp(-0.5 * ((v - c) / 2.4) ** 2) for c in np.linspace(24 * 0.2, 24 * 0.8, 3)])
    rng = np.random.default_rng(5)
    return C @ S + 0.007 * rng.standard_normal((C.shape[0], 24))


def mixture():
    """16 samples of three overlapping Gaussian elution profiles, 30 variables of three Gaussian
    bands, plus 0.3 % seeded normal noise."""
    nsamp, nvar, ncomp = 16, 30, 3
    t = np.arange(nsamp)
    v = np.arange(nvar)
    cs = np.linspace(nsamp * 0.25, nsamp * 0.75, ncomp)
    vs = np.linspace(nvar * 0.2, nvar * 0.8, ncomp)
    C = np.stack([np.exp(-0.5 * ((t - cs[k]) / (nsamp / 8)) ** 2) for k in range(ncomp)], axis=1)
    S = np.stack([np.exp(-0.5 * ((v - vs[k]) / (nvar / 10)) ** 2) * (1 + 0.3 * k) for k in range(ncomp)])
    X = C @ S
    rng = np.random.default_rng(7)
    return X + 0.003 * X.max() * rng.standard_normal(X.shape)


def array(name, values):
    vals = ", ".join(repr(float(x)) for x in np.ravel(values))
    return f"inline constexpr double {name}[] = {{{vals}}};\n"


def main():
    X = committed("kX", mixture())
    out = ["// Written by tests/reference/mcr_resolution.py; do not edit.\n",
           "// Matrices row by row.\n", "namespace mcrref {\n\n"]
    out.append(f"inline constexpr int kRows = {X.shape[0]};\ninline constexpr int kCols = {X.shape[1]};\n")
    out.append(array("kX", X))
    spec0, Itot, nc, msgs, _ = purity(X, 100)
    lp = max(spec0)
    out.append(f"inline constexpr int kNumComp = {nc};\ninline constexpr int kLp = {lp};\n")
    out.append("inline constexpr const char* kMessages[4] = {" + ", ".join(f'"{m}"' for m in msgs) + "};\n")
    out.append("// The selected variables (from 1) for j = 2 .. kLp components, padded with 0.\n")
    out.append("inline constexpr int kSelected[][%d] = {%s};\n" % (
        lp, ", ".join("{" + ", ".join(str(x) for x in Itot[j] + [0] * (lp - j)) + "}" for j in range(2, lp + 1))))
    for j in range(2, lp + 1):
        out.append(array(f"kSpec0_{j}", spec0[j]))
    out.append("inline constexpr const double* kSpec0[] = {%s};\n\n" % ", ".join(f"kSpec0_{j}" for j in range(2, lp + 1)))

    def resolution(name, fl, n, j, r):
        for key in ("conc", "spec", "mcrSamp", "mcrVar", "pcaSamp", "pcaVar"):
            out.append(array(f"k{key}_{name}", r[key]))
        return "    {%d, %d, %d, %d, %d, %d, %s, %s, %s}" % (
            *fl, n, j, ", ".join(f"k{key}_{name}" for key in ("conc", "spec", "mcrSamp", "mcrVar", "pcaSamp", "pcaVar")),
            repr(float(r["mcrTot"])), repr(float(r["pcaTot"])))

    flags = [(1, 1, 0, 0), (1, 1, 1, 1), (0, 0, 0, 0)]
    rows = []
    for c, fl in enumerate(flags):
        r = driver_noguess(X, 100, *fl)
        for j in range(2, r["n"] + 1):
            rows.append(resolution(f"{c}_{j}", fl, r["n"], j, r[j]))

    # The closed mixture, without and with closure, and from a guess of three of its samples.
    X2 = committed("kClosedX", closed_mixture())
    out.append(f"\ninline constexpr int kClosedRows = {X2.shape[0]};\ninline constexpr int kClosedCols = {X2.shape[1]};\n")
    out.append(array("kClosedX", X2))
    closed = []
    for c, fl in enumerate([(1, 1, 0, 0), (1, 1, 1, 0)]):
        r = driver_noguess(X2, 100, *fl)
        for j in range(2, r["n"] + 1):
            closed.append(resolution(f"closed_{c}_{j}", fl, r["n"], j, r[j]))
    guessRows = [2, 11, 19]
    out.append("// The samples (from 0) whose spectra are the guess of kClosedGuess.\n")
    out.append("inline constexpr int kGuessSamples[] = {%s};\n" % ", ".join(str(g) for g in guessRows))
    guess = resolution("closed_guess", (1, 1, 1, 0), 3, 3, driver_guess(X2, X2[guessRows], 1, 1, 1, 0))

    # The closed blends of unequal bands: exact and with noise, resolved with closure, and the
    # noisy ones without it for comparison. Cross-check: the concentrations with closure are the
    # fractions.
    F = lattice()
    out.append(array("kBlendFractions", F))
    blendRows = []
    print("heights | % unexplained, exact | worst error, % of range | blend 0.2/0.2/0.6 | "
          "noisy total with closure / without")
    for k in range(len(BLEND_HEIGHTS)):
        Xe, Xn, sigma = blends(k)
        Xe = committed(f"kBlendX_{k}", Xe)
        Xn = committed(f"kBlendNoisyX_{k}", Xn)
        out.append(array(f"kBlendX_{k}", Xe))
        out.append(array(f"kBlendNoisyX_{k}", Xn))
        runs = {}
        for key, table, fl in (("exact", Xe, (1, 1, 1, 0)), ("noisy", Xn, (1, 1, 1, 0)),
                               ("open", Xn, (1, 1, 0, 0))):
            r = driver_noguess(table, 100, *fl)
            assert r["n"] >= 3, (k, key, r["n"])
            runs[key] = (r, resolution(f"blend_{key}_{k}", fl, r["n"], 3, r[3]))
        c = matched(runs["exact"][0][3]["conc"], F)
        err = np.abs(c - F).max()
        assert err < 0.005, (k, err)
        assert np.abs(matched(runs["noisy"][0][3]["conc"], F) - F).max() < 0.05, k
        print(BLEND_HEIGHTS[k], 100 * runs["exact"][0][3]["mcrTot"] / (Xe ** 2).sum(), 100 * err,
              c[7], runs["noisy"][0][3]["mcrTot"], runs["open"][0][3]["mcrTot"])
        blendRows.append("    {{%s}, %r, kBlendX_%d, kBlendNoisyX_%d,\n    %s,\n    %s,\n    %s}" % (
            ", ".join(repr(float(h)) for h in BLEND_HEIGHTS[k]), float(sigma), k, k,
            runs["exact"][1].strip(), runs["noisy"][1].strip(), runs["open"][1].strip()))

    out.append("""
// One resolution: the switches, the number of lists, its number of components j, the
// concentrations (samples x j), spectra (variables x j), the residual statistics per sample and
// per variable of the resolution and of the PCA model, and the two totals.
struct Resolution {
    int concCon, specCon, closCon, unimCon, lists, j;
    const double *conc, *spec, *mcrSamp, *mcrVar, *pcaSamp, *pcaVar;
    double mcrTot, pcaTot;
};
inline constexpr Resolution kResolutions[] = {
""" + ",\n".join(rows) + "\n};\n")
    out.append("""
// The closed mixture without closure and with it, and with closure from the spectra of the
// samples kGuessSamples (its mcrTot in percent of the table's sum of squares).
inline constexpr Resolution kClosedResolutions[] = {
""" + ",\n".join(closed) + "\n};\ninline constexpr Resolution kClosedGuess =\n" + "    " + guess.strip() +
               ";\n")
    out.append("""
// Closed blends of kBlendFractions (21 x 3, rows summing to 1) with three bands of the given
// heights over 24 variables: the exact table and the table with normal noise of standard
// deviation `noise`, resolved with closure (three components) and the noisy one also without.
struct Blend {
    double heights[3];
    double noise;
    const double *x, *noisyX;
    Resolution exact, noisy, noisyOpen;
};
inline constexpr Blend kBlends[] = {
""" + ",\n".join(blendRows) + "\n};\n\n} // namespace mcrref\n")
    with open(INC, "w") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
