"""Data and scikit-learn timings for bench/peers/run.sh.

  peers.py write DATA   writes the benchmark's data into DATA once
  peers.py pls DATA     seconds of PLSRegression: 10 components, the model of every sample and
                        one per cross-validation segment (20 segments)
  peers.py pca DATA     seconds of PCA(10, svd_solver="arpack") with the scores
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


def pls(folder):
    from sklearn.cross_decomposition import PLSRegression

    x = load(folder, "pls_x.csv")
    y = load(folder, "pls_y.csv").ravel()
    seg = np.arange(x.shape[0]) % 20
    start = time.perf_counter()
    PLSRegression(n_components=10, scale=False).fit(x, y)
    for s in range(20):
        cal = seg != s
        m = PLSRegression(n_components=10, scale=False).fit(x[cal], y[cal])
        m.predict(x[~cal])
    return time.perf_counter() - start


def pca(folder):
    from sklearn.decomposition import PCA

    x = load(folder, "pca_x.csv")
    start = time.perf_counter()
    PCA(n_components=10, svd_solver="arpack", random_state=0).fit_transform(x)
    return time.perf_counter() - start


if __name__ == "__main__":
    what, folder = sys.argv[1], sys.argv[2]
    if what == "write":
        write(folder)
    else:
        print(f"{(pls if what == 'pls' else pca)(folder):.4f}")
