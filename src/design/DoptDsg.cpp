/*
 * Turns a D-optimal selection into a designed table, and rebuilds the same point arrays when a
 * stored table is loaded. CreateFromDoptArray checks the request, lends the candidate array and
 * the result to the object through two temporary pointers, and hands over to
 * CBaseDesign::CreateFromScratch. While those pointers are set, InitPtArrays and GetDoptData work
 * from the candidates; otherwise they work from the stored rows and the first matrix. CDoptMixDsg
 * owns the vertex and centroid arrays, CDoptCubeDsg adds the cube array, and many overrides treat
 * their own arrays and then pass the remainder to the parent class.
 */
#include "design/DoptDsg.h"

#include "base/Assert.h"
#include "base/Exceptions.h"
#include "matrix/Matrix.h"
#include "matrix/VarProps.h"
#include "sets/InteractionTermSet.h"

#include <algorithm>

namespace {

/// Clears the borrowed candidate pointers when the creation ends, also by an exception.
struct STempReset {
    // Both members are references to the pointer members of the design, so the destructor clears
    // the design's own pointers and not copies of them.
    CDoptArray*& a;
    CDoptResult*& r;
    ~STempReset()
    {
        a = nullptr;
        r = nullptr;
    }
};

} // namespace

// --- CDoptMixDsg -------------------------------------------------------------------------------------

CDoptMixDsg::CDoptMixDsg() = default;
CDoptMixDsg::~CDoptMixDsg() = default;

// The arrays are created empty here and filled later by InitPtArrays. They have to be new objects
// for each fill, because CDoptPtAr::Initialize refuses an array that was already initialized.
void CDoptMixDsg::Initialize()
{
    CBaseDesign::Initialize();
    m_paVertexPoints = std::make_unique<CDoptVertexPtAr>();
    m_paCentroidPoints = std::make_unique<CDoptCentroidPtAr>();
}

