/*
 * Measures how far apart two rows are under the distance chosen by a letter, and brings sample
 * rows into the form that suits that letter. The four correlation and cosine distances share one
 * pass that gathers weighted sums, while the two rank distances work on order alone.
 * DistanceForLetter picks the function and PrepareRows tests the same letters, so a new letter has
 * to be considered in both. PrepareRows changes the rows in place and is meant to run once, before
 * centres are averaged from them; the distances keep no state.
 */
#include "plugins/cluster/core/Distances.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace cluster {

namespace {

// W and count are separate because columns with zero weight are counted but add nothing to W. The
// Pearson distances test W, by which they divide; the uncentred ones test count.
struct Sums {
    double W = 0, Sx = 0, Sy = 0, Sxx = 0, Syy = 0, Sxy = 0;
    int32_t count = 0;
};

Sums Accumulate(const float* x, const float* y, const int32_t* px, const int32_t* py, const float* w,
                int32_t p)
{
    Sums s;
    for (int32_t j = 0; j < p; ++j) {
        if (!px[j] || !py[j])
            continue;
        // Widening before multiplying keeps the squares and products in double precision.
        const double wj = w[j], xj = x[j], yj = y[j];
        s.W += wj;
        s.Sx += wj * xj;
        s.Sy += wj * yj;
        s.Sxx += wj * xj * xj;
        s.Syy += wj * yj * yj;
        s.Sxy += wj * xj * yj;
        ++s.count;
    }
    return s;
}

// r of the weighted Pearson correlation, or nothing when a row does not vary.
bool Correlation(const Sums& s, double& r)
{
    // W times the weighted variance; W must not be 0, which both callers check first. With unit
    // weights, x = 1, 2, 3 gives 14 - 36 / 3 = 2. With y = 1, 3, 2 the covariance term is 13 - 12
    // = 1, so r = 1 / sqrt(2 * 2) = 0.5.
    const double vx = s.Sxx - s.Sx * s.Sx / s.W;
    // Written as a negation so that NaN is refused too, along with a zero or slightly negative
    // result of rounding.
    if (!(vx > 0))
        return false;
    const double vy = s.Syy - s.Sy * s.Sy / s.W;
    if (!(vy > 0))
        return false;
    r = (s.Sxy - s.Sx * s.Sy / s.W) / std::sqrt(vx * vy);
    return true;
}

bool ZeroOrNaN(double v)
{
    return v == 0 || std::isnan(v);
}

// NaN after every number, NaNs equal among themselves.
bool Less(float a, float b)
{
    // The sort needs a consistent order, which plain < does not give once NaN occurs.
    if (std::isnan(a))
        return false;
    return std::isnan(b) || a < b;
}

// Has to agree with Less: two values are the same exactly when neither sorts before the other.
bool Same(float a, float b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Called once for each row with the two flag arrays swapped, so both results hold the same columns
// in the same order and have equal length.
std::vector<float> CommonValues(const float* v, const int32_t* pv, const int32_t* po, int32_t p)
{
    std::vector<float> out;
    for (int32_t j = 0; j < p; ++j)
        if (pv[j] && po[j])
            out.push_back(v[j]);
    return out;
}

} // namespace

float EuclideanDistance(const float* x, const float* y, const int32_t* px, const int32_t* py, const float* w,
                        int32_t p)
{
    double W = 0, s = 0;
    for (int32_t j = 0; j < p; ++j)
        if (px[j] && py[j]) {
            // Widened before subtracting, so the difference is not rounded to single precision.
            // For x = 1, 4 and y = 3, 4 with unit weights the result is (4 + 0) / 2 = 2.
            const double d = static_cast<double>(x[j]) - y[j];
            W += w[j];
            s += w[j] * d * d;
        }
    return W == 0 ? 0.0f : static_cast<float>(s / W);
}

float CityBlockDistance(const float* x, const float* y, const int32_t* px, const int32_t* py, const float* w,
                        int32_t p)
{
    double W = 0, s = 0;
    for (int32_t j = 0; j < p; ++j)
        if (px[j] && py[j]) {
            W += w[j];
            s += w[j] * std::fabs(static_cast<double>(x[j]) - y[j]);
        }
    return W == 0 ? 0.0f : static_cast<float>(s / W);
}

float CorrelationDistance(const float* x, const float* y, const int32_t* px, const int32_t* py,
                          const float* w, int32_t p)
{
    const Sums s = Accumulate(x, y, px, py, w, p);
    if (s.W == 0)
        return 0.0f;
    double r = 0;
    return Correlation(s, r) ? static_cast<float>(1.0 - r) : 1.0f;
}

// Rows that run exactly opposite (r = -1) are at distance 0 here, but at 2 under
// CorrelationDistance.
float AbsoluteCorrelationDistance(const float* x, const float* y, const int32_t* px, const int32_t* py,
                                  const float* w, int32_t p)
{
    const Sums s = Accumulate(x, y, px, py, w, p);
    if (s.W == 0)
        return 0.0f;
    double r = 0;
    return Correlation(s, r) ? static_cast<float>(1.0 - std::fabs(r)) : 1.0f;
}

// No mean is subtracted, so a common factor does not matter but an offset does: 1, 2 against 2, 4
// gives 1 - 10 / sqrt(5 * 20) = 0.
float UncenteredCorrelationDistance(const float* x, const float* y, const int32_t* px, const int32_t* py,
                                    const float* w, int32_t p)
{
    const Sums s = Accumulate(x, y, px, py, w, p);
    if (s.count == 0)
        return 0.0f;
    // Has to come before the division, whose denominator would be 0 or NaN.
    if (ZeroOrNaN(s.Sxx) || ZeroOrNaN(s.Syy))
        return 1.0f;
    return static_cast<float>(1.0 - s.Sxy / std::sqrt(s.Sxx * s.Syy));
}

float AbsoluteUncenteredCorrelationDistance(const float* x, const float* y, const int32_t* px,
                                            const int32_t* py, const float* w, int32_t p)
{
    const Sums s = Accumulate(x, y, px, py, w, p);
    if (s.count == 0)
        return 0.0f;
    if (ZeroOrNaN(s.Sxx) || ZeroOrNaN(s.Syy))
        return 1.0f;
    return static_cast<float>(1.0 - std::fabs(s.Sxy / std::sqrt(s.Sxx * s.Syy)));
}

float SpearmanRankDistance(const float* x, const float* y, const int32_t* px, const int32_t* py, const float*,
                           int32_t p)
{
    // Ranks are taken afresh over the common columns, since a column absent from one row would
    // leave gaps in ranks made over the whole row.
    const std::vector<float> xs = CommonValues(x, px, py, p);
    const std::vector<float> ys = CommonValues(y, py, px, p);
    const int32_t m = static_cast<int32_t>(xs.size());
    if (m == 0)
        return 0.0f;
    const std::vector<float> rx = RankValues(xs.data(), m);
    const std::vector<float> ry = RankValues(ys.data(), m);
    double sxy = 0, sxx = 0, syy = 0;
    for (int32_t k = 0; k < m; ++k) {
        sxy += static_cast<double>(rx[static_cast<size_t>(k)]) * ry[static_cast<size_t>(k)];
        sxx += static_cast<double>(rx[static_cast<size_t>(k)]) * rx[static_cast<size_t>(k)];
        syy += static_cast<double>(ry[static_cast<size_t>(k)]) * ry[static_cast<size_t>(k)];
    }
    // The mean of the ranks 0 .. m-1 when no values tie. For ranks 0, 1, 2, 3 against 0, 1, 3, 2
    // it is 1.5, R is 13 / 4 - 2.25 = 1, both variances are 1.25, and the distance is 1 - 0.8 =
    // 0.2.
    const double a = (m - 1) / 2.0;
    const double R = sxy / m - a * a;
    const double vx = sxx / m - a * a;
    const double vy = syy / m - a * a;
    return static_cast<float>(1.0 - R / std::sqrt(vx * vy));
}

float KendallTauDistance(const float* x, const float* y, const int32_t* px, const int32_t* py, const float*,
                         int32_t p)
{
    // Pairs are counted in 64 bits because p * (p - 1) / 2 outgrows 32-bit signed integers from
    // 65537 columns on.
    int64_t concordant = 0, discordant = 0, exx = 0, exy = 0;
    int32_t common = 0;
    for (int32_t j2 = 0; j2 < p; ++j2) {
        if (!px[j2] || !py[j2])
            continue;
        ++common;
        // Running j1 only below j2 visits each pair of columns once.
        for (int32_t j1 = 0; j1 < j2; ++j1) {
            if (!px[j1] || !py[j1])
                continue;
            const float x1 = x[j2], x2 = x[j1], y1 = y[j2], y2 = y[j1];
            if ((x1 < x2 && y1 < y2) || (x1 > x2 && y1 > y2))
                ++concordant;
            else if ((x1 < x2 && y1 > y2) || (x1 > x2 && y1 < y2))
                ++discordant;
            else if (x1 == x2 && y1 != y2)
                ++exx;
            else if (x1 != x2 && y1 == y2)
                ++exy;
        }
    }
    if (common < 2)
        return 0.0f;
    // For x = 1, 2, 3 and y = 1, 3, 2 there are two concordant pairs and one discordant, so the
    // distance is 1 - 1 / 3. A constant y makes dx 0 and a constant x makes dy 0.
    const double dx = static_cast<double>(concordant + discordant + exx);
    const double dy = static_cast<double>(concordant + discordant + exy);
    if (dx == 0 || dy == 0)
        return 1.0f;
    return static_cast<float>(1.0 - static_cast<double>(concordant - discordant) / std::sqrt(dx * dy));
}

DistanceFn DistanceForLetter(char letter)
{
    switch (letter) {
    case 'b':
        return &CityBlockDistance;
    case 'c':
        return &CorrelationDistance;
    case 'a':
        return &AbsoluteCorrelationDistance;
    case 'u':
        return &UncenteredCorrelationDistance;
    case 'x':
        return &AbsoluteUncenteredCorrelationDistance;
    case 's':
        return &SpearmanRankDistance;
    case 'k':
        return &KendallTauDistance;
    default:
        return &EuclideanDistance;
    }
}

// Sorts positions instead of values, so that each rank can be written back to the place its value
// came from.
std::vector<float> RankValues(const float* v, int32_t m)
{
    std::vector<int32_t> order(static_cast<size_t>(std::max(m, 0)));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [v](int32_t a, int32_t b) { return Less(v[a], v[b]); });
    std::vector<float> ranks(order.size());
    size_t i = 0;
    while (i < order.size()) {
        size_t g = 1;
        while (i + g < order.size() && Same(v[order[i + g]], v[order[i]]))
            ++g;
        // Whole-number division rounds the middle of a tied group down: 5, 3, 5, 9 gets ranks 1,
        // 0, 1, 3, and a group of three at places 1 to 3 gets 2.
        const float rank = static_cast<float>(i + (g - 1) / 2);
        for (size_t k = i; k < i + g; ++k)
            ranks[static_cast<size_t>(order[k])] = rank;
        i += g;
    }
    return ranks;
}

