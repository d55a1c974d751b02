/*
 * Widens a table of main variables by columns for their products and squares, working either on
 * centred and scaled values or on indicator columns of level-coded variables. For numeric data the
 * expansion routines first settle a centre and a weight per column, given or computed, and keep
 * them in m_CentIS and m_WeightIS; Autoscale then applies them to the main columns, and
 * CalcIntTerms multiplies the scaled values into the term columns. For coded data CopyDummies lays
 * out the indicators and ExpandIntFromDummies relies on that layout. Terms name their variables by
 * position in the term set's subset, which is translated to a source column before use.
 */
#include "datatable/InteractionArray.h"

#include "base/Assert.h"
#include "kernels/ColumnStats.h"
#include "numeric/MathUtils.h"
#include "sets/InteractionTermSet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(CInteractionArray, CFloatArray)

namespace {

// Tag("CalcIntTerms", 3) gives "CInteractionArray::CalcIntTerms-3".
std::string Tag(const char* sMethod, int n)
{
    return std::string("CInteractionArray::") + sMethod + "-" + std::to_string(n);
}

/// A plain copy of an array's view (no copy when it already is one and may be changed in place).
CFloatArray PlainCopy(const CFloatArray& a)
{
    return CFloatArray(a);
}

} // namespace

CInteractionArray::CInteractionArray(float* pafBuf, int32_t nRows, int32_t nCols)
    : CFloatArray(pafBuf, nRows, nCols)
{}

// ---------------------------------------------------------------- statistics

void CInteractionArray::CentNormXRaw(CFloatArray* pXRawCW, const CDWordArray* ApanCalSpls)
{
    if (!VCHECK_EXPR(pXRawCW != nullptr, "pXRawCW != NULL", Tag("CentNormXRaw", 1).c_str()))
        return;
    const int32_t n = pXRawCW->Cols();
    m_CentIS.EnsureSize(1, n);
    m_WeightIS.EnsureSize(1, n);

    // The statistics come from the selected rows alone when ApanCalSpls is given, but the scaling
    // at the end covers every row of pXRawCW.
    CFloatArray work;
    if (ApanCalSpls) {
        work.CopyRowVectors(*pXRawCW, *ApanCalSpls);
        if (work.Cols() != n) // the flag count was refused: all rows
            work = PlainCopy(*pXRawCW);
    } else {
        work = PlainCopy(*pXRawCW);
    }

    for (int32_t j = 0; j < n; ++j) {
        // These values stand when there are no rows to compute from; the centre is then stored as
        // missing and the weight as 1.
        float fMean = fMissing, fVar = fMissing;
        if (work.Rows() > 0)
            MEANSDEV(work.GetBuffer(), work.GetTotRows(), work.GetTotCols(), 2, j + 1, fMean, fVar);
        // One non-finite result discards both, so neither an infinity nor a NaN reaches the stored
        // statistics.
        if ((!IsMiss(fMean) && !std::isfinite(fMean)) || (!IsMiss(fVar) && !std::isfinite(fVar))) {
            // The statistics of this column could not be formed.
            fMean = fMissing;
            fVar = fMissing;
        }
        // A variance of 4 gives the weight 0.5. A zero or missing variance keeps the weight 1, so
        // a constant column is centred but not divided by zero.
        float fWeight = 1.0f;
        if (!IsMiss(fVar) && std::isfinite(fVar) && fVar > 0.0f) {
            // Worked out in double; even the smallest positive float variance gives about 2.7e22,
            // which still fits a float.
            double w = 1.0 / std::sqrt(static_cast<double>(fVar));
            if (std::isfinite(w) && w > 0.0)
                fWeight = static_cast<float>(w);
        }
        m_CentIS.ElementAt(0, j) = fMean;
        m_WeightIS.ElementAt(0, j) = fWeight;
    }
    // GetCentIS and GetWeightIS check these marks, so they are set once all columns are filled.
    m_CentIS.SetValid(true);
    m_WeightIS.SetValid(true);
    // The caller's array is changed in place and holds scaled values on return.
    Autoscale(*pXRawCW);
}

void CInteractionArray::Autoscale(CFloatArray& a) const
{
    // Columns beyond the stored statistics stay unscaled.
    const int32_t n = std::min(a.Cols(), m_CentIS.Cols());
    for (int32_t j = 0; j < n; ++j) {
        const float c = m_CentIS.ElementAt(0, j);
        const float w = m_WeightIS.ElementAt(0, j);
        for (int32_t r = 0; r < a.Rows(); ++r) {
            float& x = a.ElementAt(r, j);
            // With centre 5 and weight 0.5, the value 7 becomes 1.
            x = MultiplyMissing(SubtractMissing(x, c), w);
        }
    }
}

