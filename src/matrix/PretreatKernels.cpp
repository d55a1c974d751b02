// The pre-treatments that the matrix computes itself (see PretreatKernels.h).
//
// Row statistics are gathered column by column into one accumulator per row, so that every pass
// runs down contiguous columns of the block.

#include "matrix/PretreatKernels.h"

#include "engine/Threads.h"

#include "base/Exceptions.h"
#include "base/MissingValue.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace pretreat {

namespace {

float* Col(float* a, int32_t nRows, int32_t j)
{
    // The product is formed in ptrdiff_t, since the offset in a large block can exceed 32 bits.
    return a + ptrdiff_t(nRows) * j;
}

// v / d, or the marker when the quotient is not a finite number.
float Quotient(double v, double d)
{
    // Dividing by 0 gives an infinity or NaN, which becomes the marker. The range is tested before
    // narrowing: 1e39 is finite in double but has no float. Callers also pass a divisor of 1 just
    // to get this test.
    const double q = v / d;
    return std::isfinite(q) && std::fabs(q) <= double(std::numeric_limits<float>::max()) ? float(q)
                                                                                         : fMissing;
}

// Copies row i of the block into x (nCols values).
void GetRow(const float* a, int32_t nRows, int32_t nCols, int32_t i, std::vector<float>& x)
{
    // The buffer is reused from row to row, so after the first row this allocates nothing.
    x.resize(size_t(nCols));
    for (int32_t j = 0; j < nCols; ++j)
        x[size_t(j)] = a[i + ptrdiff_t(nRows) * j];
}

void SetRow(float* a, int32_t nRows, int32_t nCols, int32_t i, const std::vector<float>& y)
{
    for (int32_t j = 0; j < nCols; ++j)
        a[i + ptrdiff_t(nRows) * j] = y[size_t(j)];
}

// Divides every present cell of row i by div[i]; rows whose divisor is 0 become zeros.
void DivideRows(float* a, int32_t nRows, int32_t nCols, const std::vector<double>& div)
{
    for (int32_t j = 0; j < nCols; ++j) {
        float* c = Col(a, nRows, j);
        for (int32_t i = 0; i < nRows; ++i) {
            // Markers are passed over first, so a missing cell stays missing even in a row whose
            // divisor is 0.
            if (IsMarker(c[i]))
                continue;
            const double d = div[size_t(i)];
            c[i] = d == 0.0 ? 0.0f : Quotient(c[i], d);
        }
    }
}

// Row i: count and sum of the present values.
void RowSums(const float* a, int32_t nRows, int32_t nCols, std::vector<int32_t>& n, std::vector<double>& sum)
{
    n.assign(size_t(nRows), 0);
    sum.assign(size_t(nRows), 0.0);
    for (int32_t j = 0; j < nCols; ++j) {
        const float* c = a + ptrdiff_t(nRows) * j;
        for (int32_t i = 0; i < nRows; ++i) {
            if (IsMarker(c[i]))
                continue;
            ++n[size_t(i)];
            // Summed in double, so that a long row of floats neither overflows nor loses its small
            // values.
            sum[size_t(i)] += c[i];
        }
    }
}

int64_t Binomial(int32_t n, int32_t k)
{
    int64_t b = 1;
    // After step i, b is the binomial coefficient of n - k + i over i, so the division leaves no
    // remainder. For n = 4 and k = 2 it goes 1, 3, 6. Multiplying must come before dividing. k = 0
    // gives 1.
    for (int32_t i = 1; i <= k; ++i)
        b = b * (n - k + i) / i;
    return b;
}

// The divisor of a centred filter of order k: sum of coef[i] (c - i)^k, divided by k!
// (integer division toward zero).
int32_t FilterDivisor(const std::vector<int32_t>& coef, int32_t nOrder)
{
    // The coefficients 1, 0, -1 of order 1 have c = 1 and give 1 x 1 + (-1) x (-1) = 2, the
    // distance between the two columns compared. For 1, -2, 1 of order 2 the sum is 2, and divided
    // by 2! it gives 1.
    const int64_t c = (int64_t(coef.size()) - 1) / 2;
    int64_t d = 0;
    for (size_t i = 0; i < coef.size(); ++i) {
        int64_t p = 1;
        for (int32_t e = 0; e < nOrder; ++e)
            p *= c - int64_t(i);
        d += coef[i] * p;
    }
    int64_t f = 1;
    for (int32_t e = 2; e <= nOrder; ++e)
        f *= e;
    d /= f;
    // A divisor beyond 32 bits is reported as 0, which ApplyDerivativeFilter refuses.
    return d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max() ? int32_t(d)
                                                                                                : 0;
}

// The binomial coefficients of order k with alternating signs: 1, -k, ...
int32_t SignedBinomial(int32_t k, int32_t i)
{
    // Order 2 gives 1, -2, 1 and order 3 gives 1, -3, 3, -1.
    const int64_t b = Binomial(k, i);
    return int32_t(i % 2 == 0 ? b : -b);
}

/// Rows per block of the row-wise passes that run side by side.
constexpr int32_t kRowBlock = 256;

} // namespace

