/*
 * Works on a float matrix one row or column at a time, copying it into a flat buffer for the
 * shared kernels or for loops of its own. The single-vector statistics pack their values through
 * GetVector, which drops missing ones, while the correlations keep the rows aligned and skip
 * incomplete pairs. The const methods check their arguments, size the output arrays, fill them and
 * mark them valid last, so a rejected call leaves that flag alone. FakeRows, NormalizePercent and
 * EachPCExplain overwrite the matrix itself. CalcSkewness takes its means and deviations from the
 * caller, so they must be calculated first, for the same direction.
 */
#include "calc/RawStatsArray.h"

#include "base/Assert.h"
#include "base/MissingValue.h"
#include "kernels/ColumnStats.h"
#include "kernels/GuardedMath.h"
#include "numeric/FloatMatrix.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

IMPLEMENT_DYNAMIC(CRawStatsArray, CFloatArray)

CRawStatsArray::~CRawStatsArray() = default;

namespace {

/// Resizes a result vector to n x 1 when its size differs.
void SizeVector(CFloatArray* p, int32_t n)
{
    if (p->Rows() != n || p->Cols() != 1)
        p->SetSize(n, 1);
}

/// Mean and variance of the non-missing values of a packed vector (the engine's routine).
void MeanVar(const float* pVals, int32_t n, float& mean, float& var)
{
    // Both results start as missing, so a vector without values returns before the routine is
    // called and still gives defined output.
    mean = fMissing;
    var = fMissing;
    if (n <= 0)
        return;
    MEANSDEV(pVals, n, 1, 2, 1, mean, var);
}

/// The correlation of two columns over the rows where both have values (the engine's routine);
/// missing where either column is constant over those rows, whose centred values would be
/// rounding residue alone.
float Correlation(const float* x, const float* y, int32_t n)
{
    // The first complete pair serves as the reference, and a column counts as varying once a later
    // complete pair differs from it. With x = 1, missing, 1 and y = 2, 3, 5 only the first and
    // last rows count; x is constant there, so the result is missing although y varies. Fewer than
    // two complete pairs end the same way, since neither flag can be set.
    bool bFirst = true, bVarX = false, bVarY = false;
    float x0 = 0.0f, y0 = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        if (IsMiss(x[i]) || IsMiss(y[i]))
            continue;
        if (bFirst) {
            x0 = x[i];
            y0 = y[i];
            bFirst = false;
            continue;
        }
        bVarX = bVarX || x[i] != x0;
        bVarY = bVarY || y[i] != y0;
    }
    if (!bVarX || !bVarY)
        return fMissing;
    float r = fMissing;
    STATSCOL(x, y, n, r);
    return r;
}

} // namespace

// Packs the values to the front of pOut in their original order and returns how many there are.
// pOut needs room for the full vector length, because nothing may be missing. The original
// positions are lost, so the result can't be used to pair values of two columns.
void CRawStatsArray::GetVector(bool bRows, int32_t nVec, float* pOut, int32_t* pnCount) const
{
    int32_t n = 0;
    const int32_t len = bRows ? Cols() : Rows();
    for (int32_t k = 0; k < len; ++k) {
        const float v = bRows ? At(nVec, k) : At(k, nVec);
        if (!IsMiss(v))
            pOut[n++] = v;
    }
    *pnCount = n;
}

