"""Reference values of the curve resolution without closure from a measured guess with noise.

Two kinds of systems, each a table of blends with the measured pure samples below them, and
normal noise on all of it (standard deviation a fraction of the table's largest value):
- a kinetic series A -> B -> C (first order, rate constants 0.6 and 0.25, 25 times from 0 to 10),
  three Gaussian bands of the heights 1, 0.8 and 1.2;
- 30 blends of five components (seeded uniform amounts between 0 and 1, not closed), five Gaussian
  bands of the heights 1, 2, 0.5, 1.5 and 1.
Each over 400 and over 10 variables. pandas writes each table as a CSV file (six significant
digits, sample names in the first column, the variables named by their wavelengths), and the
references are computed from the values read back from that file.

The runs: the pure samples as the spectra guess with non-negative concentrations and spectra;
the five-component blends also with free concentrations; the kinetic series over 10 variables also
from a concentration guess (the variables nearest 0.1, 0.5 and 0.9 of the range, where one band
stands nearly alone) with unimodality. Resolved by an
alternating least squares of its own: 50 passes, threshold 1e-6 on the change of both factors,
the spectra scaled to length 1, every non-negative solve by scipy's nnls (from zero, the exact
solution), the free ones by numpy's pseudo-inverse. Printed per run: the negative values of the
guess, the resolved spectra's smallest value in parts of their largest, and the percentage
unexplained.

Run from the repository root with /usr/bin/python3 (python3-numpy, python3-scipy, python3-pandas);
writes tests/plugins/mcr/core/data/mcr_*.csv and tests/plugins/mcr/core/McrNonNegReference.inc.
"""
import numpy as np
import pandas as pd
from scipy.optimize import nnls

DATA = "tests/plugins/mcr/core/data"
INC = "tests/plugins/mcr/core/McrNonNegReference.inc"
EPS = 2.220446049250313e-16


def kinetic(p):
    t = np.linspace(0, 10, 25)
    k1, k2 = 0.6, 0.25
    a = np.exp(-k1 * t)
    b = k1 / (k2 - k1) * (np.exp(-k1 * t) - np.exp(-k2 * t))
    F = np.stack([a, b, 1 - a - b], axis=1)
    v = np.linspace(0, 1, p)
    S = np.stack([h * np.exp(-0.5 * ((v - c) / 0.12) ** 2) for c, h in ((0.3, 1), (0.5, 0.8), (0.7, 1.2))])
    names = ["t%.4g" % x for x in t] + ["pure A", "pure B", "pure C"]
    # The concentration guess: the variables where one band stands (nearly) alone.
    return F, S, names, (0.1, 0.5, 0.9)


def five(p):
    F = np.random.default_rng(4).uniform(0, 1, (30, 5))
    v = np.linspace(0, 1, p)
    S = np.stack([h * np.exp(-0.5 * ((v - c) / 0.08) ** 2)
                  for c, h in zip((0.2, 0.35, 0.5, 0.65, 0.8), (1, 2, 0.5, 1.5, 1))])
    names = ["blend %d" % (i + 1) for i in range(30)] + ["pure %d" % (k + 1) for k in range(5)]
    return F, S, names, None


# name, system, variables, noise, seed of the noise.
SYSTEMS = [
    ("kinetic_400", kinetic, 400, 0.005, 31),
    ("kinetic_10", kinetic, 10, 0.02, 32),
    ("five_400", five, 400, 0.02, 33),
    ("five_10", five, 10, 0.005, 34),
]

# system, guess ("spectra": the pure samples; "conc": the kinetic series' selective variables),
# concCon, specCon, unimCon.
RUNS = [
    ("kinetic_400", "spectra", 1, 1, 0),
    ("kinetic_10", "conc", 1, 1, 1),
    ("kinetic_10", "spectra", 1, 1, 0),
    ("five_400", "spectra", 1, 1, 0),
    ("five_400", "spectra", 0, 1, 0),
    ("five_10", "spectra", 1, 1, 0),
]


def write_table(name, make, p, noise, seed):
    F, S, names, selective = make(p)
    T = np.vstack([F @ S, S])
    T = T + noise * T.max() * np.random.default_rng(seed).standard_normal(T.shape)
    wavelengths = np.linspace(1000, 1800, p)
    frame = pd.DataFrame(T, index=pd.Index(names, name="Sample"), columns=["%.4g" % w for w in wavelengths])
    path = f"{DATA}/mcr_{name}.csv"
    frame.to_csv(path, float_format="%.6g")
    read = pd.read_csv(path, index_col=0).to_numpy(dtype=float)
    k = S.shape[0]
    guessVars = [int(np.argmin(np.abs(np.linspace(0, 1, p) - c))) for c in selective] if selective else []
    return read[:-k], read[-k:], guessVars