// The order matters: the request is checked first, then replicates, mixture data and constraints
// are stored in the design, and the table is created last. A refusal after the first setter leaves
// the values set so far in the design, so a caller that gets false should not go on using it as an
// unchanged object.
bool CDoptMixDsg::CreateFromDoptArray(const CVarPropsList& ArlVarProps,
                                      const std::vector<std::string>& AasVarNames,
                                      const CVarProps& rDefVarProps, const CSamProps& rDefSamProps,
                                      CRefPointList& ArlRefPoints, CDoptArray* ApafDoptArray,
                                      CDoptResult* ApDoptResult, int32_t AnNumReplicates)
{
    const char* tag = "CDoptMixDsg::CreateFromDoptArray";
    // Builds the label of a check from its number, so fail(4) gives
    // "CDoptMixDsg::CreateFromDoptArray-4".
    auto fail = [&](int n) { return (std::string(tag) + "-" + std::to_string(n)); };
    if (!VCHECK_EXPR(ApafDoptArray != nullptr, "ApafDoptArray != NULL", fail(1).c_str()) ||
        !VCHECK_EXPR(ApDoptResult != nullptr, "ApDoptResult != NULL", fail(2).c_str()))
        return false;
    CDoptArray& dopt = *ApafDoptArray;
    // A region whose process variables have more than two levels has no centre candidate.
    if (IsMixtureDesign() &&
        !VCHECK_EXPR(dopt.GetNumCenterPts() <= 1, "ApafDoptArray->GetNumCenterPts() <= 1", fail(3).c_str()))
        return false;
    // Zero or negative replicates are refused here, before the value is stored. The
    // std::max(GetNumReplicates(), 1) found in other methods covers a design whose count was not
    // set this way.
    if (!VCHECK_EXPR(AnNumReplicates > 0, "AnNumReplicates > 0", fail(4).c_str()))
        return false;
    SetNumReplicates(AnNumReplicates);
    int32_t nNumDesignVars = 0;
    // Only designed variables count towards the columns of the candidate array, and none of them
    // may be categorical. Variables of another type are passed over without a check.
    for (const auto& p : ArlVarProps) {
        if (p->GetVarType() != VAR_DESIGNED)
            continue;
        ++nNumDesignVars;
        if (!VCHECK_EXPR(p->GetDataType() != DT_CATEGORY, "pVarProps->GetDataType() != DT_CATEGORY",
                         fail(5).c_str()))
            return false;
    }
    // The candidate array must have one variable per designed variable, since GetDoptData copies
    // columns by position. IsMixtureDesign() is virtual, so the same test demands a mixture array
    // here and a non-mixture array for CDoptCubeDsg.
    if (!VCHECK_EXPR(dopt.GetNumVars() == nNumDesignVars, "ApafDoptArray->GetNumVars() == nNumDesignVars",
                     fail(6).c_str()) ||
        !VCHECK_EXPR(dopt.IsMixture() == IsMixtureDesign(), "ApafDoptArray->IsMixture()", fail(7).c_str()))
        return false;
    SetMixSum(dopt.GetMixSum(), false);
    SetCondNumber(ApDoptResult->m_fConditionNo);
    if (IsMixtureDesign())
        SetMixOption(ApDoptResult->m_nSlackVariable);
    const auto& codes = dopt.GetConstStatus();
    int32_t k = 0;
    // A status of -1 refuses the request. Of the others, just the columns with status 0 are
    // counted, because the matrix below must be sized before it is filled.
    for (int32_t c : codes) {
        if (!VCHECK_EXPR(c != -1, "ranMLCodes[ nM ] != (DWORD)-1", fail(8).c_str()))
            return false;
        if (c == 0)
            ++k;
    }
    if (k > 0) {
        const CFloatArray& a = dopt.GetConstraints();
        // The loop below reads rows 0 to nNumDesignVars and one column per status code, so the
        // size of the constraint array is proved before the first ElementAt.
        if (!VCHECK_EXPR(a.Rows() >= nNumDesignVars + 1 && a.Cols() >= int32_t(codes.size()),
                         "a.Rows() >= nK + 1", fail(8).c_str()))
            return false;
        // Each constraint kept becomes one column with nNumDesignVars + 1 rows. With three
        // designed variables and the codes 0, 2, 0, k is 2 and the matrix gets 2 columns and 4
        // rows. When k is 0 the matrix is not touched.
        CMatrix& m = GetMixConstraints();
        m.SetDataStorage(MDS_MEMORY);
        m.Resize(k, nNumDesignVars + 1, 1, "", "", "");
        // col advances just for the copied columns and closes the gaps: with the codes 0, 2, 0 the
        // source columns 0 and 2 land in the target columns 0 and 1.
        int32_t col = 0;
        for (size_t c = 0; c < codes.size(); ++c) {
            if (codes[c] != 0)
                continue;
            for (int32_t r = 0; r <= nNumDesignVars; ++r)
                m.SetValue(a.ElementAt(r, int32_t(c)), m.GetStartCol() + col, m.GetStartRow() + r,
                           m.GetStartPln());
            ++col;
        }
    }
    // From here on the object counts as being created: InitPtArrays, GetDoptData and
    // PlannedNumSamples test these pointers. They are borrowed and must not outlive this call, as
    // a pointer left behind would make later calls read the caller's array instead of the table.
    m_pafTempDoptArray = ApafDoptArray;
    m_pTempDoptResult = ApDoptResult;
    // Declared after both pointers are set and before the next return, so the refusals below clear
    // them as well.
    STempReset reset{m_pafTempDoptArray, m_pTempDoptResult};
    const int32_t nNumPts = dopt.GetNumPoints();
    // The centre candidate, if there is one, is the last row of the candidate array.
    // GetNumCenterPts() tells whether that row really is a centre.
    m_nCenterDoptIndex = nNumPts - 1;
    int32_t nNumCenterSams = 0;
    // Picks are row numbers counted from zero; with 9 candidates the numbers 0 to 8 pass. The test
    // comes before the picks are used to build points and to look up coordinates.
    for (int32_t r : ApDoptResult->m_anPickedPoints)
        if (!VCHECK_EXPR(r >= 0, "(tLONG)(rSelectedPts[ nPtNo ]) >= 0", fail(9).c_str()) ||
            !VCHECK_EXPR(r < nNumPts, "(tLONG)(rSelectedPts[ nPtNo ]) < nNumPts", fail(10).c_str()))
            return false;
    if (dopt.GetNumCenterPts() > 0) {
        // Counts how often the centre row was picked. With 9 candidates and the picks 0, 0, 3, 8,
        // 8 the result is 2. This number is not multiplied by the replicates. A candidate array
        // with a centre requires that it was picked at least once.
        nNumCenterSams = int32_t(std::count(ApDoptResult->m_anPickedPoints.begin(),
                                            ApDoptResult->m_anPickedPoints.end(), nNumPts - 1));
        if (!VCHECK_EXPR(nNumCenterSams > 0, "nNumCenterSams > 0", fail(12).c_str()))
            return false;
    }
    return CBaseDesign::CreateFromScratch(ArlVarProps, AasVarNames, rDefVarProps, rDefSamProps,
                                          nNumCenterSams, ArlRefPoints, true);
}

