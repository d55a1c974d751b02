/*
 * Groups picked candidate rows into points with replicates and names their samples.
 * CDoptPtAr::Initialize counts the picks inside one index range and keeps a map from point number
 * to candidate index in ascending order. The centroid array relies on that order to split its
 * points into edges followed by faces. Deleting a point has to keep the map and the edge count in
 * step with the base class, and AllocSampleAtPoint binds loaded rows to the points built this way.
 */
#include "design/DoptPtAr.h"

#include "base/Assert.h"
#include "base/Exceptions.h"

// Initialize merges repeated picks of a candidate into one point, so comparing the numbers is
// enough.
bool CDoptPtAr::IsSamePoint(int32_t AnPt1, int32_t AnPt2) const
{
    if (!VCHECK(AnPt1 >= 0, "CDoptPtAr::IsSamePoint(),1") ||
        !VCHECK(AnPt1 < GetNumPoints(), "CDoptPtAr::IsSamePoint(),2") ||
        !VCHECK(AnPt2 >= 0, "CDoptPtAr::IsSamePoint(),3") ||
        !VCHECK(AnPt2 < GetNumPoints(), "CDoptPtAr::IsSamePoint(),4"))
        return false;
    return AnPt1 == AnPt2;
}

int32_t CDoptPtAr::GetDoptIndex(int32_t AnPtNo) const
{
    if (!VCHECK(AnPtNo >= 0, "CDoptPtAr::GetDoptIndex-1") ||
        !VCHECK(AnPtNo < int32_t(m_anPtNo2DoptNo.size()), "CDoptPtAr::GetDoptIndex-2"))
        return -1;
    return m_anPtNo2DoptNo[size_t(AnPtNo)];
}

// The map entry is erased just when the base class really removed the point; otherwise later
// points would refer to the wrong candidate. Deleting point 1 from the map 0, 2, 5 leaves 0, 5.
void CDoptPtAr::DeletePoint(int32_t AnPointNo)
{
    const int32_t n = GetNumPoints();
    CDsgPointArray::DeletePoint(AnPointNo);
    if (GetNumPoints() == n - 1 && AnPointNo >= 0 && size_t(AnPointNo) < m_anPtNo2DoptNo.size())
        m_anPtNo2DoptNo.erase(m_anPtNo2DoptNo.begin() + AnPointNo);
}

// The range includes AnStartIdx and excludes AnEndIdx. For the range 4 to 9, the picks 0, 4, 4, 7
// and 2 replicates, the map becomes 4, 7 and the points get 4 and 2 replicates. Runs once per
// object.
void CDoptPtAr::Initialize(int32_t AnNumVars, int32_t AnNumMixVars, const std::vector<int32_t>& rSelectedPts,
                           int32_t AnStartIdx, int32_t AnEndIdx, int32_t AnNumReplicates)
{
    if (!VCHECK(!m_bDoptInitialized, "CDoptPtAr::Initialize-1") ||
        !VCHECK(AnEndIdx >= AnStartIdx, "CDoptPtAr::Initialize-3"))
        return;
    std::vector<int32_t> counts(size_t(AnEndIdx - AnStartIdx), 0);
    // Picks outside the range are skipped without an error, because the same selection is passed
    // to several arrays.
    for (int32_t r : rSelectedPts)
        if (r >= AnStartIdx && r < AnEndIdx)
            ++counts[size_t(r - AnStartIdx)];
    m_anPtNo2DoptNo.clear();
    std::vector<int32_t> pointCounts;
    int32_t nDoptIdx = AnStartIdx;
    for (; nDoptIdx < AnEndIdx; ++nDoptIdx)
        if (counts[size_t(nDoptIdx - AnStartIdx)] > 0) {
            m_anPtNo2DoptNo.push_back(nDoptIdx);
            pointCounts.push_back(counts[size_t(nDoptIdx - AnStartIdx)]);
        }
    VCHECK_EXPR(nDoptIdx == AnEndIdx, "nDoptIdx == AnEndIdx", "CDoptPtAr::Initialize-6");
    m_nNumMixVars = AnNumMixVars;
    // The base class must create the points before replicates can be added to them.
    CDsgPointArray::Initialize(std::vector<int32_t>(size_t(std::max(AnNumVars, 0)), 2),
                               std::vector<int32_t>(size_t(std::max(AnNumVars, 0)), LIA_REAL_VALUE),
                               int32_t(m_anPtNo2DoptNo.size()));
    for (int32_t p = 0; p < GetNumPoints(); ++p)
        AddReplicates(p, AnNumReplicates * pointCounts[size_t(p)]);
    m_bDoptInitialized = true;
}