bool CInteractionArray::TakeStatistics(const CFloatArray* ApCentIS, const CFloatArray* ApWeightIS,
                                       int32_t nMain, const char* sMethod)
{
    // Wider statistics are accepted, and their extra columns are kept; narrower ones would leave
    // main columns unscaled. Both callers reserve check number 3 for this report.
    const bool bFit = ApCentIS->Rows() == 1 && ApCentIS->Cols() >= nMain && ApWeightIS->Rows() == 1 &&
                      ApWeightIS->Cols() >= nMain;
    if (!VCHECK_EXPR(bFit, "ApCentIS->Cols() >= nMain && ApWeightIS->Cols() >= nMain",
                     Tag(sMethod, 3).c_str()))
        return false;
    // Copies first: the arguments may be this array's own statistics.
    CFloatMatrix cent(*ApCentIS), weight(*ApWeightIS);
    m_CentIS = std::move(cent);
    m_WeightIS = std::move(weight);
    return true;
}

const CFloatMatrix& CInteractionArray::GetCentIS() const
{
    // The reference is to the member itself, so a later expansion changes what the caller sees
    // through it.
    VCHECK_EXPR(m_CentIS.IsValid(), "m_CentIS.IsValid()", "CInteractionArray::GetCentIS - 1");
    return m_CentIS;
}

const CFloatMatrix& CInteractionArray::GetWeightIS() const
{
    VCHECK_EXPR(m_WeightIS.IsValid(), "m_WeightIS.IsValid()", "CInteractionArray::GetWeightIS - 1");
    return m_WeightIS;
}

// ---------------------------------------------------------------- term columns

void CInteractionArray::CalcIntTerms(const CFloatArray& ArSrc, const CInteractionTermSet& ATerms,
                                     int32_t AnStartCol)
{
    // The product columns start at 1 so that the first factor multiplied in gives its own value.
    Fill(1.0f, 0, AnStartCol);
    // Rows are read from ArSrc by this array's row number, so ArSrc needs at least as many;
    // further rows are ignored.
    if (!IsValidCol(AnStartCol) || ArSrc.Rows() < Rows())
        return;
    const CSet& sub = ATerms.GetSubSet();
    // Turns a 0-based term index into a 1-based column of ArSrc, with 0 for a failed check. For
    // the subset {2, 5, 7} and k = 1, GetMemberFromIndex(2) gives 5, which is read below as column
    // index 4.
    auto varOf = [&](int32_t k, int nTagZero, int nTagRange) -> int32_t {
        const int32_t nActualVarNo = sub.GetMemberFromIndex(k + 1);
        if (!VCHECK_EXPR(nActualVarNo != 0, "nActualVarNo != 0", Tag("CalcIntTerms", nTagZero).c_str()))
            return 0;
        if (!VCHECK_EXPR(nActualVarNo <= ArSrc.Cols(), "nActualVarNo <= ArSrc.Cols()",
                         Tag("CalcIntTerms", nTagRange).c_str()))
            return 0;
        return nActualVarNo;
    };
    auto missingCol = [&](int32_t c) {
        for (int32_t r = 0; r < Rows(); ++r)
            At(r, c) = fMissing;
    };

    int32_t c = AnStartCol;
    for (const CVarWord& word : ATerms.GetCrossTerms()) {
        // The array's width limits the work: terms without a column left are not written.
        if (c >= Cols())
            return;
        // Without a factor the column would keep its starting 1 and look like a real product, so
        // it is marked missing.
        if (word.GetLength() == 0)
            missingCol(c);
        int32_t k = -1;
        // Factors are multiplied in one at a time over all rows: for the values 2 and 3 a cell
        // goes from 1 to 2 to 6.
        while (word.GetNextVar(&k)) {
            const int32_t v = varOf(k, 1, 2);
            if (v == 0) {
                missingCol(c);
                // The other factors still run, but they cannot bring the column back, because a
                // missing product is never multiplied.
                continue;
            }
            for (int32_t r = 0; r < Rows(); ++r) {
                const float x = ArSrc.ElementAt(r, v - 1);
                float& y = At(r, c);
                if (IsMiss(x))
                    y = fMissing;
                else if (!IsMiss(y))
                    y = y * x;
            }
        }
        // A word that is not positive stands for the negated product, 6 becoming -6. Missing cells
        // are skipped because negating the marker would turn it into an ordinary number.
        if (!word.IsPositive())
            for (int32_t r = 0; r < Rows(); ++r)
                if (!IsMiss(At(r, c)))
                    At(r, c) = -At(r, c);
        ++c;
    }
    // Squares continue at the column the cross terms reached: with three main variables, two cross
    // terms and one square, the cross terms take column indexes 3 and 4 and the square takes 5.
    int32_t k = -1;
    while (ATerms.GetSquareTerms().GetNextVar(&k)) {
        if (c >= Cols())
            return;
        const int32_t v = varOf(k, 3, 4);
        for (int32_t r = 0; r < Rows(); ++r) {
            if (v == 0) {
                At(r, c) = fMissing;
                continue;
            }
            const float x = ArSrc.ElementAt(r, v - 1);
            At(r, c) = IsMiss(x) ? fMissing : x * x;
        }
        ++c;
    }
}