// Counts the rows to be made from the selection without the centre rows, which CreateFromScratch
// receives as a separate number. With the picks 0, 0, 3, 8, 8, centre row 8 and 2 replicates, 3
// picks remain and the result is 6. Outside a creation there is no selection and the result is 0.
int64_t CDoptMixDsg::PlannedNumSamples() const
{
    if (!m_pafTempDoptArray || !m_pTempDoptResult)
        return 0;
    // Picks are never negative once checked, so -1 matches none of them and all picks are counted
    // when the region has no centre.
    const int32_t nCentre =
        m_pafTempDoptArray->GetNumCenterPts() > 0 ? m_pafTempDoptArray->GetNumPoints() - 1 : -1;
    int64_t n = 0;
    for (int32_t r : m_pTempDoptResult->m_anPickedPoints)
        if (r != nCentre)
            ++n;
    return n * std::max(GetNumReplicates(), 1);
}

void CDoptMixDsg::ClearNRMembers()
{
    VCHECK(false, "CDoptMixDsg::ClearNRMembers");
}

// The result is also the upper bound that SetDOptimalPtArrays sets for the list it receives, so an
// array added to the design has to be added to this sum too.
int32_t CDoptMixDsg::GetNumDesignPoints() const
{
    if (!VCHECK(m_paVertexPoints && m_paCentroidPoints, "CDoptMixDsg::GetNumDesignPoints,1"))
        return CBaseDesign::GetNumDesignPoints();
    return m_paVertexPoints->GetNumPoints() + m_paCentroidPoints->GetNumPoints() +
           CBaseDesign::GetNumDesignPoints();
}

// The points go out as vertices, centroids, then those of the base class. SetDOptimalPtArrays
// reads its list in the same order, so a change here needs the same change there.
void CDoptMixDsg::MapToDoptArray(CDoptArray& ArDoptArray, std::vector<int32_t>* panRows,
                                 std::vector<int32_t>* panMarkedRows)
{
    if (!VCHECK(m_paVertexPoints && m_paCentroidPoints, "CDoptMixDsg::MapToDoptArray,1"))
        return;
    MapPtArToDoptArray(ArDoptArray, panRows, m_paVertexPoints.get());
    MapPtArToDoptArray(ArDoptArray, panRows, m_paCentroidPoints.get());
    CBaseDesign::MapToDoptArray(ArDoptArray, panRows, panMarkedRows);
}

// Fetches the settings of one point for the designed variables. The buffer is enlarged when it is
// too short but never shrunk, so entries behind the last design variable keep their old content.
// When a check fails the values are left as they were.
void CDoptMixDsg::GetDoptData(std::vector<float>& ApafData, const CDsgPointArray& rPtAr, int32_t AnPtNo)
{
    const int32_t nD = GetNumDesignVar();
    if (ApafData.size() < size_t(nD))
        ApafData.resize(size_t(nD));
    // During a creation the settings come from the candidate row behind the point. GetDoptIndex
    // returns -1 for a bad point number, which the range check then turns away.
    if (m_pafTempDoptArray) {
        const int32_t nDoptIndex = rPtAr.GetDoptIndex(AnPtNo);
        if (!VCHECK_EXPR(nDoptIndex >= 0 && nDoptIndex < m_pafTempDoptArray->GetNumPoints(),
                         "nDoptIndex < m_pafTempDoptArray->GetNumPoints()", "CDoptMixDsg::GetDoptData-2"))
            return;
        for (int32_t c = 0; c < nD && c < m_pafTempDoptArray->Cols(); ++c)
            ApafData[size_t(c)] = m_pafTempDoptArray->At(nDoptIndex, c);
        return;
    }
    // Outside a creation the settings are read from the first matrix, at the row of replicate 0.
    // That replicate must therefore be bound to a sample already; the other replicates are not
    // consulted.
    const CDsgPoint* p = rPtAr.GetPoint(AnPtNo);
    const CMatrix* m = m_plMatrices.empty() ? nullptr : m_plMatrices.front().get();
    if (!VCHECK_EXPR(p && p->GetNumReplicates() > 0 && p->IsAllocated(0), "pPoint->IsAllocated( 0 )",
                     "CDoptMixDsg::GetDoptData-3") ||
        !VCHECK_EXPR(m != nullptr, "pXRaw != NULL", "CDoptMixDsg::GetDoptData-4"))
        return;
    const int32_t nRow = p->GetSampleIdx(0);
    for (int32_t c = 0; c < nD; ++c)
        ApafData[size_t(c)] = m->GetValue(m->GetStartCol() + c, nRow, m->GetStartPln());
}