def pinv(a):
    return np.linalg.pinv(a, rcond=max(a.shape) * EPS)


def normalize(v):
    t = np.sqrt((v ** 2).sum(axis=1))
    out = np.zeros_like(v)
    nz = t != 0
    out[nz] = v[nz] / t[nz, None]
    return out


def unimodal_columns(C):
    """Every column falls away from its (first) peak: a value above its neighbour on the peak side
    takes that neighbour's value."""
    C = C.copy()
    for k in range(C.shape[1]):
        c = C[:, k]
        top = int(np.argmax(c))
        for i in range(top - 1, -1, -1):
            c[i] = min(c[i], c[i + 1])
        for i in range(top + 1, len(c)):
            c[i] = min(c[i], c[i - 1])
    return C


def als(X, conc0, spec0, concCon, specCon, unimCon):
    m, p = X.shape

    def conc(S):
        if not concCon:
            return X @ pinv(S)
        return np.array([nnls(S.T, X[i], maxiter=1000)[0] for i in range(m)])

    def spec(C):
        if not specCon:
            return pinv(C) @ X
        return np.array([nnls(C, X[:, j], maxiter=1000)[0] for j in range(p)]).T

    if conc0 is not None:
        C = conc0.copy()
        spec0 = spec(C)
        S = normalize(spec0)
    else:
        S = normalize(spec0)
        conc0 = conc(S)
        C = conc0.copy()
    nf = S.shape[0]
    for _ in range(50):
        C = conc(S)
        if unimCon:
            C = unimodal_columns(C)
        S = normalize(spec(C))
        dS = sum(np.linalg.norm(spec0[k]) for k in range(nf))
        dC = sum(np.linalg.norm(conc0[:, k]) for k in range(nf))
        sRes = np.sqrt(((S - spec0) ** 2).sum() / nf / dS)
        cRes = np.sqrt(((C - conc0) ** 2).sum() / nf / dC)
        if sRes < 1e-6 and cRes < 1e-6:
            break
        conc0, spec0 = C, S
    return C, S


def array(name, values):
    return "inline constexpr double %s[] = {%s};\n" % (name, ", ".join(repr(float(x)) for x in np.ravel(values)))


def main():
    tables = {name: write_table(name, make, p, noise, seed) for name, make, p, noise, seed in SYSTEMS}
    out = ["// Written by tests/reference/mcr_nonneg.py; do not edit.\n", "// Matrices row by row.\n",
           "namespace mcrnonneg {\n\n"]
    rows = []
    print("system | guess | concCon specCon unimCon | negative values of the guess | "
          "smallest spectrum value / largest | % unexplained")
    for n, (name, guess, concCon, specCon, unimCon) in enumerate(RUNS):
        X, pure, guessVars = tables[name]
        if guess == "spectra":
            G = pure
            C, S = als(X, None, pure, concCon, specCon, unimCon)
        else:
            G = X[:, guessVars]
            C, S = als(X, G, None, concCon, specCon, unimCon)
        unexplained = 100 * ((X - C @ S) ** 2).sum() / (X ** 2).sum()
        print(name, guess, concCon, specCon, unimCon, int((G < 0).sum()), "of", G.size, S.min() / S.max(),
              unexplained)
        out.append(array(f"kConc_{n}", C))
        out.append(array(f"kSpec_{n}", S))
        gv = ", ".join(str(v) for v in guessVars) if guess == "conc" else ""
        rows.append('    {"mcr_%s.csv", %d, %d, %d, %d, {%s}, %d, %d, %d, kConc_%d, kSpec_%d}' % (
            name, X.shape[0], X.shape[1], pure.shape[0], 1 if guess == "conc" else 0, gv, concCon, specCon,
            unimCon, n, n))
    out.append("""
// One resolution without closure: the CSV file of the table (samples in rows after a line of
// names, the k pure samples last), its blends and variables, the number of components k, whether
// the guess is of the concentrations (the variables guessVariables, from 0) or of the spectra (the
// pure samples), the switches, and the reference concentrations (blends x k) and spectra
// (k x variables).
struct Run {
    const char* file;
    int blends, variables, k, concGuess;
    int guessVariables[3];
    int concCon, specCon, unimCon;
    const double *conc, *spec;
};
inline constexpr Run kRuns[] = {
""" + ",\n".join(rows) + "\n};\n\n} // namespace mcrnonneg\n")
    with open(INC, "w") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