void CInteractionArray::CalcIntAndSquares(const CFloatArray& Src, const CInteractionTermSet& ATerms)
{
    if (!VCHECK_EXPR(Src.Cols() == ATerms.GetNumMainVars(), "Src.Cols() == ATerms.GetNumMainVars()",
                     Tag("CalcIntAndSquares", 1).c_str()))
        return;
    // CentNormXRaw scales in place and Src must stay unchanged, so the work is done on a copy.
    CFloatArray copy(Src);
    CentNormXRaw(&copy, nullptr);
    // The result holds the term columns alone, starting at column 0; the main variables are not
    // kept, unlike in the other expansions.
    SetSize(copy.Rows(), ATerms.GetNumTerms());
    CalcIntTerms(copy, ATerms, 0);
}

void CInteractionArray::ExpandFromThis(const CInteractionTermSet& ATerms, const CFloatArray* ApCentIS,
                                       const CFloatArray* ApWeightIS, const CDWordArray* ApanCalSpls)
{
    const int32_t nMain = ATerms.GetNumMainVars();
    if (!VCHECK_EXPR(Cols() >= nMain + ATerms.GetNumTerms(),
                     "Cols() >= ATerms.GetNumMainVars() + ATerms.GetNumTerms()",
                     Tag("ExpandFromThis", 1).c_str()))
        return;
    // Only this copy gets scaled, so the main columns of this array keep their raw values while
    // the terms are formed from scaled ones.
    CFloatArray w(Rows(), nMain);
    w.CopySubmatrix(0, 0, *this, 0, 0, Rows(), nMain);

    bool bGiven = false;
    // Centres and weights are meant to come together. If just one of them is given and the report
    // is continued, it is ignored and the statistics are computed from the data.
    if (ApCentIS) {
        if (VCHECK_EXPR(ApWeightIS != nullptr, "ApWeightIS != NULL", Tag("ExpandFromThis", 4).c_str())) {
            if (!TakeStatistics(ApCentIS, ApWeightIS, nMain, "ExpandFromThis"))
                return;
            bGiven = true;
        }
    } else {
        VCHECK_EXPR(ApWeightIS == nullptr, "ApWeightIS == NULL", Tag("ExpandFromThis", 2).c_str());
    }
    // Given statistics are applied as they are, and ApanCalSpls then has no effect.
    if (bGiven)
        Autoscale(w);
    else
        CentNormXRaw(&w, ApanCalSpls);
    CalcIntTerms(w, ATerms, nMain);
}

void CInteractionArray::ExpandQuadFast(CFloatArray& ArSrc, const CInteractionTermSet& ATerms,
                                       const CDWordArray* ApanCalSpls, const CFloatArray* ApCentIS,
                                       const CFloatArray* ApWeightIS)
{
    // ArSrc is scaled in place, so the caller must be able to give up its raw values. Only columns
    // from nMain on are written here; the caller fills the main columns of this array itself.
    const int32_t nMain = ArSrc.Cols();
    // At least one column must be left for terms behind the main ones.
    if (!VCHECK_EXPR(Cols() > nMain && Rows() <= ArSrc.Rows(), "Cols() > ArSrc.Cols()",
                     Tag("ExpandQuadFast", 4).c_str()))
        return;
    bool bGiven = false;
    if (ApCentIS) {
        if (VCHECK_EXPR(ApWeightIS != nullptr, "ApWeightIS != NULL", Tag("ExpandQuadFast", 2).c_str())) {
            if (!TakeStatistics(ApCentIS, ApWeightIS, nMain, "ExpandQuadFast"))
                return;
            bGiven = true;
        }
    } else {
        VCHECK_EXPR(ApWeightIS == nullptr, "ApWeightIS == NULL", Tag("ExpandQuadFast", 1).c_str());
    }
    if (bGiven)
        Autoscale(ArSrc);
    else
        CentNormXRaw(&ArSrc, ApanCalSpls);
    CalcIntTerms(ArSrc, ATerms, nMain);
}