// The base class check runs first and its result is kept, so it is carried out even when the
// arrays of this class are absent.
bool CDoptMixDsg::AssertValidDesign()
{
    const bool b = CBaseDesign::AssertValidDesign();
    if (!VCHECK(m_paVertexPoints && m_paCentroidPoints, "CDoptMixDsg::AssertValidDesign,2"))
        return false;
    return b && m_paVertexPoints->IsValid() && m_paCentroidPoints->IsValid();
}

void CDoptMixDsg::GetAllowedInteractions(CInteractionTermSet* ApInteractions)
{
    if (!VCHECK(ApInteractions != nullptr, "CDoptMixDsg::GetAllowedInteractions,1"))
        return;
    VCHECK(ApInteractions->GetNumMainVars() == GetNumDesignVar(), "CDoptMixDsg::GetAllowedInteractions,2");
}

// Collects one entry per stored row, so a point with three rows appears three times and
// InitPtArrays gets the replicates by counting. pnEnd receives one more than the highest point
// number, or 0 when no row has the type; it must not be null, whereas pnEdges may be.
std::vector<int32_t> CDoptMixDsg::StoredPoints(int32_t nType, int32_t* pnEnd, int32_t* pnEdges)
{
    std::vector<int32_t> pts;
    int32_t nEnd = 0, nEdges = 0, nFirstFace = INT32_MAX;
    for (const auto& pp : m_plSamProps) {
        const CSamProps& p = *pp;
        if (p.GetSampleType() != nType)
            continue;
        // The point number is limited by the number of rows, which also limits the size of the
        // seen vector below when a file holds a huge number.
        const int32_t n = p.GetDesignPoint();
        if (n < 0 || n >= GetNumSam())
            ThrowDamaged();
        // For centroids the first letter of the name separates the kinds: 'e' raises the end of
        // the edge points, 'c' lowers the start of the faces. Any other name, or an empty one, is
        // treated as damage.
        if (nType == PTA_CENTROID) {
            const std::string& s = p.GetName();
            if (s.empty() || (s[0] != 'e' && s[0] != 'c'))
                ThrowDamaged();
            if (s[0] == 'e')
                nEdges = std::max(nEdges, n + 1);
            else
                nFirstFace = std::min(nFirstFace, n);
        }
        pts.push_back(n);
        nEnd = std::max(nEnd, n + 1);
    }
    // Every number below the highest names a point: a gap would shift the later points.
    std::vector<char> seen(size_t(nEnd), 0);
    // Rows with the points 0, 1, 3 give nEnd 4 and leave seen[2] at 0, which is refused. Repeated
    // numbers are fine, since they are replicates.
    for (int32_t n : pts)
        seen[size_t(n)] = 1;
    // Edges must come before faces, because the centroid array keeps a single boundary between
    // them. Edges 0 and 1 with a first face at 2 pass; a face at 1 would lie below nEdges = 2 and
    // is refused.
    if (std::find(seen.begin(), seen.end(), 0) != seen.end() ||
        (nFirstFace != INT32_MAX && nFirstFace < nEdges))
        ThrowDamaged();
    *pnEnd = nEnd;
    if (pnEdges)
        *pnEdges = nEdges;
    return pts;
}