void CRawStatsArray::CalcMeanSDev(int32_t nDirection, CFloatArray* ApMMean, CFloatArray* ApMSDev) const
{
    if (!VCHECK(ApMMean != nullptr, "CRawStatsArray::CalcMeanSDev(),1") ||
        !VCHECK(ApMSDev != nullptr, "CRawStatsArray::CalcMeanSDev(),2"))
        return;
    const bool bRows = nDirection == 0;
    const int32_t nVec = bRows ? Rows() : Cols();
    const int32_t len = bRows ? Cols() : Rows();
    SizeVector(ApMMean, nVec);
    SizeVector(ApMSDev, nVec);
    // Counted once over the whole array, not per vector: the special cases for zero and one value
    // below depend on this total, while the mean and variance depend on the vector's own count.
    const int64_t nTotal = GetNumElements() - CalcNumMissing();
    // At least one element is allocated, so the buffer has a valid address even when the vectors
    // have length zero.
    std::vector<float> buf(static_cast<size_t>(std::max(len, 1)));
    for (int32_t v = 0; v < nVec; ++v) {
        float mean = fMissing, var = fMissing;
        int32_t n = 0;
        if (len > 0) {
            GetVector(bRows, v, buf.data(), &n);
            MeanVar(buf.data(), n, mean, var);
        }
        float sdev = fMissing;
        if (len == 0 || nTotal == 0)
            sdev = fMissing;
        else if (nTotal == 1)
            sdev = 0.0f;
        else if (!IsMiss(var))
            sdev = std::sqrt(var);
        (*ApMMean)(v, 0) = mean;
        (*ApMSDev)(v, 0) = sdev;
    }
    // The flags are set only after every vector has been written; the early returns above leave
    // them as they were.
    ApMMean->SetValid(true);
    ApMSDev->SetValid(true);
}

void CRawStatsArray::CalcMeanVar(int32_t nDirection, CFloatArray* ApMMean, CFloatArray* ApVar) const
{
    if (!VCHECK(ApMMean != nullptr, "CRawStatsArray::CalcMeanVar(),1") ||
        !VCHECK(ApVar != nullptr, "CRawStatsArray::CalcMeanVar(),2"))
        return;
    const bool bRows = nDirection == 0;
    const int32_t nVec = bRows ? Rows() : Cols();
    const int32_t len = bRows ? Cols() : Rows();
    SizeVector(ApMMean, nVec);
    SizeVector(ApVar, nVec);
    std::vector<float> buf(static_cast<size_t>(std::max(len, 1)));
    for (int32_t v = 0; v < nVec; ++v) {
        float mean = fMissing, var = fMissing;
        int32_t n = 0;
        if (len > 0) {
            GetVector(bRows, v, buf.data(), &n);
            MeanVar(buf.data(), n, mean, var);
        }
        (*ApMMean)(v, 0) = mean;
        (*ApVar)(v, 0) = var;
    }
    ApMMean->SetValid(true);
    ApVar->SetValid(true);
}

// Averages the cubed deviations and divides by the cube of the given deviation. For 1, 1, 4 with
// mean 2 the cubes are -1, -1 and 8, their average is 2, and with a deviation of sqrt(3) the
// skewness is 2 / 5.196, about 0.385.
void CRawStatsArray::CalcSkewness(int32_t nDirection, const CFloatArray& ArMMean, const CFloatArray& ArMSDev,
                                  CFloatArray* ApMSkewness) const
{
    if (!VCHECK(ApMSkewness != nullptr, "CRawStatsArray::CalcSkewness(),1"))
        return;
    const bool bRows = nDirection == 0;
    const int32_t nVec = bRows ? Rows() : Cols();
    const int32_t len = bRows ? Cols() : Rows();
    if (!VCHECK(ArMMean.Rows() * ArMMean.Cols() >= nVec && ArMSDev.Rows() * ArMSDev.Cols() >= nVec,
                "CRawStatsArray::CalcSkewness(),2"))
        return;
    SizeVector(ApMSkewness, nVec);
    // The given means and deviations may each be a column or a row vector, so the index order is
    // chosen separately for both.
    const bool meanCol = ArMMean.Cols() == 1, sdevCol = ArMSDev.Cols() == 1;
    std::vector<float> buf(static_cast<size_t>(std::max(len, 1)));
    for (int32_t v = 0; v < nVec; ++v) {
        int32_t n = 0;
        GetVector(bRows, v, buf.data(), &n);
        float skew = fMissing;
        if (n == 1) {
            skew = 0.0f;
        } else if (n > 1) {
            const float mean = meanCol ? ArMMean(v, 0) : ArMMean(0, v);
            const float sdev = sdevCol ? ArMSDev(v, 0) : ArMSDev(0, v);
            double s3 = 0.0;
            for (int32_t k = 0; k < n; ++k) {
                const double d = double(buf[size_t(k)]) - mean;
                s3 += d * d * d;
            }
            int32_t ok = 0;
            const float num = static_cast<float>(s3 / n);
            // A missing deviation is handed on as missing, not cubed as if it were a number.
            const float den = IsMiss(sdev) ? fMissing : sdev * sdev * sdev;
            skew = SAFEDIVIDE(num, den, ok);
            if (!ok)
                skew = 0.0f;
        }
        (*ApMSkewness)(v, 0) = skew;
    }
    ApMSkewness->SetValid(true);
}