bool IsMarker(float v)
{
    // An exact comparison with the marker value. A NaN compares unequal to everything and so
    // counts as a present value.
    return v == fMissing;
}

// ---- row normalisations ---------------------------------------------------------------------

void NormalizeArea(float* a, int32_t nRows, int32_t nCols)
{
    if (!a || nRows < 1 || nCols < 1)
        return;
    std::vector<int32_t> n;
    std::vector<double> sum;
    // The divisor is the signed sum, not the sum of magnitudes: the row 1, 1, 2 becomes 0.25,
    // 0.25, 0.5, while the row 1, -1 sums to 0 and becomes zeros.
    RowSums(a, nRows, nCols, n, sum);
    DivideRows(a, nRows, nCols, sum);
}

void NormalizeUnitVector(float* a, int32_t nRows, int32_t nCols)
{
    if (!a || nRows < 1 || nCols < 1)
        return;
    // The squares are summed in double because the square of a large float exceeds the float
    // range. A row 3, 4 has length 5 and becomes 0.6, 0.8.
    std::vector<double> len(size_t(nRows), 0.0);
    for (int32_t j = 0; j < nCols; ++j) {
        const float* c = Col(a, nRows, j);
        for (int32_t i = 0; i < nRows; ++i)
            if (!IsMarker(c[i]))
                len[size_t(i)] += double(c[i]) * double(c[i]);
    }
    for (double& l : len)
        l = std::sqrt(l);
    DivideRows(a, nRows, nCols, len);
}

void NormalizePeak(float* a, int32_t nRows, int32_t nCols, int32_t nPeakCol)
{
    if (!a || nRows < 1 || nCols < 1 || nPeakCol < 0 || nPeakCol >= nCols)
        return;
    // The peak values are copied first: the loop overwrites the peak column when it reaches it,
    // and the columns to its right still need the old values.
    const std::vector<float> peak(Col(a, nRows, nPeakCol), Col(a, nRows, nPeakCol) + nRows);
    for (int32_t j = 0; j < nCols; ++j) {
        float* c = Col(a, nRows, j);
        for (int32_t i = 0; i < nRows; ++i) {
            // A missing peak makes the whole row missing, and a peak of 0 turns its present cells
            // into 0. With the peak in column 1, the row 2, 4, 8 becomes 0.5, 1, 2; the peak cell
            // is set to 1 outright.
            const float p = peak[size_t(i)];
            if (IsMarker(c[i]) || IsMarker(p))
                c[i] = fMissing;
            else if (p == 0.0f)
                c[i] = 0.0f;
            else if (j == nPeakCol)
                c[i] = 1.0f;
            else
                c[i] = Quotient(c[i], p);
        }
    }
}

// ---- baselines and SNV ----------------------------------------------------------------------

