# Vertices, edge centres, face centroids and centre of mixture regions whose bounds leave a point,
# a segment or a face of lower dimension, by brute force: every choice of active constraints is
# solved, feasible points are kept once, faces are the intersections of the constraints' vertex
# sets and a face's point is the mean of its vertices.
# Run from the repository root: /usr/bin/python3 tests/reference/design_dopt_vertices.py
import itertools
import numpy as np

# (name, components, process variables, lower bounds, upper bounds, constraints a . x + a0 >= 0)
CASES = [
    ("LowerBoundsSumToTheTotal", 3, 0, [0.2, 0.3, 0.5], [1, 1, 1], []),
    ("UpperBoundsSumToTheTotal", 3, 0, [0, 0, 0], [0.5, 0.3, 0.2], []),
    ("OneComponentFixed", 3, 0, [0.2, 0, 0], [0.2, 1, 1], []),
    ("FourLowerBoundsSumToTheTotal", 4, 0, [0.1, 0.2, 0.3, 0.4], [1, 1, 1, 1], []),
    ("FixedComponentThenAConstraint", 4, 0, [0.2, 0, 0, 0], [0.2, 1, 1, 1], [[0, -1, 1, 0, 0.1]]),
    ("FixedComponentThenTwoConstraints", 4, 0, [0.25, 0, 0.1, 0], [0.25, 0.6, 1, 1],
     [[0, -1, 1, 0, 0.1], [0, 1, 0, 1, -0.2]]),
    ("ProcessVariableWithoutRange", 3, 1, [0.1, 0.1, 0.1, 5], [0.8, 0.8, 0.8, 5], [[-1, 0, 0, 0, 0.5]]),
    ("FiveComponentsOneFixed", 5, 0, [0.1, 0, 0, 0, 0], [0.1, 0.5, 1, 1, 1], [[0, 1, -1, 1, 0, 0.05]]),
]


def region(nMix, lo, hi, cons):
    nK = len(lo)
    A, b = [], []
    for j in range(nK):
        l, h = (max(lo[j], 0.0), min(hi[j], 1.0)) if j < nMix else (lo[j], hi[j])
        r = np.zeros(nK); r[j] = 1; A.append(r); b.append(-l)
        r = np.zeros(nK); r[j] = -1; A.append(r); b.append(h)
    for q in cons:
        A.append(np.array(q[:nK], float)); b.append(q[nK])
    E = np.zeros((1, nK)); E[0, :nMix] = 1
    return np.array(A), np.array(b), E


def vertices(A, b, E):
    nK = A.shape[1]
    V = []
    for S in itertools.combinations(range(A.shape[0]), nK - 1):
        M = np.vstack([A[list(S)], E])
        if np.linalg.matrix_rank(M, 1e-10) < nK:
            continue
        x = np.linalg.solve(M, np.concatenate([-b[list(S)], [1.0]]))
        if np.all(A @ x + b >= -1e-9) and not any(np.allclose(x, v, atol=1e-9) for v in V):
            V.append(x)
    return np.array(V)


def face_points(V, A, b, ks):
    tight = np.abs(A @ V.T + b[:, None]) <= 1e-9
    facets = {frozenset(np.nonzero(t)[0]) for t in tight if t.any()}
    faces, frontier = {frozenset(range(len(V)))} | facets, set(facets)
    while frontier:
        new = {f & g for f in frontier for g in facets if (f & g) and (f & g) not in faces}
        faces |= new
        frontier = new
    pts = []
    for f in faces:
        P = V[sorted(f)]
        dim = np.linalg.matrix_rank(P[1:] - P[0], 1e-9) if len(P) > 1 else 0
        if dim in ks:
            pts.append(P.mean(0))
    return pts


def lit(v):
    t = "%.9g" % (v + 0.0)
    return (t if "." in t or "e" in t else t + ".0") + "f"


def vec(p):
    return "{" + ", ".join(lit(v) for v in p) + "}"


def rows(pts):
    return ", ".join(vec(p) for p in pts)


out = ["// Written by tests/reference/design_dopt_vertices.py; do not edit.", ""]
for name, nMix, nProc, lo, hi, cons in CASES:
    A, b, E = region(nMix, lo, hi, cons)
    V = vertices(A, b, E)
    nK = nMix + nProc
    d = nK - 1
    ks = sorted({k for k in (1, 2, d - 1) if 1 <= k <= d - 1})
    F = face_points(V, A, b, ks)
    out.append("{\"%s\", %d, %s, %s, {%s}," % (name, nMix, vec(lo), vec(hi), rows(cons)))
    out.append(" {%s}," % rows(V))
    out.append(" {%s}," % rows(F))
    out.append(" {%s}}," % rows([V.mean(0)]))
open("tests/design/DoptDegenerateReference.inc", "w").write("\n".join(out) + "\n")