// Fills the arrays from one of two sources. In a creation the picks are candidate rows and each
// pick counts for R replicates; on loading the entries are stored rows and each counts once.
void CDoptMixDsg::InitPtArrays()
{
    CBaseDesign::InitPtArrays();
    if (!VCHECK(m_paVertexPoints && m_paCentroidPoints, "CDoptMixDsg::InitPtArrays-1"))
        return;
    const int32_t nD = GetNumDesignVar(), nMix = GetNumMixVars();
    if (m_pafTempDoptArray) {
        if (!VCHECK_EXPR(m_pTempDoptResult != nullptr, "m_pTempDoptResult != NULL",
                         "CDoptMixDsg::InitPtArrays-5"))
            return;
        // Candidates are ordered as vertices, edges, then centroids. With V = 4, E = 4 and F = 1
        // the vertex array takes the rows 0 to 3 and the centroid array the rows 4 to 8, with the
        // edges ending before row 8.
        const int32_t V = m_pafTempDoptArray->GetNumVertices(), E = m_pafTempDoptArray->GetNumEdges(),
                      F = m_pafTempDoptArray->GetNumCentroids(), R = std::max(GetNumReplicates(), 1);
        const auto& sel = m_pTempDoptResult->m_anPickedPoints;
        m_paVertexPoints->Initialize(nD, nMix, sel, 0, V, R);
        m_paCentroidPoints->Initialize(nD, nMix, sel, V, V + E + F, V + E, R);
        return;
    }
    int32_t v = 0, c = 0, e = 0;
    const std::vector<int32_t> vl = StoredPoints(PTA_VERTEX, &v, nullptr);
    const std::vector<int32_t> cl = StoredPoints(PTA_CENTROID, &c, &e);
    // The replicate factor is 1 because the lists already hold one entry for each stored
    // replicate. Using GetNumReplicates() here would multiply the replicates a second time.
    m_paVertexPoints->Initialize(nD, nMix, vl, 0, v, 1);
    m_paCentroidPoints->Initialize(nD, nMix, cl, 0, c, e, 1);
}

// An array that does not exist yet adds nothing, so this method can be called before Initialize
// without a failed check.
int64_t CDoptMixDsg::GetNumUnallocSamples() const
{
    int64_t n = CBaseDesign::GetNumUnallocSamples();
    if (m_paVertexPoints)
        n += m_paVertexPoints->GetNumUnallocSamples();
    if (m_paCentroidPoints)
        n += m_paCentroidPoints->GetNumUnallocSamples();
    return n;
}

void CDoptMixDsg::UnallocAllSamples()
{
    VCHECK(false, "CDoptMixDsg::UnallocAllSamples");
}

// AranPoints is one list for all arrays, and AnStartPt marks where the part of this class begins.
// The vertices use the first nV entries, the centroids the next nC, and the base class gets the
// start of what is left.
void CDoptMixDsg::SetDOptimalPtArrays(const std::vector<int32_t>& AranPoints, int32_t AnStartPt)
{
    if (!VCHECK(int64_t(AranPoints.size()) - AnStartPt <= GetNumDesignPoints(),
                "CDoptMixDsg::SetDOptimalPtArrays-1") ||
        !VCHECK(m_paVertexPoints != nullptr, "CDoptMixDsg::SetDOptimalPtArrays-2") ||
        !VCHECK(m_paCentroidPoints != nullptr, "CDoptMixDsg::SetDOptimalPtArrays-3"))
        return;
    const int32_t R = std::max(GetNumReplicates(), 1);
    // The size is read before the replicates are set, so the offset of the next part follows the
    // list as it was passed in, even if the call should change the number of points.
    const int32_t nV = m_paVertexPoints->GetNumPoints();
    m_paVertexPoints->SetIndividualReplicates(AranPoints, AnStartPt, R);
    const int32_t nC = m_paCentroidPoints->GetNumPoints();
    m_paCentroidPoints->SetIndividualReplicates(AranPoints, AnStartPt + nV, R);
    CBaseDesign::SetDOptimalPtArrays(AranPoints, AnStartPt + nV + nC);
}

void CDoptMixDsg::UpdateAllSampleData()
{
    if (!VCHECK(m_paVertexPoints && m_paCentroidPoints, "CDoptMixDsg::UpdateAllSampleData(),1"))
        return;
    UpdatePtArSampleData(m_paVertexPoints.get());
    UpdatePtArSampleData(m_paCentroidPoints.get());
}

