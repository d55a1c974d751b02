#pragma once
// K-means clustering of sample rows with mean centres.

#include "plugins/cluster/core/Distances.h"
#include "plugins/cluster/core/RandomGenerator.h"

#include <cstdint>
#include <span>

namespace cluster {

/// A random start: the rows named by the first k entries of a random permutation of 0 .. n-1
/// go to clusters 0 .. k-1 (so no cluster is empty), every other row to ignuin(0, k - 1), in
/// permutation order.
void RandomStart(int32_t k, std::span<int32_t> ids, RandomGenerator& rng);

/// The clustering procedure; it owns its working tables for one call.
class KMeansEngine {
public:
    virtual ~KMeansEngine() = default;

    /// Clusters n rows of p values (row-major `values`, presence flags, column weights) into k
    /// clusters (1 <= k <= n). `numPasses` != 0 seeds `rng` from its clock and makes random
    /// starts (the best of numPasses is kept: the first with the smallest total distance);
    /// 0 starts from the assignment in `clusterIds` (values 0 .. k-1). Rows move to the nearest
    /// centre until the assignment settles or repeats; a row alone in its cluster stays.
    /// `centreRule` must be 'a' (means). Throws ClusterError on a bad argument.
    void Cluster(int32_t k, int32_t n, int32_t p, const float* values, const int32_t* presence,
                 const float* weights, int32_t numPasses, char centreRule, char distanceLetter,
                 int32_t* clusterIds, float* totalDistance, RandomGenerator& rng);
};

} // namespace cluster
