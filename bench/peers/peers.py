"""Data and scikit-learn timings for bench/peers/run.sh and paired.sh.

  peers.py write DATA       writes the benchmark's data into DATA once
  peers.py pls DATA [OUT]   seconds of PLSRegression: 10 components, the model of every sample and
                            one per cross-validation segment (20 segments); with OUT, the
                            cross-validated root mean square error of 1 to 10 components written
                            there (after the timing)
  peers.py pca DATA [OUT]   seconds of PCA(10, svd_solver="arpack") with the scores; with OUT, the
                            share of the centred data's sum of squares left after 1 to 10 components
"""
import os
import sys
import time

import numpy as np


def latent(n, m, seed):
    """n x m with 15 latent directions of falling variance plus noise, and a response."""
    rng = np.random.default_rng(seed)
    k = 15
    t = rng.standard_normal((n, k))
    p = rng.standard_normal((m, k))
    x = (t * 0.7 ** np.arange(k)) @ p.T + 0.1 * rng.standard_normal((n, m))
    y = t[:, 0] - 0.5 * t[:, 1] + 0.05 * rng.standard_normal(n)
    return x.astype(np.float32), y.astype(np.float32)


def write(folder):
    if os.path.exists(os.path.join(folder, "done")):
        return
    x, y = latent(5000, 1000, 12345)
    np.savetxt(os.path.join(folder, "pls_x.csv"), x, fmt="%.9g", delimiter=",")
    np.savetxt(os.path.join(folder, "pls_y.csv"), y, fmt="%.9g")
    np.savetxt(os.path.join(folder, "pls_codes.csv"), np.arange(5000) % 20 + 1, fmt="%d")
    x, _ = latent(10000, 2000, 54321)
    np.savetxt(os.path.join(folder, "pca_x.csv"), x, fmt="%.9g", delimiter=",")
    open(os.path.join(folder, "done"), "w").close()


def load(folder, name):
    return np.loadtxt(os.path.join(folder, name), delimiter=",", dtype=np.float64, ndmin=2)


def pls(folder, out=None):
    from sklearn.cross_decomposition import PLSRegression

    x = load(folder, "pls_x.csv")
    y = load(folder, "pls_y.csv").ravel()
    seg = np.arange(x.shape[0]) % 20
    start = time.perf_counter()
    PLSRegression(n_components=10, scale=False).fit(x, y)
    models = []
    for s in range(20):
        cal = seg != s
        m = PLSRegression(n_components=10, scale=False).fit(x[cal], y[cal])
        m.predict(x[~cal])
        models.append(m)
    seconds = time.perf_counter() - start
    if out:
        # the predictions of the left-out samples by 1 to 10 components of each segment's model
        press = np.zeros(10)
        for s, m in enumerate(models):
            left = seg == s
            xc = x[left] - m._x_mean
            for a in range(1, 11):
                b = m.x_rotations_[:, :a] @ m.y_loadings_[:, :a].T
                pred = (xc @ b).ravel() + m._y_mean[0]
                press[a - 1] += np.sum((y[left] - pred) ** 2)
        np.savetxt(out, np.sqrt(press / x.shape[0]), fmt="%.9g")
    return seconds


def pca(folder, out=None):
    from sklearn.decomposition import PCA

    x = load(folder, "pca_x.csv")
    start = time.perf_counter()
    p = PCA(n_components=10, svd_solver="arpack", random_state=0)
    p.fit_transform(x)
    seconds = time.perf_counter() - start
    if out:
        ss0 = np.sum((x - x.mean(axis=0)) ** 2)
        left = 1.0 - np.cumsum(p.explained_variance_) * (x.shape[0] - 1) / ss0
        np.savetxt(out, left, fmt="%.9g")
    return seconds


if __name__ == "__main__":
    what, folder = sys.argv[1], sys.argv[2]
    out = sys.argv[3] if len(sys.argv) > 3 else None
    if what == "write":
        write(folder)
    else:
        print(f"{(pls if what == 'pls' else pca)(folder, out):.4f}")
