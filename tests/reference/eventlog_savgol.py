#!/usr/bin/env python3
"""Savitzky-Golay first derivative (window 7, polynomial order 2) of a 5 x 41 block of smooth
spectra with scipy. Run from the repository root; writes tests/eventlog/reference/data/
savgol_x.csv (the block, one sample per line) and savgol_d1.csv (the derivative)."""
import numpy as np
from scipy.signal import savgol_filter

j = np.arange(41, dtype=np.float64)
rows = []
for i in range(5):
    rows.append(1.5 + 0.2 * i + np.sin(0.15 * j * (1 + 0.1 * i)) + 0.01 * (i + 1) * j + 0.002 * j ** 2)
x = np.array(rows, dtype=np.float32).astype(np.float64)  # the values the program holds
d = savgol_filter(x, 7, 2, deriv=1, axis=1)
np.savetxt("tests/eventlog/reference/data/savgol_x.csv", x, delimiter=",", fmt="%.9g")
np.savetxt("tests/eventlog/reference/data/savgol_d1.csv", d, delimiter=",", fmt="%.9g")