void PrepareRows(float* values, const int32_t* presence, int32_t n, int32_t p, char letter)
{
    // 's' takes all three steps, 'k' only ranks, 'u' and 'x' only scale; 'e', 'b' and unlisted
    // letters leave the rows untouched.
    const bool rank = letter == 's' || letter == 'k';
    const bool centre = letter == 'a' || letter == 'c' || letter == 's';
    const bool scale = centre || letter == 'u' || letter == 'x';
    if (!rank && !scale)
        return;
    std::vector<float> present;
    for (int32_t i = 0; i < n; ++i) {
        float* row = values + static_cast<size_t>(i) * static_cast<size_t>(p);
        const int32_t* pr = presence + static_cast<size_t>(i) * static_cast<size_t>(p);
        present.clear();
        for (int32_t j = 0; j < p; ++j)
            if (pr[j])
                present.push_back(row[j]);
        // A row without present values has no mean to take, and count would be 0 in the divisions
        // below.
        if (present.empty())
            continue;
        const double count = static_cast<double>(present.size());
        if (rank)
            present = RankValues(present.data(), static_cast<int32_t>(present.size()));
        if (centre) {
            double sum = 0;
            for (float v : present)
                sum += v;
            const double mean = sum / count;
            for (float& v : present)
                v = static_cast<float>(v - mean);
        }
        // Gives rows of different size equal influence on the mean of their cluster. The row 1, 2,
        // 3 is centred to -1, 0, 1 and divided by sqrt(2 / 3), giving about -1.22, 0, 1.22.
        if (scale) {
            double sq = 0;
            for (float v : present)
                sq += static_cast<double>(v) * v;
            const double s = std::sqrt(sq / count);
            for (float& v : present)
                v = static_cast<float>(v / s);
        }
        // The compact list keeps column order, so k advances only at present columns and each
        // result returns to its own column.
        size_t k = 0;
        for (int32_t j = 0; j < p; ++j)
            if (pr[j])
                row[j] = present[k++];
    }
}

} // namespace cluster
