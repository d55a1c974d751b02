#!/usr/bin/python3
# K-means references of the clustering sheet: the scaled USArrests data (R's scale(USArrests),
# read from tests/appcore/reference/data/usarrests.csv) without sample 5 and variable 4, three
# clusters, mean centres, 100 passes, by Bio.Cluster.kcluster (Debian python3-biopython), for the
# Euclidean ('e'), city-block ('b') and correlation ('c') distances.
# Writes tests/setup/reference/data/kmeans_usarrests_scaled.csv (the scaled table) and
# kmeans_usarrests_<d>.csv: the cluster of each of the 49 used
# samples (in table order) and, on the last line, the total distance.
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
for d in "ebc":
    ids, error, found = Cluster.kcluster(data, nclusters=3, npass=100, method="a", dist=d)
    with open(ROOT + "/tests/setup/reference/data/kmeans_usarrests_%s.csv" % d, "w") as f:
        for k in ids:
            f.write("%d\n" % k)
        f.write("%.9g\n" % error)
    print(d, error, found)