// Gives out consecutive sample numbers to the vertices, then the centroids, then the points of the
// base class. The request must at least cover the unallocated samples of each array when its turn
// comes.
void CDoptMixDsg::AllocSamples(int64_t AnNumNewSamples, int32_t AnFirstSamNo)
{
    if (!VCHECK(m_paVertexPoints && m_paCentroidPoints, "CDoptMixDsg::AllocSamples-1") ||
        !VCHECK(AnNumNewSamples >= m_paVertexPoints->GetNumUnallocSamples(), "CDoptMixDsg::AllocSamples-1"))
        return;
    const int32_t next = AllocArraySamples(m_paVertexPoints.get(), AnNumNewSamples, AnFirstSamNo);
    // next - AnFirstSamNo samples have been used so far. With 10 new samples starting at 5 and
    // next = 11, 6 are used and 10 + 5 - 11 = 4 remain.
    const int64_t nNumRestSamples = AnNumNewSamples + AnFirstSamNo - next;
    if (!VCHECK(nNumRestSamples >= m_paCentroidPoints->GetNumUnallocSamples(), "CDoptMixDsg::AllocSamples-2"))
        return;
    const int32_t next2 = AllocArraySamples(m_paCentroidPoints.get(), nNumRestSamples, next);
    const int64_t rest = AnNumNewSamples + AnFirstSamNo - next2;
    if (rest > 0)
        CBaseDesign::AllocSamples(rest, next2);
}

// AllocSampleAtPoint reports a misfit in two ways: an exception for a wrong name, point or
// replicate number, and -1 for a replicate that already has a row. Both end in ThrowDamaged, so
// the caller sees one kind of error.
void CDoptMixDsg::BindStoredRow(CDoptPtAr& rArray, const CSamProps& props, int32_t nSamNo)
{
    int32_t n = -1;
    try {
        n = rArray.AllocSampleAtPoint(props.GetName(), props.GetReplicate(), nSamNo, props.GetDesignPoint());
    } catch (const CFileException&) {
        ThrowDamaged();
    }
    if (n < 0)
        ThrowDamaged();
}

// Returns false for a sample type that these two arrays do not hold, and binds nothing in that
// case. The arrays must have been filled by InitPtArrays before, as a row can be bound just to a
// point that exists.
bool CDoptMixDsg::MapDesignRow(const CSamProps& props, int32_t nSamNo, const std::string& /*sName*/)
{
    const int32_t t = props.GetSampleType();
    if (t == PTA_VERTEX || t == PTA_CENTROID) {
        if (!m_paVertexPoints || !m_paCentroidPoints)
            ThrowDamaged();
        BindStoredRow(t == PTA_VERTEX ? static_cast<CDoptPtAr&>(*m_paVertexPoints)
                                      : static_cast<CDoptPtAr&>(*m_paCentroidPoints),
                      props, nSamNo);
        return true;
    }
    return false;
}

// The result is the sum of what the base class and both arrays report for the group, or 0 when a
// check fails.
int32_t CDoptMixDsg::RandomizeGroup(const CLevelArray& rLevels, std::vector<int32_t>* ApanPool,
                                    std::vector<int32_t>* ApanExpmSeq)
{
    if (!VCHECK(ApanExpmSeq != nullptr, "CDoptMixDsg::RandomizeGroup,1") ||
        !VCHECK(m_paVertexPoints && m_paCentroidPoints, "CDoptMixDsg::RandomizeGroup,2"))
        return 0;
    return CBaseDesign::RandomizeGroup(rLevels, ApanPool, ApanExpmSeq) +
           m_paVertexPoints->MapGroupSamples(rLevels, ApanPool, ApanExpmSeq) +
           m_paCentroidPoints->MapGroupSamples(rLevels, ApanPool, ApanExpmSeq);
}

// A negative number fails the check, while zero returns quietly without a change.
void CDoptMixDsg::ExtAddReplicates(int32_t AnNumNewReplicates)
{
    if (!VCHECK(AnNumNewReplicates >= 0, "CDoptMixDsg::ExtAddReplicates()-1") || AnNumNewReplicates == 0)
        return;
    if (!VCHECK(m_paVertexPoints != nullptr, "CDoptMixDsg::ExtAddReplicates()-2") ||
        !VCHECK(m_paCentroidPoints != nullptr, "CDoptMixDsg::ExtAddReplicates()-3"))
        return;
    // Both arrays are given the replicate count from before the extension, so the new count is
    // stored last. With R = 2 and one new replicate they receive 1 and 2, and the design then
    // holds 3.
    const int32_t R = std::max(GetNumReplicates(), 1);
    m_paVertexPoints->AddDoptReplicates(AnNumNewReplicates, R);
    m_paCentroidPoints->AddDoptReplicates(AnNumNewReplicates, R);
    SetNumReplicates(R + AnNumNewReplicates);
}