void BaselineOffset(float* a, int32_t nRows, int32_t nCols)
{
    if (!a || nRows < 1 || nCols < 1)
        return;
    // Infinity is the neutral start for a minimum. The flag beside it tells a row with values from
    // a row of markers, whose minimum remains infinite.
    std::vector<float> lo(size_t(nRows), std::numeric_limits<float>::infinity());
    std::vector<char> any(size_t(nRows), 0);
    for (int32_t j = 0; j < nCols; ++j) {
        const float* c = Col(a, nRows, j);
        for (int32_t i = 0; i < nRows; ++i) {
            if (IsMarker(c[i]))
                continue;
            any[size_t(i)] = 1;
            lo[size_t(i)] = std::min(lo[size_t(i)], c[i]);
        }
    }
    for (int32_t j = 0; j < nCols; ++j) {
        float* c = Col(a, nRows, j);
        for (int32_t i = 0; i < nRows; ++i)
            if (any[size_t(i)] && !IsMarker(c[i])) {
                // The difference is taken in float and can overflow when a row spans nearly the
                // whole range, say from -3e38 to 3e38; such a cell becomes missing.
                const float d = c[i] - lo[size_t(i)];
                c[i] = std::isfinite(d) ? d : fMissing;
            }
    }
}

void LinearBaseline(float* a, int32_t nRows, int32_t nCols, int32_t nFirst, int32_t nSecond)
{
    // The two columns may come in either order. After the swap, testing the lower against 0 and
    // the upper against nCols covers both.
    if (nSecond < nFirst)
        std::swap(nFirst, nSecond);
    if (!a || nRows < 1 || nCols < 1 || nFirst == nSecond || nFirst < 0 || nSecond >= nCols)
        return;
    const float* c1 = Col(a, nRows, nFirst);
    const float* c2 = Col(a, nRows, nSecond);
    std::vector<double> y1(static_cast<size_t>(nRows)), slope(static_cast<size_t>(nRows));
    std::vector<char> bad(static_cast<size_t>(nRows));
    // The line of each row is fixed before any cell changes, because the next loop writes zeros
    // into the very columns that c1 and c2 point to.
    for (int32_t i = 0; i < nRows; ++i) {
        bad[size_t(i)] = IsMarker(c1[i]) || IsMarker(c2[i]);
        y1[size_t(i)] = c1[i];
        slope[size_t(i)] = (double(c2[i]) - double(c1[i])) / double(nSecond - nFirst);
    }
    for (int32_t j = 0; j < nCols; ++j) {
        float* c = Col(a, nRows, j);
        const double dx = double(j - nFirst);
        for (int32_t i = 0; i < nRows; ++i) {
            // With either support cell missing there is no line, so the whole row becomes missing;
            // y1 and slope were computed from the marker there and are not used.
            if (bad[size_t(i)]) {
                c[i] = fMissing;
            } else if (j == nFirst || j == nSecond) {
                // The line passes through both support cells, so the result is set to an exact 0
                // rather than left to rounding.
                c[i] = 0.0f;
            } else if (!IsMarker(c[i])) {
                // With the values 1 and 5 in columns 0 and 4 the slope is 1; a 4 in column 2
                // becomes 4 - (2 x 1 + 1) = 1.
                const double v = double(c[i]) - (dx * slope[size_t(i)] + y1[size_t(i)]);
                c[i] = Quotient(v, 1.0);
            }
        }
    }
}