void CInteractionArray::ExpandQuadratic(const CFloatArray& ArSrc, const CInteractionTermSet& ATerms,
                                        const CDWordArray* ApanCalSpls, const CFloatArray* ApCentIS,
                                        const CFloatArray* ApWeightIS)
{
    const int32_t nCross = ATerms.GetCrossTerms().GetCount();
    const int32_t nSquare = ATerms.GetNumSquareTerms();
    CFloatArray src(ArSrc); // ArSrc may share this array's buffer
    // Three main variables with three cross terms and three squares give nine columns. The main
    // columns must be placed before the next call, which scales src; otherwise they would hold
    // scaled values.
    CopyExpand(src.Rows(), src.Cols() + nCross + nSquare, src);
    ExpandQuadFast(src, ATerms, ApanCalSpls, ApCentIS, ApWeightIS);
}

// ---------------------------------------------------------------- level codings

void CInteractionArray::LevelIdx2Normalized()
{
    // Level index 0 becomes -1, index 1 becomes 1 and index 2 becomes 0.
    static constexpr float afNormalized[3] = {-1.0f, 1.0f, 0.0f};
    for (int32_t c = 0; c < Cols(); ++c)
        for (int32_t r = 0; r < Rows(); ++r) {
            float& x = At(r, c);
            if (IsMiss(x))
                continue;
            // The array must still hold indexes: on a second run a -1 from the first would fail
            // the check and become missing.
            const int32_t nLvlIdx = nint(x);
            bool ok = VCHECK(nLvlIdx >= 0, "CInteractionArray::LevelIdx2Normalized,1");
            // Testing ok first keeps a negative index from being checked again, and only an index
            // from 0 to 2 reaches the table.
            ok = ok && VCHECK(nLvlIdx <= 2, "CInteractionArray::LevelIdx2Normalized,2");
            x = ok ? afNormalized[nLvlIdx] : fMissing;
        }
}

namespace {

/// Offsets of every variable's indicator columns; the total width last.
std::vector<int64_t> DummyOffsets(const CDWordArray& levels)
{
    // Widths of 3, 1 and 4 give the offsets 0, 3, 4 and 8. The sums are 64-bit so that callers can
    // compare the total with the 32-bit column limit before narrowing it.
    std::vector<int64_t> off(static_cast<size_t>(levels.GetSize()) + 1, 0);
    for (int32_t v = 0; v < levels.GetSize(); ++v)
        off[size_t(v) + 1] = off[size_t(v)] + CInteractionArray::DummyWidth(levels[v]);
    return off;
}

} // namespace

void CInteractionArray::CopyDummies(const CFloatArray& ASrc, const CDWordArray& AanNumLevels)
{
    if (!VCHECK_EXPR(ASrc.Cols() == AanNumLevels.GetSize(), "ASrc.Cols() == AanNumLevels.GetSize()",
                     "CInteractionArray::CopyDummies(),1"))
        return;
    const std::vector<int64_t> off = DummyOffsets(AanNumLevels);
    if (!VCHECK(off.back() <= INT32_MAX, "CInteractionArray::CopyDummies(),2"))
        return;
    CFloatArray src(ASrc); // ASrc may share this array's buffer
    SetSize(src.Rows(), static_cast<int32_t>(off.back()));
    // With zeros everywhere, a valid level needs just its single 1 written.
    Fill(0.0f);
    for (int32_t nCol = 0; nCol < src.Cols(); ++nCol) {
        const uint32_t nLevels = AanNumLevels[nCol];
        const auto c0 = static_cast<int32_t>(off[size_t(nCol)]);
        const int32_t nWidth = DummyWidth(nLevels);
        for (int32_t r = 0; r < src.Rows(); ++r) {
            const float x = src.ElementAt(r, nCol);
            // A two-level variable takes one column and its value is passed through unchanged,
            // missing included, with no check against the level count.
            if (nLevels == 2) {
                At(r, c0) = x;
                continue;
            }
            bool bMissing = IsMiss(x);
            if (!bMissing) {
                // Levels count from 0: level 2 of 4 gives the indicators 0, 0, 1, 0.
                const int32_t nLevel = nint(x);
                if (VCHECK_EXPR(nLevel >= 0 && static_cast<uint32_t>(nLevel) < nLevels,
                                "(DWORD)nLevel < AanNumLevels[nCol]", "CInteractionArray::CopyDummies(),3"))
                    At(r, c0 + nLevel) = 1.0f;
                else
                    bMissing = true;
            }
            // A missing or refused level blanks the variable's whole group, since a row of zeros
            // would read as a known value that matches no level.
            if (bMissing)
                for (int32_t i = 0; i < nWidth; ++i)
                    At(r, c0 + i) = fMissing;
        }
    }
}