void CRawStatsArray::CalcCorrelation(int32_t nMode, CFloatArray* ApMCorr) const
{
    if (!VCHECK(ApMCorr != nullptr, "CRawStatsArray::CalcCorrelation(),1"))
        return;
    if (nMode != 1) {
        ReportAssertion("Row-cross-correlation not implemented!", "CRawStatsArray::CalcCorrelation(),2",
                        __FILE__, __LINE__);
        return;
    }
    const int32_t nc = Cols(), nr = Rows();
    // The output is resized and written while this array is still being read, so it must be a
    // separate array.
    ApMCorr->SetSize(nc, nc);
    std::vector<float> x(static_cast<size_t>(std::max(nr, 1))), y(x.size());
    // Only the pairs above the diagonal are calculated and then mirrored. The diagonal is set to 1
    // without a calculation, so it is 1 even for a constant column whose other entries are
    // missing.
    for (int32_t j = 0; j < nc; ++j) {
        (*ApMCorr)(j, j) = nr > 0 ? 1.0f : fMissing;
        for (int32_t i = 0; i < nr; ++i)
            x[size_t(i)] = At(i, j);
        for (int32_t k = j + 1; k < nc; ++k) {
            float r = fMissing;
            if (nr >= 2) {
                for (int32_t i = 0; i < nr; ++i)
                    y[size_t(i)] = At(i, k);
                r = Correlation(x.data(), y.data(), nr);
            }
            (*ApMCorr)(j, k) = r;
            (*ApMCorr)(k, j) = r;
        }
    }
    ApMCorr->SetValid(true);
}

void CRawStatsArray::CalcCorrelation(const CFloatArray& ArMOther, CFloatArray* ApMCorr) const
{
    if (!VCHECK(ApMCorr != nullptr, "CRawStatsArray::CalcCorrelation(),3"))
        return;
    // Rows are paired by index, so the other array may have more rows than this one, and its
    // surplus rows are ignored.
    if (!VCHECK(ArMOther.Cols() == Cols(), "CRawStatsArray::CalcCorrelation(),4") ||
        !VCHECK(!IsTransposed() && !ArMOther.IsTransposed(), "CRawStatsArray::CalcCorrelation(),5") ||
        !VCHECK(ArMOther.Rows() >= Rows(), "CRawStatsArray::CalcCorrelation(),6"))
        return;
    const int32_t nc = Cols(), nr = Rows();
    ApMCorr->SetSize(nc, 1);
    std::vector<float> x(static_cast<size_t>(std::max(nr, 1))), y(x.size());
    for (int32_t j = 0; j < nc; ++j) {
        float r = fMissing;
        if (nr >= 2) {
            for (int32_t i = 0; i < nr; ++i) {
                x[size_t(i)] = At(i, j);
                y[size_t(i)] = ArMOther(i, j);
            }
            r = Correlation(x.data(), y.data(), nr);
        }
        (*ApMCorr)(j, 0) = r;
    }
    ApMCorr->SetValid(true);
}