void StandardNormalVariate(float* a, int32_t nRows, int32_t nCols)
{
    if (!a || nRows < 1 || nCols < 1)
        return;
    // Rows side by side: each row's sums run over the columns in order, whatever the split.
    ParallelRange(int64_t{nRows} * nCols, (nRows + kRowBlock - 1) / kRowBlock, [&](int32_t b0, int32_t b1) {
        // A block is 256 rows: 600 rows make three blocks, and the last covers rows 512 to 599.
        // The work arrays belong to the range and are indexed by i - i0.
        const int32_t i0 = b0 * kRowBlock;
        const int32_t i1 = static_cast<int32_t>(std::min<int64_t>(int64_t{b1} * kRowBlock, nRows));
        const size_t len = size_t(i1 - i0);
        std::vector<int32_t> n(len, 0);
        std::vector<double> mean(len, 0.0), ss(len, 0.0), s(len, 0.0);
        for (int32_t j = 0; j < nCols; ++j) {
            const float* c = Col(a, nRows, j);
            for (int32_t i = i0; i < i1; ++i) {
                if (IsMarker(c[i]))
                    continue;
                ++n[size_t(i - i0)];
                mean[size_t(i - i0)] += c[i];
            }
        }
        // Up to here the array holds sums. A row without values gets mean 0, which avoids 0 / 0,
        // and ends with the marker below.
        for (size_t r = 0; r < len; ++r)
            mean[r] = n[r] > 0 ? mean[r] / n[r] : 0.0;
        for (int32_t j = 0; j < nCols; ++j) {
            const float* c = Col(a, nRows, j);
            for (int32_t i = i0; i < i1; ++i) {
                if (IsMarker(c[i]))
                    continue;
                // A second pass over the unchanged cells, as the deviations need the finished
                // mean.
                const double d = double(c[i]) - mean[size_t(i - i0)];
                ss[size_t(i - i0)] += d * d;
            }
        }
        // Every row's fate is settled before any cell is written.
        for (size_t r = 0; r < len; ++r) {
            const int32_t k = n[r];
            // The standard deviation with k - 1 in the divisor, hence at least two values. The row
            // 1, 2, 3 has mean 2 and deviation 1 and becomes -1, 0, 1.
            const double sd = k >= 2 ? std::sqrt(ss[r] / (k - 1)) : 0.0;
            s[r] = (std::isfinite(sd) && sd > 0.0) ? sd : 0.0;
        }
        for (int32_t j = 0; j < nCols; ++j) {
            float* c = Col(a, nRows, j);
            for (int32_t i = i0; i < i1; ++i) {
                const size_t r = size_t(i - i0);
                // s = 0 stands for a constant row, fewer than two values or a deviation that is
                // not finite. Its cells all become missing, unlike DivideRows, which gives zeros
                // for a divisor of 0.
                if (s[r] == 0.0)
                    c[i] = fMissing;
                else if (!IsMarker(c[i]))
                    c[i] = Quotient(double(c[i]) - mean[r], s[r]);
            }
        }
    });
}

namespace {

// One column centred, scaled or both.
void CenterScaleColumn(float* c, int32_t nRows, int32_t nMode)
{
    int32_t n = 0;
    double sum = 0.0;
    for (int32_t i = 0; i < nRows; ++i) {
        if (!IsMarker(c[i])) {
            ++n;
            sum += c[i];
        }
    }
    // A column of markers stays as it is, and the division by n below is protected.
    if (n == 0)
        return;
    const double mean = sum / n;
    // Centring needs no spread, so a column with a single value becomes 0 here, whereas the
    // scaling modes make it missing.
    if (nMode == CS_CENTER) {
        for (int32_t i = 0; i < nRows; ++i)
            if (!IsMarker(c[i]))
                c[i] = Quotient(double(c[i]) - mean, 1.0);
        return;
    }
    double ss = 0.0;
    for (int32_t i = 0; i < nRows; ++i) {
        if (!IsMarker(c[i])) {
            const double d = double(c[i]) - mean;
            ss += d * d;
        }
    }
    const double s = n >= 2 ? std::sqrt(ss / (n - 1)) : 0.0;
    // A constant column or one with a single value has no usable deviation, and the loop below
    // then marks all its cells missing.
    const bool bUsable = std::isfinite(s) && s > 0.0;
    for (int32_t i = 0; i < nRows; ++i) {
        if (!bUsable)
            c[i] = fMissing;
        else if (!IsMarker(c[i]))
            c[i] = nMode == CS_SCALE ? Quotient(c[i], s) : Quotient(double(c[i]) - mean, s);
    }
}

} // namespace

void CenterScale(float* a, int32_t nRows, int32_t nCols, int32_t nMode)
{
    // An unknown mode leaves the block untouched. Past this test, a mode other than CS_CENTER and
    // CS_SCALE does both steps.
    if (!a || nRows < 1 || nCols < 1 || nMode < CS_CENTER || nMode > CS_BOTH)
        return;
    // Columns side by side.
    ParallelRange(int64_t{nRows} * nCols, nCols, [&](int32_t j0, int32_t j1) {
        // A column is computed from its own cells alone, so the split into ranges has no influence
        // on the result.
        for (int32_t j = j0; j < j1; ++j)
            CenterScaleColumn(Col(a, nRows, j), nRows, nMode);
    });
}

