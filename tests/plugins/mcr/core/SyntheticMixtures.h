#pragma once
// A noise-free table of two known non-negative components for the curve-resolution tests:
// 24 samples of a decaying and a rising concentration profile, 30 variables of two overlapping
// triangular bands. Each component has samples and variables where the other is zero, so the
// non-negative resolution is unique up to scale and order.

#include "platform/matrt/Matrix.h"
#include "platform/matrt/Ops.h"

#include <algorithm>
#include <cmath>

namespace test {

struct Mixture {
    matrt::Matrix C; ///< 24 x 2 concentration profiles
    matrt::Matrix S; ///< 2 x 30 spectra
    matrt::Matrix X; ///< C * S
};

inline Mixture TwoComponentMixture()
{
    Mixture m;
    m.C = matrt::Matrix(24, 2);
    for (matrt::Index t = 0; t < 24; ++t) {
        const double tt = static_cast<double>(t);
        m.C(t, 0) = 2.0 * std::max(0.0, 1.0 - tt / 14.0);
        m.C(t, 1) = 1.0 - std::exp(-tt / 6.0);
    }
    m.S = matrt::Matrix(2, 30);
    for (matrt::Index v = 0; v < 30; ++v) {
        const double vv = static_cast<double>(v);
        m.S(0, v) = std::max(0.0, 1.0 - std::fabs(vv - 6.0) / 12.0);
        m.S(1, v) = 0.8 * std::max(0.0, 1.0 - std::fabs(vv - 22.0) / 12.0);
    }
    m.X = m.C * m.S;
    return m;
}

/// |cos| of the angle between two vectors given as matrices of equal size.
inline double Cosine(const matrt::Matrix& a, const matrt::Matrix& b)
{
    double ab = 0, aa = 0, bb = 0;
    for (matrt::Index k = 0; k < a.numel(); ++k) {
        ab += a[k] * b[k];
        aa += a[k] * a[k];
        bb += b[k] * b[k];
    }
    return std::fabs(ab) / std::sqrt(aa * bb);
}

/// The smallest |cos| between the columns of `found` and of `truth` (two each), in the better
/// of the two pairings: 1 when the columns agree up to scale and order.
inline double WorstMatch(const matrt::Matrix& found, const matrt::Matrix& truth)
{
    const double same = std::min(Cosine(found.Col(0), truth.Col(0)), Cosine(found.Col(1), truth.Col(1)));
    const double swapped = std::min(Cosine(found.Col(0), truth.Col(1)), Cosine(found.Col(1), truth.Col(0)));
    return std::max(same, swapped);
}

} // namespace test
