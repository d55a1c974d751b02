"""Reference values of the curve resolution with closure on closed blends without pure samples.

Each system: 30 blends whose fractions are seeded Dirichlet rows (every fraction above 0 and below 1,
rows summing to 1) of Gaussian bands over 120 channels, and the pure components beside them as
samples (the guess a user picks from the table). The systems: three bands apart of the heights
1 : 2 : 4; three overlapping bands 1 : 2 : 4; four overlapping bands 1 : 3 : 9 : 0.5, exact and
with normal noise of 0.5 % of the table's largest value (on the blends and the pure samples
alike). Resolved with closure and both non-negativity constraints from the pure samples and, for
the three overlapping bands, from the purity estimate; the noisy four bands also without
non-negative concentrations, and without either non-negativity; by the alternating least squares of
mcr_resolution.py (every concentration row solved under closure by trying every support, the
spectra keeping their scale). Printed: the percentage unexplained, the worst concentration error
against the true fractions in percent of their range, and the largest spectrum value (and the
true one).

Run from the repository root with /usr/bin/python3 (python3-numpy, python3-scipy); writes
tests/plugins/mcr/core/McrClosureReference.inc.
"""
import itertools
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mcr_resolution as ref  # noqa: E402

INC = "tests/plugins/mcr/core/McrClosureReference.inc"
SAMPLES = 30
CHANNELS = 120
NOISE = 0.005

# name, heights, centres and width as fractions of the channel range, noise, seed.
SYSTEMS = [
    ("apart3", (1, 2, 4), (0.2, 0.5, 0.8), 0.04, 0.0, 21),
    ("overlap3", (1, 2, 4), (0.38, 0.5, 0.62), 0.09, 0.0, 22),
    ("overlap4", (1, 3, 9, 0.5), (0.3, 0.43, 0.57, 0.7), 0.09, 0.0, 23),
    ("overlap4noisy", (1, 3, 9, 0.5), (0.3, 0.43, 0.57, 0.7), 0.09, NOISE, 23),
]


def system(heights, centres, width, noise, seed):
    """The fractions F (30 x k), the pure spectra S (k x 120) and the table of the blends and,
    below them, the pure samples (noise on all of it)."""
    rng = np.random.default_rng(seed)
    k = len(heights)
    F = rng.dirichlet(np.ones(k), SAMPLES)
    v = np.arange(CHANNELS)
    S = np.stack([h * np.exp(-0.5 * ((v - c * CHANNELS) / (width * CHANNELS)) ** 2)
                  for h, c in zip(heights, centres)])
    T = np.vstack([F @ S, S])
    if noise:
        T = T + noise * T.max() * np.random.default_rng(seed + 100).standard_normal(T.shape)
    return F, S, T


def matched(found, truth):
    """The columns of `found` in the order of the columns of `truth` that fits best."""
    best = None
    for perm in itertools.permutations(range(truth.shape[1])):
        err = np.abs(found[:, list(perm)] - truth).max()
        if best is None or err < best[0]:
            best = (err, found[:, list(perm)])
    return best[1]


def array(name, values):
    return ref.array(name, values)


def main():
    out = ["// Written by tests/reference/mcr_closure.py; do not edit.\n",
           "// Matrices row by row.\n", "namespace mcrclosure {\n\n",
           f"inline constexpr int kSamples = {SAMPLES};\ninline constexpr int kChannels = {CHANNELS};\n"]
    rows = []
    print("system | start | concCon specCon | % unexplained | worst concentration error, % of range | "
          "largest spectrum (true)")
    for name, heights, centres, width, noise, seed in SYSTEMS:
        F, S, T = system(heights, centres, width, noise, seed)
        X, pure = T[:SAMPLES], T[SAMPLES:]
        k = len(heights)
        out.append(array(f"kFractions_{name}", F))
        out.append(array(f"kSpectra_{name}", S))
        out.append(array(f"kTable_{name}", T))
        starts = [("pure", pure, 1, 1)]
        if name == "overlap3":
            starts.append(("estimate", None, 1, 1))
        if name == "overlap4noisy":
            starts += [("pure", pure, 0, 1), ("pure", pure, 0, 0)]
        for start, guess, concCon, specCon in starts:
            if guess is None:
                r = ref.driver_noguess(X, 100, concCon, specCon, 1, 0)
                assert r["n"] >= k, (name, r["n"])
                res = r[k]
                unexplained = 100 * res["mcrTot"] / (X ** 2).sum()
            else:
                res = ref.driver_guess(X, guess, concCon, specCon, 1, 0)
                unexplained = res["mcrTot"]
            C = matched(res["conc"], F)
            err = 100 * (np.abs(C - F).max(axis=0) / (F.max(axis=0) - F.min(axis=0))).max()
            noisePct = 100 * SAMPLES * CHANNELS * (noise * np.abs(T).max()) ** 2 / (X ** 2).sum()
            print(name, start, concCon, specCon, unexplained, "(noise %g)" % noisePct, err, res["spec"].max(),
                  S.max())
            tag = f"{name}_{start}_{concCon}{specCon}"
            for key in ("conc", "spec", "mcrSamp", "mcrVar"):
                out.append(array(f"k{key}_{tag}", res[key]))
            rows.append("    {\"%s\", \"%s\", %d, %d, %d, %r, kFractions_%s, kSpectra_%s, kTable_%s, %d,\n"
                        "     kconc_%s, kspec_%s, kmcrSamp_%s, kmcrVar_%s, %r, %r}" % (
                            name, start, concCon, specCon, k, float(noise * np.abs(T).max()) if noise else 0.0, name, name, name,
                            1 if guess is not None else 0, tag, tag, tag, tag, float(res["mcrTot"]), float(unexplained)))
    out.append("""
// One resolution with closure: the system, the start (the pure samples below the blends, or the
// purity estimate), the non-negativity switches of the concentrations and the spectra, the
// number of components k, the noise's
// standard deviation, the true fractions (kSamples x k) and spectra (k x kChannels), the table
// (kSamples + k rows: the blends, then the pure samples), whether the pure samples are the guess,
// the reference concentrations (kSamples x k), spectra (kChannels x k), residual statistics per
// sample and per variable, the driver's total and that total in percent of the blends' sum of
// squares.
struct Run {
    const char *system, *start;
    int concCon, specCon, k;
    double noise;
    const double *fractions, *spectra, *table;
    int fromPure;
    const double *conc, *spec, *mcrSamp, *mcrVar;
    double mcrTot, unexplained;
};
inline constexpr Run kRuns[] = {
""" + ",\n".join(rows) + "\n};\n\n} // namespace mcrclosure\n")
    with open(INC, "w") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