// ---- derivative filters ---------------------------------------------------------------------

SDerivativeFilter NorrisGapFilter(int32_t nOrder, int32_t nGap)
{
    SDerivativeFilter f;
    // Arguments out of range give a filter without coefficients, which ApplyDerivativeFilter
    // refuses.
    if (nOrder < 1 || nOrder > 4 || nGap < 0)
        return f;
    // nGap zeros stand between neighbouring coefficients. Order 2 with gap 1 gives 1, 0, -2, 0, 1
    // and the divisor (4 + 4) / 2! = 4. Orders 2 and 4 have an odd length for any gap, orders 1
    // and 3 just for an odd gap; an even length is refused when the filter is applied.
    for (int32_t i = 0; i <= nOrder; ++i) {
        f.coef.push_back(SignedBinomial(nOrder, i));
        if (i < nOrder)
            f.coef.insert(f.coef.end(), size_t(nGap), 0);
    }
    f.nDivisor = FilterDivisor(f.coef, nOrder);
    return f;
}

SDerivativeFilter GapSegmentFilter(int32_t nOrder, int32_t nGap, int32_t nSegment)
{
    SDerivativeFilter f;
    if (nOrder < 1 || nOrder > 4 || nGap < 0 || nSegment < 1)
        return f;
    // Each coefficient is repeated nSegment times. Order 1, gap 1, segment 2 gives 1, 1, 0, -1, -1
    // with divisor 2 + 1 + 1 + 2 = 6. The segments are summed, not averaged; their length is
    // contained in the divisor.
    for (int32_t i = 0; i <= nOrder; ++i) {
        f.coef.insert(f.coef.end(), size_t(nSegment), SignedBinomial(nOrder, i));
        if (i < nOrder)
            f.coef.insert(f.coef.end(), size_t(nGap), 0);
    }
    f.nDivisor = FilterDivisor(f.coef, nOrder);
    return f;
}

namespace {

// Row i through the derivative filter f (centre c); x and y are the row buffers.
void FilterRow(float* a, int32_t nRows, int32_t nCols, int32_t i, const SDerivativeFilter& f, int32_t c,
               float fDivisor, std::vector<float>& x, std::vector<float>& y)
{
    const int32_t L = int32_t(f.coef.size());
    // The row is read into x and the results gathered in y, because writing straight into the
    // block would feed filtered values to the columns that follow.
    GetRow(a, nRows, nCols, i, x);
    for (int32_t m = 0; m < nCols; ++m) {
        // Tested before the edges, so a missing cell in the edge columns stays missing instead of
        // becoming 0.
        if (IsMarker(x[size_t(m)])) {
            y[size_t(m)] = fMissing;
            continue;
        }
        // The window does not fit in the first and last c columns, which become 0. A row shorter
        // than the filter becomes 0 throughout, apart from its missing cells.
        if (m < c || m > nCols - 1 - c) {
            y[size_t(m)] = 0.0f;
            continue;
        }
        float s = 0.0f;
        bool bMiss = false;
        for (int32_t k = 0; k < L; ++k) {
            const int32_t w = f.coef[size_t(k)];
            // Columns under a gap are skipped, so a missing cell there does not make the result
            // missing.
            if (w == 0)
                continue;
            // The first coefficient meets the column furthest to the right. With 1, 0, -1 the sum
            // is x[m + 1] - x[m - 1], so a rising row gives a positive derivative.
            const float v = x[size_t(m + c - k)];
            if (IsMarker(v)) {
                bMiss = true;
                break;
            }
            s += float(w) * v;
        }
        // One missing cell under a nonzero coefficient makes the result missing; the sum is not
        // rescaled for the remaining ones.
        float v = bMiss ? fMissing : s / fDivisor;
        if (!bMiss && !std::isfinite(v)) {
            // The single-precision sum overflowed: the sum again in double, missing when the
            // derivative itself lies beyond the single-precision range.
            double wide = 0.0;
            for (int32_t k = 0; k < L; ++k)
                wide += double(f.coef[size_t(k)]) * double(x[size_t(m + c - k)]);
            v = Quotient(wide, double(f.nDivisor));
        }
        y[size_t(m)] = v;
    }
    SetRow(a, nRows, nCols, i, y);
}

} // namespace

