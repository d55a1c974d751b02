# The perspective view of the three-variable scatter's box: the unit box (0 to 1 on each axis)
# scaled to an edge of 1000 about the origin, turned to the eye at two viewpoints and divided by
# the eye distance, with the window of the layout without margins. Each corner's projected
# position and whether it lies before the eye.
# Run from the repository root: /usr/bin/python3 tests/reference/plotting_unit_box.py
import itertools

import numpy as np

L = Lz = 1000.0
d1 = np.sqrt(2 * L * L)
d2 = np.sqrt(2 * L * L + Lz * Lz)
H = d2 / 1.9
rho = 2 * H * 2.5  # the window's height (top H to bottom -H), times 2.5 for the scatter

rows = []
for right, up in [(-25, 35), (30, 20), (120, 60)]:
    t, p = np.radians(right), np.radians(up)
    view = np.array([
        [-np.sin(t), np.cos(t), 0.0],
        [-np.sin(p) * np.cos(t), -np.sin(p) * np.sin(t), np.cos(p)],
        [-np.cos(p) * np.cos(t), -np.cos(p) * np.sin(t), -np.sin(p)],
    ])
    for corner in itertools.product([0.0, 1.0], repeat=3):
        world = (np.array(corner) - 0.5) * np.array([L, L, Lz])
        xe, ye, ze = view @ world + np.array([0.0, 0.0, rho])
        rows.append((right, up) + corner + (xe / ze * rho, ye / ze * rho, 1 if ze >= 0 else 0))

with open("tests/plotting/data/unit_box_corners.csv", "w") as f:
    f.write("right,up,x,y,z,px,py,visible\n")
    for r in rows:
        f.write("%d,%d,%g,%g,%g,%.9g,%.9g,%d\n" % r)