int32_t CDoptPtAr::AllocSampleAtPoint(const std::string& sLIN, int32_t AnReplNo, int32_t AnSamNo,
                                      int32_t AnPtNo)
{
    // Stored point and replicate numbers come from a file: anything outside the rebuilt points
    // does not belong to them.
    if (AnPtNo < 0 || AnPtNo >= GetNumPoints() || sLIN != GetLIN(AnPtNo) || AnReplNo < 0 ||
        AnReplNo >= GetNumReplicates(AnPtNo))
        throw CFileException(CFileException::genericException, -1);
    CDsgPoint* p = GetPoint(AnPtNo);
    // The replicate already has a sample, so two rows claim the same place. The first binding is
    // kept and -1 reports the clash.
    if (p->IsAllocated(AnReplNo))
        return -1;
    p->AllocSampleAtRepl(AnSamNo, AnReplNo);
    return AnPtNo;
}

// Numbers in names start at 1: n = 0 gives 1 and n = 998 gives 999. Anything outside 0 to 998 is
// passed on as -1.
std::string CDoptPtAr::MakeName(const char* prefix, int32_t n, int32_t AnReplNo) const
{
    return NumberedSamName(prefix, n >= 0 && n <= 998 ? n + 1 : -1, AnReplNo);
}

// The tests stop at the first failure, so GetNumReplicates is not asked about an invalid point.
bool CDoptPtAr::CheckNameArgs(const char* tag, int32_t AnPointNo, int32_t AnReplNo) const
{
    const std::string t(tag);
    return VCHECK_EXPR(AnPointNo >= 0, "AnPointNo >= 0", (t + "-1").c_str()) &&
           VCHECK_EXPR(AnPointNo < GetNumPoints(), "AnPointNo < GetNumPoints()", (t + "-2").c_str()) &&
           VCHECK_EXPR(AnReplNo >= 0, "AnReplNo >= 0", (t + "-3").c_str()) &&
           VCHECK_EXPR(AnReplNo < GetNumReplicates(AnPointNo), "AnReplNo < GetNumReplicates( AnPointNo )",
                       (t + "-4").c_str());
}

std::string CDoptVertexPtAr::GetSamName(int32_t AnPointNo, int32_t AnReplNo) const
{
    if (!CheckNameArgs("CDoptVertexPtAr::GetSamName", AnPointNo, AnReplNo))
        return {};
    return MakeName("Vert", AnPointNo, AnReplNo);
}

void CDoptCentroidPtAr::Initialize(int32_t AnNumVars, int32_t AnNumMixVars,
                                   const std::vector<int32_t>& rSelectedPts, int32_t AnStartIdx,
                                   int32_t AnEndIdx, int32_t AnEndEdgeIdx, int32_t AnNumReplicates)
{
    if (!VCHECK(!m_bInitialized, "CDoptCentroidPtAr::Initialize-1") ||
        !VCHECK((AnEndEdgeIdx >= AnStartIdx) && (AnEndIdx >= AnEndEdgeIdx),
                "CDoptCentroidPtAr::Initialize-2"))
        return;
    CDoptPtAr::Initialize(AnNumVars, AnNumMixVars, rSelectedPts, AnStartIdx, AnEndIdx, AnNumReplicates);
    m_nNumEdgePoints = 0;
    // The map is ascending, so the count can stop at the first index that is not an edge. With the
    // map 4, 7, 8 and AnEndEdgeIdx = 8 there are 2 edge points and 1 face.
    while (m_nNumEdgePoints < int32_t(m_anPtNo2DoptNo.size()) &&
           m_anPtNo2DoptNo[size_t(m_nNumEdgePoints)] < AnEndEdgeIdx)
        ++m_nNumEdgePoints;
    m_bInitialized = true;
}

void CDoptCentroidPtAr::DeletePoint(int32_t AnPointNo)
{
    const int32_t n = GetNumPoints();
    CDoptPtAr::DeletePoint(AnPointNo);
    // Removing an edge moves the boundary down by one; removing a face leaves it where it is.
    if (GetNumPoints() == n - 1 && AnPointNo < m_nNumEdgePoints)
        --m_nNumEdgePoints;
}

std::string CDoptCentroidPtAr::GetSamName(int32_t AnPointNo, int32_t AnReplNo) const
{
    if (!CheckNameArgs("CDoptCentroidPtAr::GetSamName", AnPointNo, AnReplNo))
        return {};
    if (AnPointNo < m_nNumEdgePoints)
        return MakeName("Edge", AnPointNo, AnReplNo);
    // Face numbers start again after the edges: with 2 edge points, point 2 becomes face 0 and is
    // numbered 1 in the name.
    return MakeName("Face", AnPointNo - std::max(m_nNumEdgePoints, 0), AnReplNo);
}

std::string CDoptCubePtAr::GetSamName(int32_t AnPointNo, int32_t AnReplNo) const
{
    if (!CheckNameArgs("CDoptCubePtAr::GetSamName", AnPointNo, AnReplNo))
        return {};
    return MakeName("Cube", AnPointNo, AnReplNo);
}