void CDoptMixDsg::AddLevelPtAr(int32_t /*AnVarNo*/, int32_t /*AnLevel*/)
{
    VCHECK(false, "CDoptMixDsg::AddLevelPtAr");
}

void CDoptMixDsg::DeleteVariablePtAr(int32_t /*AnVarNo*/)
{
    VCHECK(false, "CDoptMixDsg::DeleteVariablePtAr");
}

// --- CDoptCubeDsg ---------------------------------------------------------------------------------------

CDoptCubeDsg::CDoptCubeDsg() = default;
CDoptCubeDsg::~CDoptCubeDsg() = default;

void CDoptCubeDsg::Initialize()
{
    CDoptMixDsg::Initialize();
    m_paCubePoints = std::make_unique<CDoptCubePtAr>();
}

bool CDoptCubeDsg::CreateFromDoptArray(const CVarPropsList& ArlVarProps,
                                       const std::vector<std::string>& AasVarNames,
                                       const CVarProps& rDefVarProps, const CSamProps& rDefSamProps,
                                       CRefPointList& ArlRefPoints, CDoptArray* ApafDoptArray,
                                       CDoptResult* ApDoptResult, int32_t AnNumReplicates)
{
    // Refuses mixture variables before the shared code stores anything in the design.
    for (const auto& p : ArlVarProps)
        if (p->GetVarType() == VAR_DESIGNED &&
            !VCHECK_EXPR(p->GetDataType() != DT_MIXTURE, "pVarProps->GetDataType() != DT_MIXTURE",
                         "CDoptCubeDsg::CreateFromDoptArray-1"))
            return false;
    // IsMixtureDesign() is false in this class, so the shared code skips the limit on centre
    // candidates and the slack variable.
    return CDoptMixDsg::CreateFromDoptArray(ArlVarProps, AasVarNames, rDefVarProps, rDefSamProps,
                                            ArlRefPoints, ApafDoptArray, ApDoptResult, AnNumReplicates);
}

int32_t CDoptCubeDsg::GetNumDesignPoints() const
{
    if (!VCHECK(m_paCubePoints != nullptr, "CDoptCubeDsg::GetNumDesignPoints,1"))
        return CDoptMixDsg::GetNumDesignPoints();
    return m_paCubePoints->GetNumPoints() + CDoptMixDsg::GetNumDesignPoints();
}

// Cube points go out in front of the vertices, in agreement with the offsets in
// SetDOptimalPtArrays.
void CDoptCubeDsg::MapToDoptArray(CDoptArray& ArDoptArray, std::vector<int32_t>* panRows,
                                  std::vector<int32_t>* panMarkedRows)
{
    if (!VCHECK(m_paCubePoints != nullptr, "CDoptCubeDsg::MapToDoptArray,1"))
        return;
    MapPtArToDoptArray(ArDoptArray, panRows, m_paCubePoints.get());
    CDoptMixDsg::MapToDoptArray(ArDoptArray, panRows, panMarkedRows);
}

bool CDoptCubeDsg::AssertValidDesign()
{
    const bool b = CDoptMixDsg::AssertValidDesign();
    if (!VCHECK(m_paCubePoints != nullptr, "CDoptCubeDsg::AssertValidDesign,1"))
        return false;
    return b && m_paCubePoints->IsValid();
}

void CDoptCubeDsg::InitPtArrays()
{
    CDoptMixDsg::InitPtArrays();
    if (!VCHECK(m_paCubePoints != nullptr, "CDoptCubeDsg::InitPtArrays-3"))
        return;
    const int32_t nD = GetNumDesignVar();
    if (m_pafTempDoptArray) {
        if (!VCHECK_EXPR(m_pTempDoptResult != nullptr, "m_pTempDoptResult != NULL",
                         "CDoptCubeDsg::InitPtArrays-2"))
            return;
        const CDoptArray& a = *m_pafTempDoptArray;
        // In the candidate array the cube points follow the centroids, although the table puts
        // them first. With 4 vertices, 4 edges and 1 centroid they start at row 9.
        const int32_t s = a.GetNumVertices() + a.GetNumEdges() + a.GetNumCentroids();
        m_paCubePoints->Initialize(nD, 0, m_pTempDoptResult->m_anPickedPoints, s, s + a.GetNumCubePoints(),
                                   std::max(GetNumReplicates(), 1));
        return;
    }
    int32_t nEnd = 0;
    // Stored cube points are numbered from 0 within their own type, so the range starts at 0 and
    // not behind the other arrays.
    const std::vector<int32_t> l = StoredPoints(PTA_CUBE, &nEnd, nullptr);
    m_paCubePoints->Initialize(nD, GetNumMixVars(), l, 0, nEnd, 1);
}