void CRawStatsArray::CalcPercentiles(int32_t nDirection, CFloatArray* ApMPerc) const
{
    if (!VCHECK(ApMPerc != nullptr, "CRawStatsArray::CalcPercentiles(),1"))
        return;
    if (nDirection == 0) {
        ReportAssertion("Percentiles per row not yet implemented!", "CRawStatsArray::CalcPercentiles(),2",
                        __FILE__, __LINE__);
        return;
    }
    const int32_t nc = Cols(), nr = Rows();
    ApMPerc->SetSize(5, nc);
    std::vector<float> v(static_cast<size_t>(std::max(nr, 1)));
    for (int32_t j = 0; j < nc; ++j) {
        int32_t n = 0;
        GetVector(false, j, v.data(), &n);
        if (n == 0) {
            for (int32_t r = 0; r < 5; ++r)
                (*ApMPerc)(r, j) = fMissing;
            continue;
        }
        if (n == 1) {
            for (int32_t r = 0; r < 5; ++r)
                (*ApMPerc)(r, j) = v[0];
            continue;
        }
        // Only the first n entries belong to this column; the rest of the buffer may hold
        // leftovers from an earlier one.
        std::sort(v.begin(), v.begin() + n);
        auto at = [&](int32_t k) { return double(v[size_t(k)]); };
        // Positions are split into a whole index k and a remainder r in integers, so no rounding
        // affects the choice of neighbours. For 10, 20, 30, 40, m is 3: the lower quartile has k =
        // 0, r = 3 and gives (3 * 20 + 10) / 4 = 17.5, the median is 25 and the upper quartile,
        // with k = 2, r = 1, is 32.5. When r is 0 the upper neighbour is k itself, which keeps the
        // index within m.
        const int32_t m = n - 1;
        (*ApMPerc)(0, j) = v[0];
        (*ApMPerc)(4, j) = v[size_t(m)];
        {
            const int32_t k = m / 2, r = m % 2;
            (*ApMPerc)(2, j) = static_cast<float>((r * at(k + (r ? 1 : 0)) + (2 - r) * at(k)) / 2.0);
        }
        {
            const int32_t k = m / 4, r = m % 4;
            (*ApMPerc)(1, j) = static_cast<float>((r * at(k + (r ? 1 : 0)) + (4 - r) * at(k)) / 4.0);
        }
        {
            const int32_t k = 3 * m / 4, r = 3 * m % 4;
            (*ApMPerc)(3, j) = static_cast<float>((r * at(k + (r ? 1 : 0)) + (4 - r) * at(k)) / 4.0);
        }
    }
    ApMPerc->SetValid(true);
}

void CRawStatsArray::CalcReplicateSquareSum(const CDWordArray& AanPointNos, CFloatArray* ApMSqrSum,
                                            CDWordArray* ApanDegFdm, CDWordArray* ApanNumSams) const
{
    if (!VCHECK(ApMSqrSum != nullptr, "CRawStatsArray::CalcReplicateSquareSum(),1") ||
        !VCHECK(ApanDegFdm != nullptr, "CRawStatsArray::CalcReplicateSquareSum(),2") ||
        !VCHECK(ApanNumSams != nullptr, "CRawStatsArray::CalcReplicateSquareSum(),3") ||
        !VCHECK(AanPointNos.GetSize() == Rows(), "CRawStatsArray::CalcReplicateSquareSum(),4"))
        return;
    const int32_t nc = Cols(), nr = Rows();
    ApMSqrSum->SetSize(nc, 1);
    ApanDegFdm->SetSize(nc);
    ApanNumSams->SetSize(nc);
    // Without rows the sum is 0, whereas a column that has rows but no point with two values gets
    // a missing sum.
    if (nr == 0) {
        for (int32_t j = 0; j < nc; ++j) {
            (*ApMSqrSum)(j, 0) = 0.0f;
            (*ApanDegFdm)[j] = 0;
            (*ApanNumSams)[j] = 0;
        }
        ApMSqrSum->SetValid(true);
        return;
    }
    // Points in ascending (signed) order, rows of a point in row order.
    std::map<int32_t, std::vector<int32_t>> points;
    for (int32_t i = 0; i < nr; ++i)
        points[static_cast<int32_t>(AanPointNos[i])].push_back(i);
    for (int32_t j = 0; j < nc; ++j) {
        double ss = 0.0;
        bool any = false;
        uint32_t df = 0, count = 0;
        // Each point needs two passes, one for its mean and one for the deviations from it. If
        // point 1 has 2 and 4 and point 2 has 7, the mean of point 1 is 3, the sum is 1 + 1 = 2,
        // with 1 degree of freedom and 3 values.
        for (const auto& [pt, rows] : points) {
            (void)pt;
            int32_t n = 0;
            float sum = 0.0f;
            for (int32_t i : rows) {
                const float x = At(i, j);
                if (!IsMiss(x)) {
                    ++n;
                    sum += x;
                }
            }
            count += static_cast<uint32_t>(n);
            if (n >= 1)
                df += static_cast<uint32_t>(n - 1);
            // A single value has no spread about its own mean; it has been counted, but adds
            // nothing to the sum or the degrees of freedom.
            if (n < 2)
                continue;
            const float mean = sum / static_cast<float>(n);
            for (int32_t i : rows) {
                const float x = At(i, j);
                if (IsMiss(x))
                    continue;
                const float d = x - mean;
                ss += double(d) * d;
                any = true;
            }
        }
        (*ApMSqrSum)(j, 0) = any ? static_cast<float>(ss) : fMissing;
        (*ApanDegFdm)[j] = df;
        (*ApanNumSams)[j] = count;
    }
    ApMSqrSum->SetValid(true);
}

