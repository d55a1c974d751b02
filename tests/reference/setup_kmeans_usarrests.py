#!/usr/bin/python3
# K-means references of the clustering sheet: the scaled USArrests data (R's scale(USArrests),
# read from tests/appcore/reference/data/usarrests.csv) without sample 5 and variable 4, three
# clusters, mean centres, 100 passes, by Bio.Cluster.kcluster (Debian python3-biopython), for the
# Euclidean ('e'), city-block ('b') and correlation ('c') distances.
# Writes tests/setup/reference/data/kmeans_usarrests_scaled.csv (the scaled table) and
# kmeans_usarrests_<d>.csv: the cluster of each of the 49 used
# samples (in table order), kcluster's total distance and the total as the clustering library
# defines it (see below).
import csv
import math

from Bio import Cluster

ROOT = __file__.rsplit("/tests/", 1)[0]
rows = [[float(v) for v in r] for r in csv.reader(open(ROOT + "/tests/appcore/reference/data/usarrests.csv"))]
n, m = len(rows), len(rows[0])
# R's scale(): centred, divided by the standard deviation with n - 1.
cols = []
for j in range(m):
    c = [r[j] for r in rows]
    mean = sum(c) / n
    sd = math.sqrt(sum((x - mean) ** 2 for x in c) / (n - 1))
    cols.append([(x - mean) / sd for x in c])
with open(ROOT + "/tests/setup/reference/data/kmeans_usarrests_scaled.csv", "w") as f:
    for i in range(n):
        f.write(",".join("%.9g" % cols[j][i] for j in range(m)) + "\n")
# As the table holds them: single precision.
scaled = [[float("%.9g" % cols[j][i]) for j in range(m)] for i in range(n)]
data = [[scaled[i][j] for j in range(3)] for i in range(n) if i != 4]


def pearson(a, b):
    ma, mb = sum(a) / len(a), sum(b) / len(b)
    sa = math.sqrt(sum((x - ma) ** 2 for x in a))
    sb = math.sqrt(sum((y - mb) ** 2 for y in b))
    return sum((x - ma) * (y - mb) for x, y in zip(a, b)) / (sa * sb)


def standardised(a):
    m = sum(a) / len(a)
    c = [x - m for x in a]
    s = math.sqrt(sum(x * x for x in c) / len(c))
    return [x / s for x in c]


for d in "ebc":
    ids, error, found = Cluster.kcluster(data, nclusters=3, npass=100, method="a", dist=d)
    # The clustering library standardises each sample (centred, divided by its root mean square)
    # before the correlation distances, so its centres are means of standardised samples; its
    # total for the same partition is recomputed that way. The other distances use the samples
    # as they are: the same total as kcluster's.
    total = error
    if d == "c":
        rows_std = [standardised(r) for r in data]
        total = 0.0
        for g in range(3):
            members = [rows_std[i] for i in range(len(data)) if ids[i] == g]
            centre = [sum(r[j] for r in members) / len(members) for j in range(3)]
            total += sum(1 - pearson(r, centre) for r in members)
    with open(ROOT + "/tests/setup/reference/data/kmeans_usarrests_%s.csv" % d, "w") as f:
        for k in ids:
            f.write("%d\n" % k)
        f.write("%.9g\n" % error)
        f.write("%.9g\n" % total)
    print(d, error, total, found)