bool ApplyDerivativeFilter(float* a, int32_t nRows, int32_t nCols, const SDerivativeFilter& f)
{
    const int32_t L = int32_t(f.coef.size());
    // An even length has no centre column and a divisor of 0 gives no derivative. Both are refused
    // before the first write, so the block is unchanged when the result is false.
    if (!a || L == 0 || L % 2 == 0 || f.nDivisor == 0)
        return false;
    const int32_t c = (L - 1) / 2;
    const float fDivisor = float(f.nDivisor);
    // Rows side by side, each range with its own row buffers.
    ParallelRange(int64_t{nRows} * nCols, nRows, [&](int32_t i0, int32_t i1) {
        // The buffers are created inside the range because ranges run at the same time; shared
        // ones would mix rows.
        std::vector<float> x, y(size_t(std::max(nCols, 0)));
        for (int32_t i = i0; i < i1; ++i)
            FilterRow(a, nRows, nCols, i, f, c, fDivisor, x, y);
    });
    return true;
}

// ---- smoothing ------------------------------------------------------------------------------

void MedianFilter(float* a, int32_t nRows, int32_t nCols, int32_t nSegment)
{
    if (!a || nRows < 1 || nCols < 1 || nSegment < 1)
        return;
    // Integer division: the segments 5 and 6 both give h = 2.
    const int32_t h = (nSegment - 1) / 2;
    // Rows side by side, each range with its own row buffers.
    ParallelRange(int64_t{nRows} * nCols, nRows, [&](int32_t i0, int32_t i1) {
        std::vector<float> x, y(static_cast<size_t>(nCols)), w;
        w.reserve(size_t(2 * h + 2));
        for (int32_t i = i0; i < i1; ++i) {
            GetRow(a, nRows, nCols, i, x);
            for (int32_t j = 0; j < nCols; ++j) {
                if (IsMarker(x[size_t(j)])) {
                    y[size_t(j)] = fMissing;
                    continue;
                }
                // The window of s + 1 values from j - h - 1 to j + h, the edge values repeated
                // beyond the row; missing cells are left out of it.
                w.clear();
                // For h = 2 and j = 0 the offsets run from -3 to 2, and the first three are
                // clamped to column 0. That cell then counts four times.
                for (int64_t d = int64_t{j} - h - 1; d <= int64_t{j} + h; ++d) {
                    const float v = x[size_t(std::clamp<int64_t>(d, 0, nCols - 1))];
                    if (!IsMarker(v))
                        w.push_back(v);
                }
                // The window contains x[j] itself, which is present here, so w has at least one
                // value and k is a valid index.
                const size_t k = w.size() / 2;
                std::nth_element(w.begin(), w.begin() + ptrdiff_t(k), w.end());
                float med = w[k];
                if (w.size() % 2 == 0) {
                    // halves first, so that values near the largest float give no overflow
                    const float lower = *std::max_element(w.begin(), w.begin() + ptrdiff_t(k));
                    med = lower / 2.0f + med / 2.0f;
                }
                y[size_t(j)] = med;
            }
            SetRow(a, nRows, nCols, i, y);
        }
    });
}

std::vector<float> GaussianWeights(int32_t nSegment)
{
    std::vector<float> w;
    if (nSegment < 1)
        return w;
    const int32_t h = (nSegment - 1) / 2;
    // For a segment of 3 sigma is 0.465 and the normalised weights are about 0.083, 0.835, 0.083.
    // A segment of 1 has sigma 0, where the exponent would be 0 / 0; the loop gives the centre
    // weight 1 instead.
    const float sigma = float(nSegment - 1) * 0.465f / 2.0f;
    w.resize(size_t(2 * h + 1));
    float sum = 0.0f;
    for (int32_t d = -h; d <= h; ++d) {
        const float v =
            sigma > 0.0f ? std::exp(-float(d * d) / (2.0f * sigma * sigma)) : (d == 0 ? 1.0f : 0.0f);
        w[size_t(d + h)] = v;
        sum += v;
    }
    // The weights are brought to the sum 1, so that a constant row keeps its level and a whole
    // window needs no division.
    for (float& v : w)
        v /= sum;
    return w;
}