void CRawStatsArray::FakeRows(const CDWordArray& AanPtNos, const CDWordArray& AanFakeRows, bool bFirstRowOnly)
{
    const int32_t nr = Rows(), nc = Cols();
    if (!VCHECK(AanPtNos.GetSize() == nr, "CRawStatsArray::FakeRows(),1") ||
        !VCHECK(AanFakeRows.GetSize() == nr, "CRawStatsArray::FakeRows(),2"))
        return;
    for (int32_t i = 0; i < nr; ++i) {
        if (AanFakeRows[i] != 1)
            continue;
        std::vector<int32_t> src;
        for (int32_t k = 0; k < nr; ++k) {
            // Flagged rows are never sources, so a row filled earlier can't feed a later one and
            // the order of filling doesn't matter.
            if (AanFakeRows[k] != 1 && AanPtNos[k] == AanPtNos[i]) {
                src.push_back(k);
                // With one source row, a value missing there stays missing in the filled row, even
                // if a later replicate has it.
                if (bFirstRowOnly)
                    break;
            }
        }
        for (int32_t j = 0; j < nc; ++j) {
            double sum = 0.0;
            int32_t n = 0;
            float single = fMissing;
            for (int32_t k : src) {
                const float x = At(k, j);
                if (!IsMiss(x)) {
                    sum += x;
                    single = x;
                    ++n;
                }
            }
            // A flagged row without any source row is overwritten with missing values.
            At(i, j) = n == 0 ? fMissing : n == 1 ? single : static_cast<float>(sum / n);
        }
    }
}

void CRawStatsArray::NormalizePercent()
{
    if (!VCHECK(Rows() >= 1 && Cols() >= 1, "CRawStatsArray::NormalizePercent(),1"))
        return;
    // The view is reset before the dimensions are read, so row 0 is the total in the untransposed
    // layout, and the array stays untransposed afterwards.
    SetTransposed(false);
    const int32_t nr = Rows(), nc = Cols();
    for (int32_t j = 0; j < nc; ++j) {
        // The total is copied first because row 0 is itself converted in the loop.
        const float total = At(0, j);
        for (int32_t i = nr - 1; i >= 0; --i) {
            int32_t ok = 0;
            const float q = SAFEDIVIDE(At(i, j), total, ok);
            // Residuals 8, 2 and 10 become 0, 75 and -25: a residual above the total gives a
            // negative percentage, while a negative residual is raised to 0 and counts as 100.
            At(i, j) = ok ? (1.0f - std::max(0.0f, q)) * 100.0f : fMissing;
        }
    }
}

void CRawStatsArray::EachPCExplain()
{
    if (!VCHECK(Rows() >= 1 && Cols() >= 1, "CRawStatsArray::EachPCExplain(),1"))
        return;
    NormalizePercent();
    const int32_t nr = Rows(), nc = Cols();
    for (int32_t j = 0; j < nc; ++j) {
        // Runs from the last row upwards because each difference needs the row above still
        // cumulative. Residuals 8, 4, 2 become 0, 50, 75 and then 0, 50, 25.
        for (int32_t i = nr - 1; i >= 1; --i)
            At(i, j) = SubtractMissing(At(i, j), At(i - 1, j));
        // Row 0 has no component of its own, so it is set to 0 even where the division by the
        // total failed and left it missing.
        At(0, j) = 0.0f;
    }
}
