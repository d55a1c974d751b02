#pragma once
// The ranges a plot-selection record takes from its result, as data: per range its first and last
// number, the set first..last and the names of its items; a table row per view says which
// dimension fills which range, and one reader fills them. The records of the regression,
// overview and prediction families hold their ranges so and share the getters of this base.

#include "plotselect/SelPreDefPlot.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

/// One numbered range of a record: first and last number, the set first..last (empty after the
/// report of a reversed range) and the names of its items where the record keeps them.
struct SSelRange {
    int32_t nFirst = 0, nLast = 0;
    CSet set;
    std::vector<std::string> names;
    int32_t Count() const { return nLast - nFirst + 1; }
};

/// Every range a record may offer, and the suggested number of components.
struct SSelRanges {
    SSelRange pcs, xs, ys, sams, pri, sec;
    int32_t nSuggestedPC = 0;
};

/// How one dimension of a view fills a range: the dimension (M_ROW, M_COL, M_PLN; -1 an unused
/// row), the range, and whether the names of the dimension are copied.
struct SSelDimRead {
    int32_t nDim = -1;
    SSelRange SSelRanges::*pRange = nullptr;
    bool bNames = false;
};

/// How a record reads one view of its result: the check of a missing view (expression and tag),
/// where sMatTag is given also that of a view without a matrix, and the dimensions in the order
/// they are taken.
struct SSelViewRead {
    const char* sExpr = "";
    const char* sTag = "";
    const char* sMatExpr = nullptr;
    const char* sMatTag = nullptr;
    std::array<SSelDimRead, 3> dims{};
};

/// The one reader of the table: clears the name lists the row copies, checks the view, then takes
/// each dimension's bounds (and names) into its range. The matrix read, or null after a report
/// (nothing but the cleared names changed).
const CMatrix* ReadRanges(const CMatrixInfo* pView, const SSelViewRead& r, SSelRanges& b);
/// The second half of ReadRanges: each used dimension's bounds (and names) into its range.
void TakeDims(const CMatrixInfo& view, const CMatrix& m, const std::array<SSelDimRead, 3>& dims,
              SSelRanges& b);

/// The range 1..n of a count (the three-way components).
void TakeCount(SSelRange& range, int32_t n);
/// The components 1..n of a count that may be 0 (then 0..0); a negative count counts as 0.
void TakeUpTo(SSelRange& range, int32_t n);
/// TakeRange into a range.
inline void TakeRange(const SBounds& b, SSelRange& range)
{
    TakeRange(b, range.nFirst, range.nLast, range.set);
}

/// The regression coefficients: weighted "BW" (42) over the X variables, raw "B" (39) over the X
/// terms.
inline const char* CoefName(bool bWeighted)
{
    return bWeighted ? "BW" : "B";
}
inline int32_t CoefCode(bool bWeighted)
{
    return bWeighted ? 42 : 39;
}
inline int32_t CoefXKind(bool bWeighted)
{
    return bWeighted ? VEC_XVARS : VEC_XVARS2;
}

/// A record whose bounds are ranges: the getters every such record shares.
class CSelRangedPlot : public CSelPreDefPlot {
public:
    int32_t GetFirstPC() const { return m_r.pcs.nFirst; }
    int32_t GetLastPC() const { return m_r.pcs.nLast; }
    int32_t GetSuggestedPC() const { return m_r.nSuggestedPC; }
    const CSet& GetPCSet() const { return m_r.pcs.set; }
    int32_t GetFirstXVar() const { return m_r.xs.nFirst; }
    int32_t GetLastXVar() const { return m_r.xs.nLast; }
    const CSet& GetXVarSet() const { return m_r.xs.set; }
    const std::vector<std::string>& GetXVarNames() const { return m_r.xs.names; }
    int32_t GetFirstYVar() const { return m_r.ys.nFirst; }
    int32_t GetLastYVar() const { return m_r.ys.nLast; }
    const CSet& GetYVarSet() const { return m_r.ys.set; }
    const std::vector<std::string>& GetYVarNames() const { return m_r.ys.names; }
    int32_t GetFirstSam() const { return m_r.sams.nFirst; }
    int32_t GetLastSam() const { return m_r.sams.nLast; }
    const CSet& GetSamSet() const { return m_r.sams.set; }
    const std::vector<std::string>& GetSamNames() const { return m_r.sams.names; }
    int32_t GetFirstPriXVar() const { return m_r.pri.nFirst; }
    int32_t GetLastPriXVar() const { return m_r.pri.nLast; }
    const CSet& GetPriXVarSet() const { return m_r.pri.set; }
    const std::vector<std::string>& GetPriXVarNames() const { return m_r.pri.names; }
    int32_t GetFirstSecXVar() const { return m_r.sec.nFirst; }
    int32_t GetLastSecXVar() const { return m_r.sec.nLast; }
    const CSet& GetSecXVarSet() const { return m_r.sec.set; }
    const std::vector<std::string>& GetSecXVarNames() const { return m_r.sec.names; }

protected:
    /// The result's suggested number of components into the ranges; its text.
    std::string TakeSuggestedPC(const CResData& res);
    /// ReadRanges into this record's ranges.
    const CMatrix* Read(const CMatrixInfo* pView, const SSelViewRead& r) { return ReadRanges(pView, r, m_r); }
    /// Read of a view of result matrix nId made for the read (the matrix is the result's).
    const CMatrix* ReadView(CResData& res, int32_t nId, const SSelViewRead& r);
    /// The three-way coefficients of nComp components into this record's ranges as r says, weighted
    /// where the result is weighted and has weighted coefficients of the suggested number
    /// (bWeighted tells which); the components 1..number of coefficient arrays. Nothing without a
    /// three-way result; false after a report.
    bool ReadCoef3D(int32_t nComp, bool& bWeighted, const SSelViewRead& r);

    /// Predicted Y of Y variable nY, of the calibration "yPredCal" (45) or with bVal of the
    /// validation "yPredVal" (46): over the components pcs (a plane selection) and the samples.
    CVectorSpec PredictedY(bool bVal, int32_t nY, const SDimSel& pcs, const SDimSel& sams) const
    {
        return bVal ? Vec("yPredVal", 46, M_COL, nY, pcs, sams) : Vec("yPredCal", 45, M_COL, nY, pcs, sams);
    }
    /// Measured Y "yRaw" (2) of the Y variables sYVar over the samples.
    CVectorSpec MeasuredY(const std::string& sYVar, const SDimSel& sams) const
    {
        return Vec("yRaw", 2, M_PLN, 0, {M_COL, sYVar, VEC_YVARS}, sams);
    }
    /// Plane nPlane (1 t-values, 3 p-values) of "tFpValues" (56) of the Y variables sYVar over the
    /// X terms sTerms.
    CVectorSpec CoefTest(int32_t nPlane, const std::string& sYVar, const std::string& sTerms) const
    {
        return Vec("tFpValues", 56, M_PLN, nPlane, {M_ROW, sYVar, VEC_YVARS}, {M_COL, sTerms, VEC_XVARS2});
    }

    SSelRanges m_r;
};