void GaussianFilter(float* a, int32_t nRows, int32_t nCols, int32_t nSegment)
{
    if (!a || nRows < 1 || nCols < 1 || nSegment < 1)
        return;
    // Computed once before the parallel part; the ranges share it for reading.
    const std::vector<float> wt = GaussianWeights(nSegment);
    const int32_t h = (nSegment - 1) / 2;
    // Rows side by side, each range with its own row buffers.
    ParallelRange(int64_t{nRows} * nCols, nRows, [&](int32_t i0, int32_t i1) {
        std::vector<float> x, y(static_cast<size_t>(nCols));
        for (int32_t i = i0; i < i1; ++i) {
            GetRow(a, nRows, nCols, i, x);
            for (int32_t j = 0; j < nCols; ++j) {
                if (IsMarker(x[size_t(j)])) {
                    y[size_t(j)] = fMissing;
                    continue;
                }
                float s = 0.0f, sw = 0.0f;
                bool bWhole = true;
                for (int32_t d = -h; d <= h; ++d) {
                    const int32_t p = j + d;
                    // Neighbours beyond the row or missing are left out, in contrast to
                    // MedianFilter, which repeats the edge value.
                    if (p < 0 || p >= nCols || IsMarker(x[size_t(p)])) {
                        bWhole = false;
                        continue;
                    }
                    s += wt[size_t(d + h)] * x[size_t(p)];
                    sw += wt[size_t(d + h)];
                }
                // An incomplete window is divided by the weights actually used. At column 0 with
                // segment 3 these are about 0.835 + 0.083. The centre cell is present, so sw is
                // above 0.
                y[size_t(j)] = bWhole ? s : s / sw;
            }
            SetRow(a, nRows, nCols, i, y);
        }
    });
}

namespace {

/// The values of the edge columns (the first nLeft and the last nRight), column by column, of the
/// block whose cell (row i, column j) is cell(i, j).
template <class Cell>
std::vector<float> EdgeValues(int32_t nRows, int32_t nCols, int32_t nLeft, int32_t nRight, Cell cell)
{
    std::vector<float> edges;
    // One condition for both edges, so a column that belongs to both is taken once: with three
    // columns and two on either side, the list holds three columns, not four.
    for (int32_t j = 0; j < nCols; ++j)
        if (j < nLeft || j >= nCols - nRight)
            for (int32_t i = 0; i < nRows; ++i)
                edges.push_back(cell(i, j));
    return edges;
}

/// FinishSGolay on the block whose cell (row i, column j) is cell(i, j).
template <class Cell>
void FinishEdgesAndScale(int32_t nRows, int32_t nCols, int32_t nLeft, int32_t nRight, float fFactor,
                         const std::vector<float>& edges, Cell cell)
{
    // e walks the list in the order in which EdgeValues filled it. Both calls must therefore get
    // the same sizes, or markers are restored in the wrong cells.
    size_t e = 0;
    for (int32_t j = 0; j < nCols; ++j) {
        if (j < nLeft || j >= nCols - nRight) {
            // The edges become 0 except where the saved value was missing. Cells beyond the end of
            // a short or empty list become 0.
            for (int32_t i = 0; i < nRows; ++i, ++e)
                cell(i, j) = (e < edges.size() && IsMarker(edges[e])) ? fMissing : 0.0f;
        } else if (fFactor != 1.0f) {
            for (int32_t i = 0; i < nRows; ++i) {
                float& c = cell(i, j);
                // Scaling the marker would turn it into an ordinary number, so missing cells are
                // left alone; a product beyond the float range becomes missing.
                if (!IsMarker(c))
                    c = std::isfinite(c * fFactor) ? c * fFactor : fMissing;
            }
        }
    }
}

} // namespace

