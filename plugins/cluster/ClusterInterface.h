#pragma once
// Interface of the K-means clustering library (plugin_cluster), shared by the library and the
// program. Version 1.
//
// VeltKMeanCluster divides the rows (samples) of a table into clusters by K-means with mean
// centres under one of eight distances, from several random starts, and keeps the solution with
// the smallest total distance. Failures are thrown as exceptions derived from std::exception
// (ClusterError, or std::bad_alloc when memory runs out); nothing is written on a refused call.

#include <cstdint>
#include <stdexcept>
#include <string>

#if defined(__GNUC__)
#define VELT_CLUSTER_API __attribute__((visibility("default")))
#else
#define VELT_CLUSTER_API
#endif

#include "plugins/FloatMatrixBlock.h"

inline constexpr int32_t kClusterInterfaceVersion = 1;

/// A refused clustering call: a bad argument, or a refusal of the random generator.
class VELT_CLUSTER_API ClusterError : public std::runtime_error {
public:
    enum Code : int32_t {
        kBadArgument = 1,     ///< null pointers, sizes, cluster numbers out of range, unknown centre rule
        kTooManyClusters = 2, ///< more clusters than samples
        kGenerator = 4,       ///< the random generator refused its arguments
    };
    ClusterError(int32_t code, const std::string& text) : std::runtime_error(text), m_code(code) {}
    int32_t code() const noexcept { return m_code; }

private:
    int32_t m_code;
};

extern "C" {

/// The library's version text "0.0.0.4" (owned by the library).
VELT_CLUSTER_API const char* GetDllVersion();

/// Clusters the nRows samples of `data` (nRows x nCols, column-major, no missing values; nPages
/// is not read) into `numClusters` clusters (1 .. nRows).
///
/// `numPasses` random starts are made (each start puts one row in every cluster and the others
/// at random; the generator is seeded from the clock at every call); 0 starts from the
/// assignment already in `clusterIds` (values 0 .. numClusters - 1). `centreRule` must be 'a'
/// (centres are means). `distanceLetter` chooses the distance: 'e' Euclidean (mean squared
/// difference; also any letter not listed), 'b' city-block, 'c' correlation, 'a' absolute
/// correlation, 'u' uncentred correlation, 'x' absolute uncentred correlation, 's' Spearman's
/// rank, 'k' Kendall's tau. On return `clusterIds` (nRows values) holds each sample's cluster
/// and `totalDistance` the sum of the distances of the samples to their centres; a negative or
/// NaN total tells that the distance does not suit the data. Returns 0.
VELT_CLUSTER_API int32_t VeltKMeanCluster(int32_t numClusters, const FloatMatrixBlock* data,
                                          int32_t numPasses, char centreRule, char distanceLetter,
                                          int32_t* clusterIds, float* totalDistance);

} // extern "C"