int64_t CDoptCubeDsg::GetNumUnallocSamples() const
{
    return CDoptMixDsg::GetNumUnallocSamples() +
           (m_paCubePoints ? m_paCubePoints->GetNumUnallocSamples() : 0);
}

void CDoptCubeDsg::SetDOptimalPtArrays(const std::vector<int32_t>& AranPoints, int32_t AnStartPt)
{
    if (!VCHECK(int64_t(AranPoints.size()) - AnStartPt <= GetNumDesignPoints(),
                "CDoptCubeDsg::SetDOptimalPtArrays-1") ||
        !VCHECK(m_paCubePoints != nullptr, "CDoptCubeDsg::SetDOptimalPtArrays-2"))
        return;
    // The cube points use the first n entries from AnStartPt; the parent class continues at
    // AnStartPt + n with vertices and centroids.
    const int32_t n = m_paCubePoints->GetNumPoints();
    m_paCubePoints->SetIndividualReplicates(AranPoints, AnStartPt, std::max(GetNumReplicates(), 1));
    CDoptMixDsg::SetDOptimalPtArrays(AranPoints, AnStartPt + n);
}

void CDoptCubeDsg::UpdateAllSampleData()
{
    if (VCHECK(m_paCubePoints != nullptr, "CDoptCubeDsg::UpdateAllSampleData(),1"))
        UpdatePtArSampleData(m_paCubePoints.get());
}

// Cube points receive the lowest sample numbers. The parent class is called just when samples
// remain, starting at the first number not used here.
void CDoptCubeDsg::AllocSamples(int64_t AnNumNewSamples, int32_t AnFirstSamNo)
{
    if (!VCHECK(m_paCubePoints != nullptr, "CDoptCubeDsg::AllocSamples-1") ||
        !VCHECK(AnNumNewSamples >= m_paCubePoints->GetNumUnallocSamples(), "CDoptCubeDsg::AllocSamples-1"))
        return;
    const int32_t next = AllocArraySamples(m_paCubePoints.get(), AnNumNewSamples, AnFirstSamNo);
    const int64_t rest = AnNumNewSamples + AnFirstSamNo - next;
    if (rest > 0)
        CDoptMixDsg::AllocSamples(rest, next);
}

// Takes the cube rows and leaves the other sample types to the parent class, whose false result is
// passed on unchanged.
bool CDoptCubeDsg::MapDesignRow(const CSamProps& props, int32_t nSamNo, const std::string& sName)
{
    if (props.GetSampleType() != PTA_CUBE)
        return CDoptMixDsg::MapDesignRow(props, nSamNo, sName);
    if (!m_paCubePoints)
        ThrowDamaged();
    BindStoredRow(*m_paCubePoints, props, nSamNo);
    return true;
}

int32_t CDoptCubeDsg::RandomizeGroup(const CLevelArray& rLevels, std::vector<int32_t>* ApanPool,
                                     std::vector<int32_t>* ApanExpmSeq)
{
    if (!VCHECK(ApanExpmSeq != nullptr, "CDoptCubeDsg::RandomizeGroup,1") ||
        !VCHECK(m_paCubePoints != nullptr, "CDoptCubeDsg::RandomizeGroup,2"))
        return 0;
    return CDoptMixDsg::RandomizeGroup(rLevels, ApanPool, ApanExpmSeq) +
           m_paCubePoints->MapGroupSamples(rLevels, ApanPool, ApanExpmSeq);
}

void CDoptCubeDsg::ExtAddReplicates(int32_t AnNumNewReplicates)
{
    if (!VCHECK(m_paCubePoints != nullptr, "CDoptCubeDsg::ExtAddReplicates()-2"))
        return;
    // The cube points have to be extended before the parent call, which raises the stored
    // replicate count. Afterwards they would be given 3 instead of 2 in the case of one replicate
    // added to two. Negative numbers are left for the parent class to refuse.
    if (AnNumNewReplicates > 0)
        m_paCubePoints->AddDoptReplicates(AnNumNewReplicates, std::max(GetNumReplicates(), 1));
    CDoptMixDsg::ExtAddReplicates(AnNumNewReplicates);
}
