// The clustering library's exports.

#include "plugins/cluster/ClusterInterface.h"
#include "plugins/cluster/core/KMeans.h"

#include <string>
#include <vector>

extern "C" {

const char* GetDllVersion()
{
    // The text has static storage, so the returned pointer stays valid after the call and is not
    // the caller's to free.
    static const char version[] = "0.0.0.4";
    return version;
}

// Checks here only what copying the table needs. The lower limit of the cluster number, the centre
// rule and a given starting assignment are checked by the engine, whose exceptions pass through to
// the caller.
int32_t VeltKMeanCluster(int32_t numClusters, const FloatMatrixBlock* data, int32_t numPasses,
                         char centreRule, char distanceLetter, int32_t* clusterIds, float* totalDistance)
{
    if (!data || !clusterIds || !totalDistance || data->nRows < 0 || data->nCols < 0)
        throw ClusterError(ClusterError::kBadArgument,
                           "The clustering call lacks its data or its result places.");
    const int32_t n = data->nRows;
    const int32_t p = data->nCols;
    if (n < numClusters)
        throw ClusterError(ClusterError::kTooManyClusters, "More clusters (" + std::to_string(numClusters) +
                                                               ") than samples (" + std::to_string(n) + ").");
    // The product is taken in 64 bits so that large tables cannot wrap it; a table without rows or
    // columns may have a null pData.
    if (static_cast<int64_t>(n) * p > 0 && !data->pData)
        throw ClusterError(ClusterError::kBadArgument, "The clustering data has no values.");

    // Rows of the table, all values present, unit column weights.
    const size_t size = static_cast<size_t>(n) * static_cast<size_t>(p);
    std::vector<float> values(size);
    std::vector<int32_t> presence(size, 1);
    const std::vector<float> weights(static_cast<size_t>(p), 1.0f);
    // Makes each row contiguous, as the distance functions need: with n = 3 and p = 2, row 1 of
    // column 0 moves from index 1 to index 2.
    for (int32_t r = 0; r < n; ++r)
        for (int32_t c = 0; c < p; ++c)
            values[static_cast<size_t>(r) * static_cast<size_t>(p) + static_cast<size_t>(c)] =
                data->pData[static_cast<size_t>(c) * static_cast<size_t>(n) + static_cast<size_t>(r)];

    cluster::RandomGenerator rng;
    cluster::KMeansEngine engine;
    engine.Cluster(numClusters, n, p, values.data(), presence.data(), weights.data(), numPasses, centreRule,
                   distanceLetter, clusterIds, totalDistance, rng);
    return 0;
}

} // extern "C"
