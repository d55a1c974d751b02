#pragma once
// Reference values of the distribution tests, written by tests/reference/distributions.R.

#include <cstdint>

namespace {

struct StudentCase {
    double t;
    int32_t df;
    double p, q; // P(|T| <= t), P(|T| > t)
};
struct FisherCase {
    double f;
    int32_t df1, df2;
    double p, q; // P(F <= f), P(F > f)
};
struct TQuantileCase {
    float p;
    int32_t df;
    double t;
};
struct SRangeCase {
    float p;
    int32_t k, nu;
    double q;
};

#include "DistributionsReference.inc"

} // namespace
