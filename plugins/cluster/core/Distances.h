#pragma once
// Distances between a sample row and a centre row of the clustering table, and the preparation
// of the sample rows that goes with each distance letter. A row is p single-precision values
// with a presence flag (1 present, 0 absent) per value; only the columns where both rows are
// present count. Sums are accumulated in double; results are single precision.

#include <cstdint>
#include <vector>

namespace cluster {

/// distance(x, y, presence of x, presence of y, column weights, p)
using DistanceFn = float (*)(const float* x, const float* y, const int32_t* px, const int32_t* py,
                             const float* w, int32_t p);

/// Weighted mean of the squared differences (no square root); 0 without common columns.
float EuclideanDistance(const float* x, const float* y, const int32_t* px, const int32_t* py, const float* w,
                        int32_t p);
/// Weighted mean of the absolute differences.
float CityBlockDistance(const float* x, const float* y, const int32_t* px, const int32_t* py, const float* w,
                        int32_t p);
/// 1 - r (weighted Pearson correlation); 1 when either row does not vary.
float CorrelationDistance(const float* x, const float* y, const int32_t* px, const int32_t* py,
                          const float* w, int32_t p);
/// 1 - |r|.
float AbsoluteCorrelationDistance(const float* x, const float* y, const int32_t* px, const int32_t* py,
                                  const float* w, int32_t p);
/// 1 - cosine of the angle; 1 when either row is zero.
float UncenteredCorrelationDistance(const float* x, const float* y, const int32_t* px, const int32_t* py,
                                    const float* w, int32_t p);
/// 1 - |cosine|.
float AbsoluteUncenteredCorrelationDistance(const float* x, const float* y, const int32_t* px,
                                            const int32_t* py, const float* w, int32_t p);
/// 1 - Spearman's rank correlation (weights not used).
float SpearmanRankDistance(const float* x, const float* y, const int32_t* px, const int32_t* py,
                           const float* w, int32_t p);
/// 1 - Kendall's tau-b (weights not used); 0 with fewer than two common columns.
float KendallTauDistance(const float* x, const float* y, const int32_t* px, const int32_t* py, const float* w,
                         int32_t p);

/// The distance of a letter: 'b', 'c', 'a', 'u', 'x', 's', 'k' as above, Euclidean for 'e' and
/// every other letter.
DistanceFn DistanceForLetter(char letter);

/// Ranks of m values from 0 (ascending order); a group of g equal values at places i .. i+g-1
/// all get rank i + (g - 1) / 2 in whole numbers. NaN values sort after every number.
std::vector<float> RankValues(const float* v, int32_t m);

/// Prepares the n sample rows (row-major, n x p) for the letter, each row over its present
/// values: rank ('s', 'k'), then centre ('a', 'c', 's'), then scale to root-mean-square 1 ('a',
/// 'c', 's', 'u', 'x'). Absent values are left as they are.
void PrepareRows(float* values, const int32_t* presence, int32_t n, int32_t p, char letter);

} // namespace cluster