void CInteractionArray::ExpandIntFromDummies(const CFloatArray& Src, const CInteractionTermSet& ArTerms,
                                             const CDWordArray& AanNumLevels)
{
    const char* const sMethod = "ExpandIntFromDummies";
    const int32_t nK = AanNumLevels.GetSize();
    // The cross terms alone are expanded below; after a continued report square terms add no
    // columns.
    VCHECK_EXPR(ArTerms.GetNumSquareTerms() == 0, "ArTerms.GetNumSquareTerms() == 0",
                Tag(sMethod, 1).c_str());

    std::vector<std::pair<int32_t, int32_t>> pairs;
    // Starts with the indicator columns already in Src and grows with each accepted pair. A word
    // that fails a check adds neither a pair nor width, so the two stay in step.
    int64_t nWidth = Src.Cols();
    for (const CVarWord& Int : ArTerms.GetCrossTerms()) {
        int32_t nIndexNo = -1;
        if (!VCHECK_EXPR(Int.GetNextVar(&nIndexNo), "Int.GetNextVar( &nIndexNo )", Tag(sMethod, 2).c_str()))
            continue;
        // The subset's members are 1-based and the level array is 0-based; a lookup that gives 0
        // becomes -1 and fails the next check.
        const int32_t nVar1 = ArTerms.GetSubSet().GetMemberFromIndex(nIndexNo + 1) - 1;
        if (!VCHECK_EXPR(nVar1 >= 0 && nVar1 < nK, "nVar1 < nK", Tag(sMethod, 3).c_str()))
            continue;
        if (!VCHECK_EXPR(Int.GetNextVar(&nIndexNo), "Int.GetNextVar( &nIndexNo )", Tag(sMethod, 4).c_str()))
            continue;
        const int32_t nVar2 = ArTerms.GetSubSet().GetMemberFromIndex(nIndexNo + 1) - 1;
        if (!VCHECK_EXPR(nVar2 >= 0 && nVar2 < nK, "nVar2 < nK", Tag(sMethod, 5).c_str()))
            continue;
        // A third factor is refused, because the layout below handles pairs.
        if (!VCHECK_EXPR(!Int.GetNextVar(&nIndexNo), "!Int.GetNextVar( &nIndexNo )", Tag(sMethod, 6).c_str()))
            continue;
        pairs.emplace_back(nVar1, nVar2);
        // Groups of 3 and 4 indicators add 12 columns; the product is formed in 64 bits.
        nWidth += int64_t(DummyWidth(AanNumLevels[nVar1])) * DummyWidth(AanNumLevels[nVar2]);
    }
    const std::vector<int64_t> off = DummyOffsets(AanNumLevels);
    const int64_t nOffset = off.back();
    // Src must have the column layout that CopyDummies makes for the same level counts, or the
    // offsets would pick indicators of other variables.
    if (!VCHECK_EXPR(nOffset == Src.Cols(), "nOffset == Src.Cols()", Tag(sMethod, 7).c_str()))
        return;
    if (!VCHECK(nWidth <= INT32_MAX, Tag(sMethod, 8).c_str()))
        return;

    CFloatArray src(Src); // Src may share this array's buffer
    CopyExpand(src.Rows(), static_cast<int32_t>(nWidth), src);
    int64_t nDummyInt = src.Cols();
    // Within a pair the second variable's indicators run fastest: widths 2 and 3 give the order
    // (0,0), (0,1), (0,2), (1,0), (1,1), (1,2). For plain 0 and 1 indicators a product is 1 just
    // where both levels apply.
    for (const auto& [nVar1, nVar2] : pairs) {
        const int32_t w1 = DummyWidth(AanNumLevels[nVar1]), w2 = DummyWidth(AanNumLevels[nVar2]);
        for (int32_t i = 0; i < w1; ++i)
            for (int32_t j = 0; j < w2; ++j) {
                const auto c = static_cast<int32_t>(nDummyInt);
                for (int32_t r = 0; r < src.Rows(); ++r)
                    At(r, c) =
                        MultiplyMissing(src.ElementAt(r, static_cast<int32_t>(off[size_t(nVar1)]) + i),
                                        src.ElementAt(r, static_cast<int32_t>(off[size_t(nVar2)]) + j));
                ++nDummyInt;
            }
    }
    VCHECK_EXPR(nDummyInt == nWidth, "nDummyInt == nWidth", Tag(sMethod, 8).c_str());
}
