#pragma once
// The points of a D-optimal design, one array per kind of candidate (vertices, edge centres and
// face centroids, cube points). A point carries no levels: it remembers the candidate row it came
// from, and a row picked k times becomes one point with k times the design's replicates. Rebuilt
// from a loaded table, each stored row adds one replicate to the point its stored number names.

#include "design/PointArray.h"

#include <cstdint>
#include <string>
#include <vector>

class CDoptPtAr : public CDsgPointArray {
public:
    bool IsLeveled() const override { return false; }
    int32_t GetDesignVarType() const override { return dtDOptimal; }
    /// The same point number (checks "CDoptPtAr::IsSamePoint(),1" to ",4").
    bool IsSamePoint(int32_t AnPt1, int32_t AnPt2) const override;
    /// Checks "CDoptPtAr::GetDoptIndex-1" and "-2".
    int32_t GetDoptIndex(int32_t AnPtNo) const override;
    bool HasExpectedNumPoints() const override { return true; }
    std::string PointKey(int32_t AnPointNo) const override { return std::to_string(AnPointNo); }
    void DeletePoint(int32_t AnPointNo) override;

    /// The distinct selected rows of [AnStartIdx, AnEndIdx) in rising order, each with
    /// AnNumReplicates x its count replicates. Checks "CDoptPtAr::Initialize-1", "-3", "-6".
    void Initialize(int32_t AnNumVars, int32_t AnNumMixVars, const std::vector<int32_t>& rSelectedPts,
                    int32_t AnStartIdx, int32_t AnEndIdx, int32_t AnNumReplicates);
    /// Binds a stored row to replicate AnReplNo of point AnPtNo: the point number; -1 when the
    /// replicate already holds a row. A notation that differs from the point's, a point or a
    /// replicate that does not exist throws CFileException (generic).
    virtual int32_t AllocSampleAtPoint(const std::string& sLIN, int32_t AnReplNo, int32_t AnSamNo,
                                       int32_t AnPtNo);

protected:
    /// Prefix, number + 1 in three digits (XXX beyond 999) and the replicate letter.
    std::string MakeName(const char* prefix, int32_t n, int32_t AnReplNo) const;
    bool CheckNameArgs(const char* tag, int32_t AnPointNo, int32_t AnReplNo) const;

    bool m_bDoptInitialized = false;
    std::vector<int32_t> m_anPtNo2DoptNo;
};

class CDoptVertexPtAr : public CDoptPtAr {
public:
    std::string GetSamName(int32_t AnPointNo, int32_t AnReplNo) const override;
    std::string GetLIN(int32_t /*AnPointNo*/) const override
    {
        return std::string(size_t(GetNumVars()), 'v');
    }
    int32_t GetPtArType() const override { return PTA_VERTEX; }
};

class CDoptCentroidPtAr : public CDoptPtAr {
public:
    /// Rows below AnEndEdgeIdx are edge centres. Checks "CDoptCentroidPtAr::Initialize-1", "-2".
    void Initialize(int32_t AnNumVars, int32_t AnNumMixVars, const std::vector<int32_t>& rSelectedPts,
                    int32_t AnStartIdx, int32_t AnEndIdx, int32_t AnEndEdgeIdx, int32_t AnNumReplicates);
    std::string GetSamName(int32_t AnPointNo, int32_t AnReplNo) const override;
    std::string GetLIN(int32_t AnPointNo) const override
    {
        return std::string(size_t(GetNumVars()), AnPointNo < m_nNumEdgePoints ? 'e' : 'c');
    }
    int32_t GetPtArType() const override { return PTA_CENTROID; }
    int32_t GetNumEdgePoints() const { return m_nNumEdgePoints; }
    void DeletePoint(int32_t AnPointNo) override;

private:
    bool m_bInitialized = false;
    int32_t m_nNumEdgePoints = -1;
};

class CDoptCubePtAr : public CDoptPtAr {
public:
    std::string GetSamName(int32_t AnPointNo, int32_t AnReplNo) const override;
    std::string GetLIN(int32_t /*AnPointNo*/) const override
    {
        return std::string(size_t(GetNumVars()), 'k');
    }
    int32_t GetPtArType() const override { return PTA_CUBE; }
};