std::vector<float> SGolayEdges(const float* a, int32_t nRows, int32_t nCols, int32_t nLeft, int32_t nRight)
{
    if (!a || nRows < 1 || nCols < 1)
        return {};
    // Takes a copy of the values, so the list still tells which edge cells were missing after the
    // block has been overwritten. FinishSGolay needs it for that.
    return EdgeValues(nRows, nCols, nLeft, nRight,
                      [&](int32_t i, int32_t j) { return a[ptrdiff_t(nRows) * j + i]; });
}

void FinishSGolay(float* a, int32_t nRows, int32_t nCols, int32_t nLeft, int32_t nRight, float fFactor,
                  const std::vector<float>& edges)
{
    if (!a || nRows < 1 || nCols < 1)
        return;
    // The accessor returns a reference, as the shared routine writes through it.
    FinishEdgesAndScale(nRows, nCols, nLeft, nRight, fFactor, edges,
                        [&](int32_t i, int32_t j) -> float& { return a[ptrdiff_t(nRows) * j + i]; });
}

std::vector<float> SGolayEdgesEveryOther(const float* const* cols, int32_t nRows, int32_t nCols,
                                         int32_t nLeft, int32_t nRight)
{
    if (!cols || nRows < 1 || nCols < 1)
        return {};
    // The pointers have the form that CSelectionBlock::EveryOtherRow gives: row i of the selection
    // lies at cols[j][2 i].
    return EdgeValues(nRows, nCols, nLeft, nRight,
                      [&](int32_t i, int32_t j) { return cols[j][2 * ptrdiff_t(i)]; });
}

void FinishSGolayEveryOther(float* const* cols, int32_t nRows, int32_t nCols, int32_t nLeft, int32_t nRight,
                            float fFactor, const std::vector<float>& edges)
{
    if (!cols || nRows < 1 || nCols < 1)
        return;
    // The stride of two leaves the matrix rows between the selected ones untouched.
    FinishEdgesAndScale(nRows, nCols, nLeft, nRight, fFactor, edges,
                        [&](int32_t i, int32_t j) -> float& { return cols[j][2 * ptrdiff_t(i)]; });
}

// ---- transposition --------------------------------------------------------------------------

// Moves the element at stored index k of a column-major nRows x nCols block to the index it has
// in the nCols x nRows block of the transpose: k -> (k x nCols) mod (n - 1), the first and last
// elements staying. Every cycle of that permutation is followed once, marked in a bit per element.
void TransposeInPlace(float* p, int64_t nRows, int64_t nCols)
{
    const int64_t n = nRows * nCols;
    // A single row or column is stored the same way as its transpose, so there is nothing to move.
    if (n < 3 || nRows == 1 || nCols == 1)
        return;
    std::vector<uint64_t> done;
    try {
        // One bit per element: a block of a million cells takes 125,000 bytes. It is reserved
        // before the first move, so the block is still intact when the memory exception is thrown.
        done.assign(size_t((n + 63) / 64), 0);
    } catch (const std::exception&) {
        throw CMemoryException();
    }
    // Element 70 is bit 6 of word 1.
    auto isDone = [&](int64_t k) { return (done[size_t(k >> 6)] >> (k & 63)) & 1u; };
    auto mark = [&](int64_t k) { done[size_t(k >> 6)] |= uint64_t(1) << (k & 63); };
    const int64_t m = n - 1;
    // Index 0 maps to itself. The last index m must stay out of the loop, because the remainder
    // would send it to 0.
    for (int64_t start = 1; start < m; ++start) {
        if (isDone(start))
            continue;
        // Follow the cycle: the element at k goes to dest(k).
        int64_t k = start;
        float carried = p[k];
        do {
            // Cell (i, j) moves from i + nRows x j to j + nCols x i, and multiplying by nCols
            // modulo n - 1 does just that. In a 2 x 3 block m is 5 and the cycle from 1 runs 3, 4,
            // 2 and back to 1.
            const int64_t dest = (k * nCols) % m;
            // The swap drops the carried value at its place and picks up the one that stood there,
            // so a single spare element is enough for a cycle of any length.
            std::swap(carried, p[dest]);
            mark(k);
            k = dest;
        } while (k != start);
    }
}

} // namespace pretreat
