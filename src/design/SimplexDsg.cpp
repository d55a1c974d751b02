/*
 * Builds, extends, stores and re-reads mixture designs, whose components add up to a fixed total,
 * in lattice, centroid and axial form. The shared base keeps up to three optional point arrays and
 * walks them in one fixed order through MixArrays; the lattice design owns a further array, so its
 * overrides treat that one and pass the rest of the work down. The degree, order, point flags and
 * replicate count have to be set before InitPtArrays and SetPtReplicates turn them into points;
 * CreateDataTable then sizes the table and AllocSamples ties points to rows, while
 * MapMatrixSamples ties stored rows back to points. A conversion between designs runs
 * ConvertSampleLINCodes while the source's degree or order is still set, so before ClearNRMembers,
 * and ConvertSampleNames after it, because renaming selects rows by their new type.
 * TestSimplexRegion and AdjustToSimplex need no design and work on the bounds of a variable list
 * alone.
 */
#include "design/SimplexDsg.h"

#include "base/Assert.h"
#include "base/Exceptions.h"
#include "matrix/Matrix.h"
#include "matrix/VarLevel.h"
#include "matrix/VarProps.h"
#include "sets/InteractionTermSet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

/// The lower and upper bound of every mixture variable of the list, in list order (checks "<tag>"
/// 1 to 4); the values read so far when a check is continued.
void ReadBounds(const CVarPropsList& l, const char* tag, int nFirstTag, std::vector<float>& lo,
                std::vector<float>& hi)
{
    const std::string t(tag);
    for (const auto& p : l) {
        if (!p || p->GetDataType() != DT_MIXTURE)
            continue;
        const CVarLevel* l0 = p->GetLevel(0);
        const CVarLevel* l1 = p->GetLevel(1);
        // A missing level or one that is not continuous reads as 0, so the cast is reached for
        // continuous levels alone.
        auto value = [](const CVarLevel* lv) {
            return lv && lv->GetLevelKind() == CVarLevel::LK_CONTINUOUS
                       ? static_cast<const CVarLevelCont*>(lv)->GetValue()
                       : 0.0f;
        };
        if (!VCHECK_EXPR(l0 != nullptr, "levelPos != NULL", (t + "-" + std::to_string(nFirstTag)).c_str()))
            return;
        lo.push_back(value(l0));
        if (!VCHECK_EXPR(l1 != nullptr, "levelPos != NULL",
                         (t + "-" + std::to_string(nFirstTag + 1)).c_str())) {
            // The lower bound stands in for the upper one, so that both lists keep the same length
            // when reading stops here.
            hi.push_back(lo.back());
            return;
        }
        hi.push_back(value(l1));
        VCHECK_EXPR(p->GetNumLevels() == 2, "levelPos == NULL",
                    (t + "-" + std::to_string(nFirstTag + 2)).c_str());
        VCHECK_EXPR(lo.back() < hi.back(), "afMinMax( 0, nMixVarNo ) < afMinMax( 1, nMixVarNo )",
                    (t + "-4").c_str());
    }
}

/// The sample name of a converted row: the new name and, in parentheses, the old one's initial,
/// number and replicate letter; a row whose old name is not of that form keeps it whole.
std::string ConvertedName(const std::string& sNew, const std::string& sOld, bool bParsed, int32_t nNumber,
                          int32_t nRepl)
{
    // Without a parsed number the old name is kept whole in the parentheses, and an empty old name
    // adds no parentheses.
    if (!bParsed)
        return sOld.empty() ? sNew : sNew + "(" + sOld + ")";
    // The number is padded to three digits and replicate 0 becomes 'a': an old name starting with
    // V, with number 7 and replicate 1, gives "(V007b)" after the new name.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", int(nNumber));
    return sNew + "(" + sOld.substr(0, 1) + buf + char('a' + nRepl) + ")";
}

} // namespace

// --- CSimplexDsg ---------------------------------------------------------------------------------------

CSimplexDsg::CSimplexDsg() = default;
CSimplexDsg::~CSimplexDsg() = default;

void CSimplexDsg::ClearNRMembers()
{
    SetReduction(0);
    SetResolution(0);
    GetGenerators().clear();
    GetConfPattern().clear();
}

// Lists the arrays that exist, as plain pointers the design still owns. The order vertex,
// centroid, axial is a contract: MapToDoptArray writes its candidate rows in this order, and
// SetDOptimalPtArrays and AllocSamples count through the arrays in the same one. A lattice array
// is not part of the list.
std::vector<CSimplexPtAr*> CSimplexDsg::MixArrays() const
{
    std::vector<CSimplexPtAr*> v;
    if (m_paVertexPoints)
        v.push_back(m_paVertexPoints.get());
    if (m_paCentroidPoints)
        v.push_back(m_paCentroidPoints.get());
    if (m_paAxialPoints)
        v.push_back(m_paAxialPoints.get());
    return v;
}

// Counts points, not samples: replicates do not enter. The base class contributes its own points
// first.
int32_t CSimplexDsg::GetNumDesignPoints() const
{
    int32_t n = CBaseDesign::GetNumDesignPoints();
    for (const CSimplexPtAr* a : MixArrays())
        n += a->GetNumPoints();
    return n;
}

// Writes the candidate rows array by array, in the order in which SetDOptimalPtArrays later reads
// the chosen replicates back; changing one without the other would credit replicates to the wrong
// points. The marked rows are offered to the vertex array and the base class, while centroid and
// axial points get a null list. At least one replicate is assumed.
void CSimplexDsg::MapToDoptArray(CDoptArray& ArDoptArray, std::vector<int32_t>* panRows,
                                 std::vector<int32_t>* panMarkedRows)
{
    std::vector<const CVarProps*> props;
    for (const auto& p : m_plVarProps)
        props.push_back(p.get());
    const int32_t r = std::max(GetNumReplicates(), 1);
    if (m_paVertexPoints)
        m_paVertexPoints->MapToDoptArray(ArDoptArray, props, panRows, r, panMarkedRows, true);
    if (m_paCentroidPoints)
        m_paCentroidPoints->MapToDoptArray(ArDoptArray, props, panRows, r, nullptr, false);
    if (m_paAxialPoints)
        m_paAxialPoints->MapToDoptArray(ArDoptArray, props, panRows, r, nullptr, false);
    CBaseDesign::MapToDoptArray(ArDoptArray, panRows, panMarkedRows);
}

bool CSimplexDsg::AssertValidDesign()
{
    CBaseDesign::AssertValidDesign();
    return m_paCentroidPoints ? m_paCentroidPoints->IsValid() : true;
}

// Offers cross terms and, for variables that pass the test below, squares. A process variable with
// two levels fails it, since two levels cannot show curvature. The set must have been made for
// exactly this design's number of variables.
void CSimplexDsg::GetAllowedInteractions(CInteractionTermSet* ApInteractions)
{
    if (!VCHECK(ApInteractions != nullptr, "CSimplexDsg::GetAllowedInteractions,1") ||
        !VCHECK(ApInteractions->GetNumMainVars() == GetNumDesignVar(),
                "CSimplexDsg::GetAllowedInteractions,2"))
        return;
    AddCrossAndSquareTerms(*ApInteractions, [](const CVarProps& p) {
        return p.GetDataType() == DT_MIXTURE || ProcessLevelCount(p) >= 3;
    });
}

void CSimplexDsg::InitPtArrays()
{
    CBaseDesign::InitPtArrays();
}

// Replicates go to the mixture points only in a design without process variables.
// PlannedNumSamples of the lattice, centroid and axial designs follows the same rule, so the two
// have to change together.
void CSimplexDsg::SetPtReplicates()
{
    CBaseDesign::SetPtReplicates();
    if (!HasProcessVars())
        for (CSimplexPtAr* a : MixArrays())
            a->AddReplicates(std::max(GetNumReplicates(), 0));
}

// Sums the samples that have no table row yet. CreateDataTable takes this sum as the height of the
// new table, so an array left out here would find no rows in AllocSamples.
int64_t CSimplexDsg::GetNumUnallocSamples() const
{
    int64_t n = CBaseDesign::GetNumUnallocSamples();
    for (const CSimplexPtAr* a : MixArrays())
        n += a->GetNumUnallocSamples();
    return n;
}

void CSimplexDsg::UnallocAllSamples()
{
    CBaseDesign::UnallocAllSamples();
    for (CSimplexPtAr* a : MixArrays())
        a->UnallocAllSamples();
}

// Hands each array its slice of AranPoints, which holds one entry per candidate point. AnStartPt
// is where the slices of this class begin: a lattice design with 6 lattice points started at 0
// passes 6 here.
void CSimplexDsg::SetDOptimalPtArrays(const std::vector<int32_t>& AranPoints, int32_t AnStartPt)
{
    if (!VCHECK(int64_t(AranPoints.size()) - AnStartPt <= GetNumDesignPoints(),
                "CSimplexDsg::SetDOptimalPtArrays,1"))
        return;
    int32_t i = AnStartPt;
    for (CSimplexPtAr* a : MixArrays()) {
        // The point count is taken before the replicates are set, so the offset of the next array
        // does not depend on what that call does.
        const int32_t m = a->GetNumPoints();
        a->SetIndividualReplicates(AranPoints, i, std::max(GetNumReplicates(), 1));
        i += m;
    }
    // The base class starts where the mixture arrays stopped, matching its last place in
    // MapToDoptArray.
    CBaseDesign::SetDOptimalPtArrays(AranPoints, i);
}

void CSimplexDsg::UpdateAllSampleData()
{
    CBaseDesign::UpdateAllSampleData();
    for (CSimplexPtAr* a : MixArrays())
        UpdatePtArSampleData(a);
}

// Gives rows to the arrays one after another and passes the remainder to the base class.
// AnNumNewSamples is the number of rows available from AnFirstSamNo on and has to cover each
// array's unallocated samples when its turn comes.
void CSimplexDsg::AllocSamples(int64_t AnNumNewSamples, int32_t AnFirstSamNo)
{
    int64_t nNumRestSamples = AnNumNewSamples;
    int32_t next = AnFirstSamNo;
    // The vertex array comes first in the loop, so its need can be tested against the whole number
    // before anything is allocated; the loop then skips this test for it.
    if (m_paVertexPoints && !VCHECK_EXPR(AnNumNewSamples >= m_paVertexPoints->GetNumUnallocSamples(),
                                         "AnNumNewSamples >= m_paVertexPoints->GetNumUnallocSamples()",
                                         "CSimplexDsg::AllocSamples-1"))
        return;
    for (CSimplexPtAr* a : MixArrays()) {
        if (a != m_paVertexPoints.get() &&
            !VCHECK_EXPR(
                nNumRestSamples >= a->GetNumUnallocSamples(), "nNumRestSamples >= GetNumUnallocSamples()",
                ("CSimplexDsg::AllocSamples-" + std::to_string(a == m_paAxialPoints.get() ? 3 : 2)).c_str()))
            return;
        a->AssignNameNos();
        const int32_t n = AllocArraySamples(a, nNumRestSamples, next);
        // AllocArraySamples returns the next free sample number, so the difference is what the
        // array used: from 10 to 16 takes 6 off the rest.
        nNumRestSamples -= n - next;
        next = n;
    }
    if (nNumRestSamples > 0)
        CBaseDesign::AllocSamples(nNumRestSamples, next);
}

// Collects the samples of one group from the base class and then from each mixture array, all
// sharing the same pool and sequence, and returns how many were found. A missing sequence list
// gives 0.
int32_t CSimplexDsg::RandomizeGroup(const CLevelArray& rLevels, std::vector<int32_t>* ApanPool,
                                    std::vector<int32_t>* ApanExpmSeq)
{
    if (!VCHECK(ApanExpmSeq != nullptr, "CSimplexDsg::RandomizeGroup,2"))
        return 0;
    int32_t n = CBaseDesign::RandomizeGroup(rLevels, ApanPool, ApanExpmSeq);
    for (CSimplexPtAr* a : MixArrays())
        n += a->MapGroupSamples(rLevels, ApanPool, ApanExpmSeq);
    return n;
}

// Raises the replicates of all mixture points and then the stored count, from 2 to 5 when 3 are
// added. Adding none changes nothing.
void CSimplexDsg::ExtAddReplicates(int32_t AnNumNewReplicates)
{
    if (!VCHECK(AnNumNewReplicates >= 0, "CSimplexDsg::ExtAddReplicates(),1") || AnNumNewReplicates == 0)
        return;
    // The arrays are told the old count, so it is read before SetNumReplicates changes it; a
    // stored count below 1 is taken as 1.
    const int32_t r = std::max(GetNumReplicates(), 1);
    for (CSimplexPtAr* a : MixArrays())
        a->AddDoptReplicates(AnNumNewReplicates, r);
    SetNumReplicates(r + AnNumNewReplicates);
}

void CSimplexDsg::AddLevelPtAr(int32_t AnVarNo, int32_t AnLevel)
{
    CBaseDesign::AddLevelPtAr(AnVarNo, AnLevel);
    for (CSimplexPtAr* a : MixArrays())
        a->AddLevel(AnVarNo, AnLevel);
}

void CSimplexDsg::DeleteVariablePtAr(int32_t AnVarNo)
{
    CBaseDesign::DeleteVariablePtAr(AnVarNo);
    for (CSimplexPtAr* a : MixArrays())
        a->DeleteVariable(AnVarNo);
}

// Removes one component from the points and gathers the samples that go with it in
// ApanDeletedSams. A design with axial points is not expected here, as the check states, and the
// axial array is left alone.
void CSimplexDsg::DeleteMixVariablePtAr(int32_t AnVarNo, std::vector<int32_t>* ApanDeletedSams)
{
    CBaseDesign::DeleteMixVariablePtAr(AnVarNo, ApanDeletedSams);
    VCHECK_EXPR(m_paAxialPoints == nullptr, "m_paAxialPoints == NULL",
                "CSimplexDsg::DeleteMixVariablePtAr,1");
    if (m_paVertexPoints)
        m_paVertexPoints->DeleteMixVariable(AnVarNo, ApanDeletedSams);
    if (m_paCentroidPoints)
        m_paCentroidPoints->DeleteMixVariable(AnVarNo, ApanDeletedSams);
    // The order cannot pass the number of components left: the blend of all of them stays a
    // centroid point, so that the stored rows find it again when the table is loaded.
    const int32_t q = m_paVertexPoints ? m_paVertexPoints->GetNumMixVars() : GetNumMixVars();
    // A design of 4 components without process variables has order 3. With one component gone,
    // order 3 equals the 3 left and stays, which makes the blend of all three a centroid point;
    // order 4 would be cut to 3.
    if (GetCentroidOrder() > q)
        SetCentroidOrder(q);
}

// Plans nothing at this level; the lattice, centroid and axial designs replace it with their own
// count and return -1 when their variables do not fit.
int64_t CSimplexDsg::PlannedNumSamples() const
{
    return 0;
}

// Stores the replicate count before the base class does its work, because SetPtReplicates and
// PlannedNumSamples read it from the design. Zero or negative replicates are refused.
bool CSimplexDsg::CreateFromScratch(const CVarPropsList& ArlVarProps,
                                    const std::vector<std::string>& AasVarNames,
                                    const CVarProps& rDefVarProps, const CSamProps& rDefSamProps,
                                    int32_t AnNumCenterSamples, CRefPointList& ArlRefPoints,
                                    int32_t AnNumReplicates)
{
    if (!VCHECK(AnNumReplicates > 0, "CSimplexDsg::CreateFromScratch-1"))
        return false;
    SetNumReplicates(AnNumReplicates);
    return CBaseDesign::CreateFromScratch(ArlVarProps, AasVarNames, rDefVarProps, rDefSamProps,
                                          AnNumCenterSamples, ArlRefPoints, false);
}

// Turns the planned points into table rows. The point arrays and their replicates must be
// complete, since the number of unallocated samples decides the height.
void CSimplexDsg::CreateDataTable()
{
    CMatrix* m = m_plMatrices.empty() ? nullptr : m_plMatrices.front().get();
    if (!VCHECK_EXPR(m != nullptr, "pMI != NULL", "CSimplexDsg::CreateDataTable-1"))
        return;
    const int32_t first = m->GetStartRow();
    const int64_t n = GetNumUnallocSamples();
    if (!VCHECK_EXPR(n > 0 && n <= MAX_DESIGN_SAMPLES, "nNumNewSamples > 0",
                     "CSimplexDsg::CreateDataTable-2"))
        return;
    // The new rows are added before the row already present is removed, so the matrix does not run
    // empty in between. Starting with one row and 10 samples, the height goes to 11 and back to
    // 10, which the next check confirms.
    ExpandHeight(int32_t(n), m_NewSamProps, "");
    DeleteSam(first);
    // The matrix is fetched again after its rows have changed, and its start row is read afresh
    // for the allocation.
    m = GetRawDataMatrix();
    if (!VCHECK_EXPR(m && m->GetHeight() == n, "rM.GetHeight() == nNumNewSamples",
                     "CSimplexDsg::CreateDataTable-2"))
        return;
    AllocSamples(n, m->GetStartRow());
    // Designed variables of a levelled design get the stronger lock level 2; other variables and
    // all sample properties get 1.
    for (auto& p : m_plVarProps)
        p->SetLockLevel(p->GetVarType() == VAR_DESIGNED && IsLeveledDesign() ? 2 : 1);
    for (auto& p : m_plSamProps)
        p->SetLockLevel(1);
    SetupRawVectorNumbers();
}

// Maps the sample type of a row to the array holding its point, or to null if this design has no
// such array. An axial design keeps its end points in the centroid member, so their rows carry the
// centroid type.
CDsgPointArray* CSimplexDsg::ArrayOfSampleType(int32_t nSampleType)
{
    switch (nSampleType) {
    case PTA_VERTEX:
        return m_paVertexPoints.get();
    case PTA_CENTROID:
        return m_paCentroidPoints.get();
    case PTA_AXIAL:
        return m_paAxialPoints.get();
    default:
        return CBaseDesign::ArrayOfSampleType(nSampleType);
    }
}

// Binds one stored row to its point. The point is found by the row's notation, not by its sample
// name, so the name merely supplies a number.
void CSimplexDsg::MapIntoArray(CSimplexPtAr& rArray, const CSamProps& props, int32_t nSamNo,
                               const std::string& sName)
{
    // Each replicate of a point takes a row of its own, so a replicate number as large as the
    // number of samples cannot be right. Testing it first keeps a damaged value from reaching
    // MapToPoint.
    const int32_t r = props.GetReplicate();
    if (r < 0 || r >= GetNumSam())
        ThrowDamaged();
    int32_t nNameNo = -1, nRepl = -1;
    // The result is not tested, and the replicate read from the name is not used: the one stored
    // in the sample properties counts.
    rArray.ParseName(sName, &nNameNo, &nRepl);
    // One notation index per array for the whole binding: a linear search per row would take
    // points x rows steps.
    auto found = m_LINIndexes.find(&rArray);
    if (found == m_LINIndexes.end())
        found = m_LINIndexes.emplace(&rArray, rArray.BuildLINIndex()).first;
    const auto it = found->second.find(props.GetName());
    // A row whose notation fits no point would be left unbound and duplicated later.
    if (it == found->second.end())
        ThrowDamaged();
    // A failure to bind the point is reported in the same way as the other signs of a damaged
    // table.
    try {
        rArray.MapToPoint(it->second, r, nSamNo, nNameNo);
    } catch (const CFileException&) {
        ThrowDamaged();
    }
}

// The indexes are keyed by the address of an array and describe its points as they are now, so
// they hold for one binding run. They are dropped before it, after it and when it throws, so that
// a later array at the same address cannot meet an old index.
void CSimplexDsg::MapMatrixSamples()
{
    m_LINIndexes.clear();
    try {
        CBaseDesign::MapMatrixSamples();
    } catch (...) {
        m_LINIndexes.clear();
        throw;
    }
    m_LINIndexes.clear();
}

// Takes the rows of the three mixture types and returns false for others, leaving them to the
// caller. A mixture type without an array means that the table and the design settings disagree,
// which counts as damage.
bool CSimplexDsg::MapDesignRow(const CSamProps& props, int32_t nSamNo, const std::string& sName)
{
    const int32_t t = props.GetSampleType();
    if (t != PTA_VERTEX && t != PTA_CENTROID && t != PTA_AXIAL)
        return false;
    auto* a = static_cast<CSimplexPtAr*>(ArrayOfSampleType(t));
    if (!a)
        ThrowDamaged();
    MapIntoArray(*a, props, nSamNo, sName);
    return true;
}

// Prepares what the point arrays need for Initialize: the level counts of the process variables,
// in list order, and the level type of each design variable. It returns false unless there is one
// type per design variable and at least 3 components; the lists may be filled even then, so
// callers stop on false and leave their arrays without points.
bool CSimplexDsg::ProcessVarData(const char* tag, std::vector<int32_t>* panNumLevels,
                                 std::vector<int32_t>* panTypes) const
{
    for (const auto& p : m_plVarProps)
        if (p->GetVarType() == VAR_DESIGNED && p->GetDataType() != DT_MIXTURE)
            panNumLevels->push_back(ProcessLevelCount(*p));
    FindLevelIndType(panTypes);
    const std::string t(tag);
    return VCHECK_EXPR(int32_t(panTypes->size()) == GetNumDesignVar(),
                       "anLevelIndType.GetSize() == GetNumDesignVar()", (t + "-4").c_str()) &&
           VCHECK_EXPR(GetNumMixVars() >= 3, "GetNumMixVars() >= 3", (t + "-5").c_str());
}

// Gives the rows of type nType the names of their new points, with the old name kept in
// parentheses. The old name is tried with parse1 and then, if given, with parse2. Rows must
// already carry their new type and be bound to a point, and the array needs its name numbers; a
// row that fits no point or replicate keeps its name.
void CSimplexDsg::RenameConverted(CSimplexPtAr& rArray, int32_t nType,
                                  bool (*parse1)(const std::string&, int32_t*, int32_t*),
                                  bool (*parse2)(const std::string&, int32_t*, int32_t*))
{
    CMatrix* m = m_plMatrices.empty() ? nullptr : m_plMatrices.front().get();
    if (!m)
        return;
    for (size_t i = 0; i < m_plSamProps.size() && i < m->GetRowNames().size(); ++i) {
        const CSamProps& p = *m_plSamProps[i];
        if (p.GetSampleType() != nType)
            continue;
        const int32_t pt = p.GetDesignPoint(), r = p.GetReplicate();
        if (pt < 0 || pt >= rArray.GetNumPoints() || r < 0 || r >= rArray.GetNumReplicates(pt))
            continue;
        const std::string sNew = rArray.GetSamName(pt, r);
        if (sNew.empty())
            continue;
        const std::string sOld = m->GetRowNames()[i]->GetName();
        int32_t n = -1, rep = -1;
        bool ok = parse1(sOld, &n, &rep);
        if (!ok && parse2)
            ok = parse2(sOld, &n, &rep);
        m->GetRowNames()[i]->SetName(ConvertedName(sNew, sOld, ok, n, rep));
    }
}

// --- region test and adjustment ---------------------------------------------------------------------------

int32_t CSimplexDsg::TestSimplexRegion(const CVarPropsList& plVarProps, float fMixSum)
{
    // Returns 0 when the bounds leave a full simplex, 1 when an upper bound cuts a corner off, 2
    // when the upper bounds do not add up to more than the total and 3 when the lower bounds leave
    // no room below it.
    std::vector<float> lo, hi;
    ReadBounds(plVarProps, "CSimplexDsg::TestSimplexRegion", 1, lo, hi);
    const size_t q = std::min(lo.size(), hi.size());
    float fSumLo = 0.0f, fSumHi = 0.0f;
    for (size_t j = 0; j < q; ++j) {
        fSumLo += lo[j];
        fSumHi += hi[j];
    }
    // Written as a negated comparison, so that equality and a sum that is not a number both count
    // as failure.
    if (!(fSumLo < fMixSum))
        return 3;
    if (!(fSumHi > fMixSum))
        return 2;
    for (size_t j = 0; j < q; ++j) {
        float o = 0.0f;
        for (size_t k = 0; k < q; ++k)
            if (k != j)
                o += lo[k];
        // With the other components at their lower bounds, component j can reach fMixSum - o. For
        // a total of 100 and lower bounds 10, 20 and 30, the first can reach 50: an upper bound of
        // 40 cuts the corner and gives 1, while 80 lies beyond reach and is accepted. The
        // tolerance absorbs float rounding.
        if (fMixSum - hi[j] - o > 1e-05f)
            return 1;
    }
    return 0;
}

void CSimplexDsg::AdjustToSimplex(CVarPropsList& plVarProps, float fMixSum)
{
    // Replaces the bounds by those of a true simplex near the old region: same centre where
    // possible, and one common range R, the mean of the old ranges. For a total of 100, bounds
    // 10-30, 20-50 and 25-65 have centres 20, 35 and 45 and mean range 30, and become 10-40, 25-55
    // and 35-65. Fewer than 3 components are left unchanged.
    int32_t q = 0;
    for (const auto& p : plVarProps)
        if (p && p->GetDataType() == DT_MIXTURE)
            ++q;
    if (q < 3)
        return;
    std::vector<float> lo, hi;
    ReadBounds(plVarProps, "CSimplexDsg::AdjustToSimplex", 2, lo, hi);
    // If a bound could not be read, the lists are short and no variable is touched.
    if (int32_t(lo.size()) != q || int32_t(hi.size()) != q)
        return;
    const double S = fMixSum;
    std::vector<double> c(static_cast<size_t>(q));
    double M = 0.0, R = 0.0;
    for (int32_t j = 0; j < q; ++j) {
        c[size_t(j)] = (double(lo[size_t(j)]) + double(hi[size_t(j)])) / 2.0;
        M += c[size_t(j)];
        R += double(hi[size_t(j)]) - double(lo[size_t(j)]);
    }
    // Shifts all centres by the same amount so that they add up to the total.
    for (double& x : c)
        x -= (M - S) / q;
    R /= q;
    // The centre of a simplex with range R lies R/q above each lower bound, 10 for R = 30 and
    // three components. A centre below t would need a negative lower bound.
    const double t = R / q;
    for (int32_t j = 0; j < q; ++j) {
        if (c[size_t(j)] >= t)
            continue;
        // Raises a centre that is too low to t and takes the difference evenly from the others,
        // which keeps the sum: with t = 10, centres 5, 40 and 55 become 10, 37.5 and 52.5. It is a
        // single pass, so a centre pushed below t after its turn is dealt with by the limit at
        // zero below.
        const double d = t - c[size_t(j)];
        c[size_t(j)] = t;
        for (int32_t k = 0; k < q; ++k)
            if (k != j)
                c[size_t(k)] -= d / (q - 1);
    }
    std::vector<float> nlo(static_cast<size_t>(q)), nhi(static_cast<size_t>(q));
    for (int32_t j = 0; j < q; ++j) {
        // Rounds to 8 decimals, so that noise from the divisions does not show in the bounds and a
        // tiny negative value becomes 0.
        const double v = std::floor((c[size_t(j)] - t) * 100000000.0 + 0.5) / 100000000.0;
        nlo[size_t(j)] = v < 0.0 ? 0.0f : float(v);
    }
    // The upper bounds come from the rounded lower bounds, not from the centres, so that the same
    // difference in TestSimplexRegion comes out close to zero.
    for (int32_t j = 0; j < q; ++j) {
        float o = 0.0f;
        for (int32_t k = 0; k < q; ++k)
            if (k != j)
                o += nlo[size_t(k)];
        nhi[size_t(j)] = fMixSum - o;
    }
    int32_t j = 0;
    for (auto& p : plVarProps) {
        if (!p || p->GetDataType() != DT_MIXTURE)
            continue;
        auto& levels = p->GetLevels();
        if (levels.size() >= 2) {
            if (levels[0] && levels[0]->GetLevelKind() == CVarLevel::LK_CONTINUOUS)
                static_cast<CVarLevelCont*>(levels[0].get())->SetValue(nlo[size_t(j)]);
            if (levels[1] && levels[1]->GetLevelKind() == CVarLevel::LK_CONTINUOUS)
                static_cast<CVarLevelCont*>(levels[1].get())->SetValue(nhi[size_t(j)]);
        }
        // Counts mixture variables in the order ReadBounds listed them. It also moves on when a
        // variable has too few levels, which keeps the later ones matched to their own bounds.
        ++j;
    }
}

// --- CLatticeDsg -------------------------------------------------------------------------------------------

CLatticeDsg::CLatticeDsg() = default;
CLatticeDsg::~CLatticeDsg() = default;

bool CLatticeDsg::CreateFromScratch(const CVarPropsList& ArlVarProps,
                                    const std::vector<std::string>& AasVarNames,
                                    const CVarProps& rDefVarProps, const CSamProps& rDefSamProps,
                                    int32_t AnNumCenterSamples, CRefPointList& ArlRefPoints,
                                    int32_t AnNumReplicates, int32_t AnDegree)
{
    if (!VCHECK(AnDegree >= 1, "CLatticeDsg::CreateFromScratch,1") ||
        !VCHECK(AnDegree <= 5, "CLatticeDsg::CreateFromScratch,2"))
        return false;
    // The degree is stored before the shared creation starts, because InitPtArrays and
    // PlannedNumSamples take it from the design.
    SetLatticeDegree(AnDegree);
    return CSimplexDsg::CreateFromScratch(ArlVarProps, AasVarNames, rDefVarProps, rDefSamProps,
                                          AnNumCenterSamples, ArlRefPoints, AnNumReplicates);
}

int32_t CLatticeDsg::CalcNumPoints(int32_t nNumMixVars, int32_t nDegree, bool bProcessVars)
{
    return CLatticePtAr::CalcNumMixturePoints(nNumMixVars, nDegree, bProcessVars);
}

namespace {

/// The mixture variables (q) and the product of the process variables' level counts of a variable
/// list; false when the list cannot hold a mixture design.
bool MixtureShape(const CVarPropsList& l, int32_t* pq, int64_t* pProd, bool* pbProc)
{
    int32_t q = 0;
    int64_t prod = 1;
    bool bProc = false;
    for (const auto& p : l) {
        if (p->GetVarType() != VAR_DESIGNED)
            continue;
        if (p->GetDataType() == DT_MIXTURE) {
            ++q;
        } else {
            bProc = true;
            prod *= std::max(ProcessLevelCount(*p), 1);
            // Stopping as soon as the product passes the limit keeps the next multiplication
            // within 64 bits. The output values are not written in this case.
            if (prod > MAX_DESIGN_SAMPLES)
                return false;
        }
    }
    *pq = q;
    *pProd = prod;
    *pbProc = bProc;
    return q >= 3 && q <= MAX_TOT_DVARS;
}

} // namespace

// Number of samples the lattice will need, or -1 if the variables or the degree do not fit.
// Samples contributed by the base class are not included.
int64_t CLatticeDsg::PlannedNumSamples() const
{
    int32_t q = 0;
    int64_t prod = 1;
    bool bProc = false;
    const int32_t m = GetLatticeDegree();
    if (!MixtureShape(m_plVarProps, &q, &prod, &bProc) || q != GetNumMixVars() || m < 1 || m > 5)
        return -1;
    // A lattice of degree m on q components has Binomial(q + m - 1, m) points. For m = q one of
    // them is the equal blend of all components, which is left out when there are no process
    // variables: 3 components at degree 3 give 10 - 1 = 9.
    int64_t n = Binomial(q + m - 1, m) - (!bProc && m == q ? 1 : 0);
    n *= prod;
    // Every process combination repeats the whole lattice, but replicates multiply the count only
    // without process variables: 10 points with two two-level variables give 40, whatever the
    // replicate count.
    return bProc ? n : n * std::max(GetNumReplicates(), 0);
}

// Drops the settings of a centroid design, which a lattice does not use. ConvertSampleLINCodes
// checks the centroid order, so it has to run first. End points are expected to be absent already,
// as the one source CanExtendFrom accepts is a centroid design.
void CLatticeDsg::ClearNRMembers()
{
    SetCentroidOrder(0);
    SetAxialPts(false);
    VCHECK(!GetEndPts(), "CLatticeDsg::ClearNRMembers,1");
}

// A centroid design of order 2 consists of pure components and equal blends of two, which are the
// points of a degree 2 lattice. Three components without process variables give such an order.
bool CLatticeDsg::CanExtendFrom(const CBaseDesign& rExisting) const
{
    return rExisting.GetFileTypeCode() == FTC_DATA_DES_CENTROID && rExisting.GetCentroidOrder() <= 2;
}

// Adds the lattice points to the shared count, which does not know them because MixArrays leaves
// this array out.
int32_t CLatticeDsg::GetNumDesignPoints() const
{
    if (!VCHECK(m_paLatticePoints != nullptr, "CLatticeDsg::GetNumDesignPoints"))
        return CSimplexDsg::GetNumDesignPoints();
    return m_paLatticePoints->GetNumPoints() + CSimplexDsg::GetNumDesignPoints();
}

int64_t CLatticeDsg::GetNumUnallocSamples() const
{
    if (!VCHECK(m_paLatticePoints != nullptr, "CLatticeDsg::GetNumUnallocSamples"))
        return CSimplexDsg::GetNumUnallocSamples();
    return m_paLatticePoints->GetNumUnallocSamples() + CSimplexDsg::GetNumUnallocSamples();
}

void CLatticeDsg::SetPtReplicates()
{
    if (!VCHECK(m_paLatticePoints != nullptr, "CLatticeDsg::SetPtReplicates"))
        return;
    CSimplexDsg::SetPtReplicates();
    if (!HasProcessVars())
        m_paLatticePoints->AddReplicates(std::max(GetNumReplicates(), 0));
}

void CLatticeDsg::UpdateAllSampleData()
{
    CSimplexDsg::UpdateAllSampleData();
    if (VCHECK(m_paLatticePoints != nullptr, "CLatticeDsg::UpdateAllSampleData"))
        UpdatePtArSampleData(m_paLatticePoints.get());
}

void CLatticeDsg::UnallocAllSamples()
{
    CSimplexDsg::UnallocAllSamples();
    if (VCHECK(m_paLatticePoints != nullptr, "CLatticeDsg::UnallocAllSamples"))
        m_paLatticePoints->UnallocAllSamples();
}

// Lattice points take the first rows and the shared arrays the rest. From sample 1, an array
// needing 12 rows returns 13, so 12 are subtracted and the others start at 13.
void CLatticeDsg::AllocSamples(int64_t AnNumNewSamples, int32_t AnFirstSamNo)
{
    if (!VCHECK(m_paLatticePoints != nullptr, "CLatticeDsg::AllocSamples-1") ||
        !VCHECK(AnNumNewSamples >= m_paLatticePoints->GetNumUnallocSamples(), "CLatticeDsg::AllocSamples-2"))
        return;
    m_paLatticePoints->AssignNameNos();
    const int32_t next = AllocArraySamples(m_paLatticePoints.get(), AnNumNewSamples, AnFirstSamNo);
    const int64_t rest = AnNumNewSamples - (next - AnFirstSamNo);
    if (rest > 0)
        CSimplexDsg::AllocSamples(rest, next);
}

// The lattice slice comes first, as it does in MapToDoptArray, and the shared arrays start m
// entries later.
void CLatticeDsg::SetDOptimalPtArrays(const std::vector<int32_t>& AranPoints, int32_t AnStartPt)
{
    if (!VCHECK(int64_t(AranPoints.size()) - AnStartPt <= GetNumDesignPoints(),
                "CLatticeDsg::SetDOptimalPtArray,1") ||
        !VCHECK(m_paLatticePoints != nullptr, "CLatticeDsg::SetDOptimalPtArray,2"))
        return;
    const int32_t m = m_paLatticePoints->GetNumPoints();
    m_paLatticePoints->SetIndividualReplicates(AranPoints, AnStartPt, std::max(GetNumReplicates(), 1));
    CSimplexDsg::SetDOptimalPtArrays(AranPoints, AnStartPt + m);
}

void CLatticeDsg::MapToDoptArray(CDoptArray& ArDoptArray, std::vector<int32_t>* panRows,
                                 std::vector<int32_t>* panMarkedRows)
{
    if (!VCHECK(m_paLatticePoints != nullptr, "CLatticeDsg::MapToDoptArray"))
        return;
    std::vector<const CVarProps*> props;
    for (const auto& p : m_plVarProps)
        props.push_back(p.get());
    m_paLatticePoints->MapToDoptArray(ArDoptArray, props, panRows, std::max(GetNumReplicates(), 1),
                                      panMarkedRows, false);
    CSimplexDsg::MapToDoptArray(ArDoptArray, panRows, panMarkedRows);
}

int32_t CLatticeDsg::RandomizeGroup(const CLevelArray& rLevels, std::vector<int32_t>* ApanPool,
                                    std::vector<int32_t>* ApanExpmSeq)
{
    if (!VCHECK(ApanExpmSeq != nullptr, "CLatticeDsg::RandomizeGroup,1") ||
        !VCHECK(m_paLatticePoints != nullptr, "CLatticeDsg::RandomizeGroup,2"))
        return 0;
    return CSimplexDsg::RandomizeGroup(rLevels, ApanPool, ApanExpmSeq) +
           m_paLatticePoints->MapGroupSamples(rLevels, ApanPool, ApanExpmSeq);
}

void CLatticeDsg::ExtAddReplicates(int32_t AnNumNewReplicates)
{
    if (!VCHECK(AnNumNewReplicates >= 0, "CLatticeDsg::ExtAddReplicates(),1") ||
        !VCHECK(m_paLatticePoints != nullptr, "CLatticeDsg::ExtAddReplicates(),1"))
        return;
    if (AnNumNewReplicates == 0)
        return;
    // The lattice array goes first because the shared method raises the stored replicate count;
    // read afterwards, the old count would already include the new replicates.
    m_paLatticePoints->AddDoptReplicates(AnNumNewReplicates, std::max(GetNumReplicates(), 1));
    CSimplexDsg::ExtAddReplicates(AnNumNewReplicates);
}

void CLatticeDsg::AddLevelPtAr(int32_t AnVarNo, int32_t AnLevel)
{
    CSimplexDsg::AddLevelPtAr(AnVarNo, AnLevel);
    if (VCHECK(m_paLatticePoints != nullptr, "CLatticeDsg::AddLevelPtAr"))
        m_paLatticePoints->AddLevel(AnVarNo, AnLevel);
}

void CLatticeDsg::DeleteVariablePtAr(int32_t AnVarNo)
{
    CSimplexDsg::DeleteVariablePtAr(AnVarNo);
    if (VCHECK(m_paLatticePoints != nullptr, "CLatticeDsg::DeleteVariablePtAr(),1"))
        m_paLatticePoints->DeleteVariable(AnVarNo);
}

void CLatticeDsg::DeleteMixVariablePtAr(int32_t AnVarNo, std::vector<int32_t>* ApanDeletedSams)
{
    CSimplexDsg::DeleteMixVariablePtAr(AnVarNo, ApanDeletedSams);
    if (VCHECK(m_paLatticePoints != nullptr, "CLatticeDsg::DeleteMixVariablePtAr"))
        m_paLatticePoints->DeleteMixVariable(AnVarNo, ApanDeletedSams);
}

bool CLatticeDsg::AssertValidDesign()
{
    CSimplexDsg::AssertValidDesign();
    return m_paLatticePoints ? m_paLatticePoints->IsValid() : true;
}

void CLatticeDsg::GetAllowedInteractions(CInteractionTermSet* ApInteractions)
{
    if (!VCHECK(ApInteractions != nullptr, "CLatticeDsg::GetAllowedInteractions,1") ||
        !VCHECK(ApInteractions->GetNumMainVars() == GetNumDesignVar(),
                "CLatticeDsg::GetAllowedInteractions,2"))
        return;
    // Unlike in the shared version, variables with real values depend on the lattice degree here:
    // degree 2 fails the test and degree 3 passes it. Other variables still need three levels of
    // their own.
    AddCrossAndSquareTerms(*ApInteractions, [this](const CVarProps& p) {
        return p.GetVarLevelType() == VL_REAL_VALUE ? GetLatticeDegree() >= 3 : ProcessLevelCount(p) >= 3;
    });
}

// Makes the lattice array once; a second call is refused, so that existing points and their
// samples are not replaced. The degree must be set by now. If the variable data fail their checks,
// the array exists but has no points.
void CLatticeDsg::InitPtArrays()
{
    if (!VCHECK(m_paLatticePoints == nullptr, "CLatticeDsg::InitPtArrays-1"))
        return;
    m_paLatticePoints = std::make_unique<CLatticePtAr>();
    CSimplexDsg::InitPtArrays();
    std::vector<int32_t> levels, types;
    if (ProcessVarData("CLatticeDsg::InitPtArrays", &levels, &types))
        m_paLatticePoints->Initialize(GetNumMixVars(), levels, types, GetLatticeDegree());
}

// Rows of lattice points are stored under the cube type, which is how they are told apart from
// vertex, centroid and axial rows.
CDsgPointArray* CLatticeDsg::ArrayOfSampleType(int32_t nSampleType)
{
    return nSampleType == PTA_CUBE ? m_paLatticePoints.get() : CSimplexDsg::ArrayOfSampleType(nSampleType);
}

bool CLatticeDsg::MapDesignRow(const CSamProps& props, int32_t nSamNo, const std::string& sName)
{
    if (props.GetSampleType() != PTA_CUBE)
        return CSimplexDsg::MapDesignRow(props, nSamNo, sName);
    if (!m_paLatticePoints)
        ThrowDamaged();
    MapIntoArray(*m_paLatticePoints, props, nSamNo, sName);
    return true;
}

// Rewrites the notation of a centroid design of order 2 as that of a degree 2 lattice. For three
// components "+--" becomes "311" and "++-" becomes "221". Characters after the first q, which
// belong to process variables, stay as they are, and so do rows of other types.
void CLatticeDsg::ConvertSampleLINCodes(int32_t nFromType)
{
    if (nFromType != FTC_DATA_DES_CENTROID) {
        VCHECK_EXPR(false, "!\"Invalid design type\"", "CLatticeDsg::ConvertSampleLINCodes-7");
        return;
    }
    if (!VCHECK_EXPR(GetCentroidOrder() == 2, "GetCentroidOrder() == 2",
                     "CLatticeDsg::ConvertSampleLINCodes-1"))
        return;
    const size_t q = size_t(std::max(GetNumMixVars(), 0));
    for (auto& pp : m_plSamProps) {
        CSamProps& p = *pp;
        const int32_t t = p.GetSampleType();
        if (t != PTA_VERTEX && t != PTA_CENTROID && t != PTA_AXIAL)
            continue;
        std::string s = p.GetName();
        // A centroid design with interior points has no lattice form.
        if (s.size() < q || t == PTA_AXIAL)
            ThrowDamaged();
        int32_t nPlus = 0;
        for (size_t i = 0; i < q; ++i) {
            if (s[i] == '+') {
                s[i] = t == PTA_VERTEX ? '3' : '2';
                ++nPlus;
            } else if (s[i] == '-') {
                s[i] = '1';
            } else {
                ThrowDamaged();
            }
        }
        // A vertex has exactly one component present and a blend of order 2 exactly two; any other
        // number means that notation and type contradict each other.
        if (nPlus != (t == PTA_VERTEX ? 1 : 2))
            ThrowDamaged();
        p.SetName(s);
        p.SetSampleType(PTA_CUBE);
    }
    SetLatticeDegree(2);
}

// Renames the converted rows from the lattice points. Two parsers are passed because the old names
// come from two arrays, vertex and centroid. Numbers are assigned first, as the new names are
// built from the points.
void CLatticeDsg::ConvertSampleNames(int32_t nFromType)
{
    if (!VCHECK_EXPR(!m_plMatrices.empty(), "pMI != NULL", "CLatticeDsg::ConvertSampleNames-1") ||
        !VCHECK_EXPR(m_paLatticePoints != nullptr, "m_paLatticePoints != NULL",
                     "CLatticeDsg::ConvertSampleNames-2"))
        return;
    m_paLatticePoints->AssignNameNos();
    if (nFromType == FTC_DATA_DES_CENTROID)
        RenameConverted(*m_paLatticePoints, PTA_CUBE, &CVertexPtAr::ParseSamName,
                        &CCentroidPtAr::ParseSamName);
}

// Raises the degree while keeping the rows already measured. The array decides whether the step is
// possible; if its degree has not moved, the design and its rows stay as they are.
void CLatticeDsg::ExtIncLatticeDegree(int32_t AnDegree)
{
    if (!VCHECK(m_paLatticePoints != nullptr, "CLatticeDsg::ExtIncLatticeDegree-1"))
        return;
    const int32_t r = GetNumReplicates() >= 1 ? GetNumReplicates() : 0;
    const int32_t nOld = m_paLatticePoints->GetDegree();
    m_paLatticePoints->IncreaseDegree(AnDegree, r);
    if (m_paLatticePoints->GetDegree() == nOld && AnDegree != nOld)
        return;
    CMatrix* m = m_plMatrices.empty() ? nullptr : m_plMatrices.front().get();
    for (int32_t pt = 0; m && pt < m_paLatticePoints->GetNumPoints(); ++pt) {
        const CDsgPoint* p = m_paLatticePoints->GetPoint(pt);
        for (int32_t k = 0; k < p->GetNumReplicates(); ++k) {
            if (!p->IsAllocated(k))
                continue;
            // The point stores an absolute sample number, while the properties are indexed from 0:
            // with start row 1, sample 5 is entry 4.
            const int64_t pos = int64_t(p->GetSampleIdx(k)) - m->GetStartRow();
            // The notation of a point depends on the degree, so existing rows need the new one.
            // With the old one MapIntoArray would not find their point when the table is loaded.
            if (pos >= 0 && pos < int64_t(m_plSamProps.size()))
                m_plSamProps[size_t(pos)]->SetName(m_paLatticePoints->GetLIN(pt));
        }
    }
    SetLatticeDegree(AnDegree);
}

// --- CCentroidDsg ------------------------------------------------------------------------------------------

bool CCentroidDsg::CreateFromScratch(const CVarPropsList& ArlVarProps,
                                     const std::vector<std::string>& AasVarNames,
                                     const CVarProps& rDefVarProps, const CSamProps& rDefSamProps,
                                     int32_t AnNumCenterSamples, CRefPointList& ArlRefPoints,
                                     int32_t AnNumReplicates, bool bInteriorPoints)
{
    // The interior flag and the order are stored before the shared creation, as InitPtArrays
    // decides from them which arrays to make.
    SetAxialPts(bInteriorPoints);
    int32_t q = 0;
    bool bProc = false;
    for (const auto& p : ArlVarProps) {
        if (p->GetVarType() != VAR_DESIGNED)
            continue;
        if (p->GetDataType() == DT_MIXTURE)
            ++q;
        else
            bProc = true;
    }
    // Blends run up to all q components with process variables and to q - 1 without, so 4
    // components alone get blends of two and three but not the blend of all four.
    SetCentroidOrder(bProc ? q : q - 1);
    return CSimplexDsg::CreateFromScratch(ArlVarProps, AasVarNames, rDefVarProps, rDefSamProps,
                                          AnNumCenterSamples, ArlRefPoints, AnNumReplicates);
}

int32_t CCentroidDsg::CalcNumPoints(int32_t nNumMixVars, bool bInteriorPoints, bool bProcessVars)
{
    // The same order rule as in CreateFromScratch; the two have to agree, or the announced count
    // would differ from the design made.
    const int32_t o = bProcessVars ? nNumMixVars : nNumMixVars - 1;
    return nNumMixVars + CCentroidPtAr::CalcNumCentroidPoints(nNumMixVars, o) +
           (bInteriorPoints ? nNumMixVars : 0);
}

// Number of samples the centroid design will need, or -1 if variables or order do not fit. Four
// components at order 3 give 4 vertices, 6 pairs and 4 triples, so 14, and 18 with interior
// points; process combinations and replicates then multiply this as in the lattice design.
int64_t CCentroidDsg::PlannedNumSamples() const
{
    int32_t q = 0;
    int64_t prod = 1;
    bool bProc = false;
    const int32_t o = GetCentroidOrder();
    if (!MixtureShape(m_plVarProps, &q, &prod, &bProc) || q != GetNumMixVars() || o < 0 || o > q)
        return -1;
    int64_t n = q + (GetAxialPts() ? q : 0);
    // Starts at two, since blends of one component are the vertices counted above.
    for (int32_t k = 2; k <= o; ++k)
        n += Binomial(q, k);
    n *= prod;
    return bProc ? n : n * std::max(GetNumReplicates(), 0);
}

// The lattice degree goes because this design does not use it. ConvertSampleLINCodes reads it for
// lattice rows, so it has to run first; the order and the interior flag it sets there are left
// alone here.
void CCentroidDsg::ClearNRMembers()
{
    SetLatticeDegree(0);
    // The end points of a converted axial design are centroid points now.
    SetEndPts(false);
}

// Any axial design will do, and a lattice up to degree 2, whose points are pure components and
// equal blends of two. Higher degrees hold unequal blends such as 1/3 to 2/3, which no centroid
// point matches.
bool CCentroidDsg::CanExtendFrom(const CBaseDesign& rExisting) const
{
    const int32_t c = rExisting.GetFileTypeCode();
    return c == FTC_DATA_DES_AXIAL || (c == FTC_DATA_DES_LATTICE && rExisting.GetLatticeDegree() <= 2);
}

// Makes the arrays once; an array already present refuses the call, so bound samples are not lost.
// Interior points get an array only when the flag is set.
void CCentroidDsg::InitPtArrays()
{
    if (!VCHECK(m_paVertexPoints == nullptr, "CCentroidDsg::InitPtArrays-1") ||
        !VCHECK(m_paCentroidPoints == nullptr, "CCentroidDsg::InitPtArrays-2") ||
        !VCHECK(m_paAxialPoints == nullptr, "CCentroidDsg::InitPtArrays-3"))
        return;
    m_paVertexPoints = std::make_unique<CVertexPtAr>();
    m_paCentroidPoints = std::make_unique<CCentroidPtAr>();
    if (GetAxialPts())
        m_paAxialPoints = std::make_unique<CAxialPtAr>();
    CSimplexDsg::InitPtArrays();
    std::vector<int32_t> levels, types;
    if (!ProcessVarData("CCentroidDsg::InitPtArrays", &levels, &types))
        return;
    m_paVertexPoints->Initialize(GetNumMixVars(), levels, types);
    // A new design never asks for the blend of all components without process variables; one
    // that lost a component keeps that blend as a centroid point.
    m_paCentroidPoints->AllowFullOrder();
    m_paCentroidPoints->Initialize(GetNumMixVars(), levels, types, GetCentroidOrder());
    if (m_paAxialPoints)
        m_paAxialPoints->Initialize(GetNumMixVars(), levels, types);
}

// Rewrites stored rows for use as a centroid design. Lattice rows change notation and type; axial
// rows keep both, and just the order and the interior flag are set.
void CCentroidDsg::ConvertSampleLINCodes(int32_t nFromType)
{
    const size_t q = size_t(std::max(GetNumMixVars(), 0));
    if (nFromType == FTC_DATA_DES_LATTICE) {
        const int32_t nDegree = GetLatticeDegree();
        if (!VCHECK_EXPR(nDegree == 1 || nDegree == 2, "(nDegree == 1) || (nDegree == 2)",
                         "CCentroidDsg::ConvertSampleLINCodes-1"))
            return;
        for (auto& pp : m_plSamProps) {
            CSamProps& p = *pp;
            if (p.GetSampleType() == DPT_NONDESIGN)
                continue;
            std::string s = p.GetName();
            if (s.size() < q)
                ThrowDamaged();
            if (p.GetSampleType() != PTA_CUBE)
                continue;
            int32_t nSum = 0, nPresent = 0;
            for (size_t i = 0; i < q; ++i) {
                const int32_t l = LINChar2Level_NL(s[i]);
                if (l < 0)
                    ThrowDamaged();
                if (l == 0) {
                    s[i] = '-';
                } else {
                    nSum += l;
                    ++nPresent;
                    s[i] = '+';
                }
            }
            // The levels of a lattice point add up to its degree. At degree 2, levels 2, 0, 0
            // become "+--", a vertex, and 1, 1, 0 become "++-", a centroid point; another sum
            // means a damaged row.
            if (nSum != nDegree || nPresent < 1 || nPresent > 2)
                ThrowDamaged();
            p.SetName(s);
            p.SetSampleType(nPresent == 1 ? PTA_VERTEX : PTA_CENTROID);
        }
        // The order goes up to q - 1 although the lattice held pairs at most, so from 4 components
        // on the design has blends of three or more for which there are no rows yet.
        SetCentroidOrder(int32_t(q) - 1);
        SetAxialPts(false);
    } else if (nFromType == FTC_DATA_DES_AXIAL) {
        // The end points of an axial design are equal blends of q - 1 components, so this order is
        // what gives them a place among the centroid points. The axial points become the interior
        // points.
        SetCentroidOrder(int32_t(q) - 1);
        SetAxialPts(true);
    } else {
        VCHECK_EXPR(false, "!\"Invalid design type\"", "CCentroidDsg::ConvertSampleLINCodes-5");
    }
}

void CCentroidDsg::ConvertSampleNames(int32_t nFromType)
{
    if (!VCHECK_EXPR(!m_plMatrices.empty(), "pMI != NULL", "CCentriodDsg::ConvertSampleNames-1") ||
        !VCHECK_EXPR(m_paVertexPoints != nullptr, "m_paVertexPoints != NULL",
                     "CCentriodDsg::ConvertSampleNames-2") ||
        !VCHECK_EXPR(m_paCentroidPoints != nullptr, "m_paCentroidPoints != NULL",
                     "CCentriodDsg::ConvertSampleNames-3"))
        return;
    // Both arrays get their name numbers whatever the source was, while renaming is needed just
    // for rows from a lattice. Those names have a single form, so no second parser is passed.
    m_paVertexPoints->AssignNameNos();
    m_paCentroidPoints->AssignNameNos();
    if (nFromType != FTC_DATA_DES_LATTICE)
        return;
    RenameConverted(*m_paVertexPoints, PTA_VERTEX, &CLatticePtAr::ParseSamName, nullptr);
    RenameConverted(*m_paCentroidPoints, PTA_CENTROID, &CLatticePtAr::ParseSamName, nullptr);
}

// Adds the interior points to an existing design, with the replicates the other points have when
// there are no process variables. The flag is set last, so that a failed check leaves the design
// as it was.
void CCentroidDsg::ExtAddIntPoints()
{
    if (!VCHECK(!GetAxialPts(), "CCentroidDsg::ExtAddIntPoints-1") ||
        !VCHECK(m_paAxialPoints == nullptr, "CCentroidDsg::ExtAddIntPoints-2"))
        return;
    std::vector<int32_t> levels, types;
    if (!ProcessVarData("CCentroidDsg::ExtAddIntPoints", &levels, &types))
        return;
    m_paAxialPoints = std::make_unique<CAxialPtAr>();
    m_paAxialPoints->Initialize(GetNumMixVars(), levels, types);
    if (!HasProcessVars())
        m_paAxialPoints->AddReplicates(std::max(GetNumReplicates(), 0));
    SetAxialPts(true);
}

// --- CAxialDsg
// -----------------------------------------------------------------------------------------------

bool CAxialDsg::CreateFromScratch(const CVarPropsList& ArlVarProps,
                                  const std::vector<std::string>& AasVarNames, const CVarProps& rDefVarProps,
                                  const CSamProps& rDefSamProps, int32_t AnNumCenterSamples,
                                  CRefPointList& ArlRefPoints, int32_t AnNumReplicates, bool bEndPoints)
{
    // Stored first, since InitPtArrays and PlannedNumSamples look at this flag.
    SetEndPts(bEndPoints);
    return CSimplexDsg::CreateFromScratch(ArlVarProps, AasVarNames, rDefVarProps, rDefSamProps,
                                          AnNumCenterSamples, ArlRefPoints, AnNumReplicates);
}

// Each component brings a vertex and an axial point, and an end point if these are wanted. Three
// components with end points and 2 replicates, without process variables, need 3 x 3 x 2 = 18
// samples.
int64_t CAxialDsg::PlannedNumSamples() const
{
    int32_t q = 0;
    int64_t prod = 1;
    bool bProc = false;
    if (!MixtureShape(m_plVarProps, &q, &prod, &bProc) || q != GetNumMixVars())
        return -1;
    const int64_t n = int64_t(q) * (GetEndPts() ? 3 : 2) * prod;
    return bProc ? n : n * std::max(GetNumReplicates(), 0);
}

void CAxialDsg::ClearNRMembers()
{
    SetLatticeDegree(0);
    SetCentroidOrder(0);
}

bool CAxialDsg::CanExtendFrom(const CBaseDesign& /*rExisting*/) const
{
    return false;
}

// Makes vertex and axial points, and end points if asked for. The end points go into the centroid
// member, so the shared methods handle them without knowing this design.
void CAxialDsg::InitPtArrays()
{
    if (!VCHECK(m_paVertexPoints == nullptr, "CAxialDsg::InitPtArrays-1") ||
        !VCHECK(m_paCentroidPoints == nullptr, "CAxialDsg::InitPtArrays-2") ||
        !VCHECK(m_paAxialPoints == nullptr, "CAxialDsg::InitPtArrays-3"))
        return;
    m_paVertexPoints = std::make_unique<CVertexPtAr>();
    m_paAxialPoints = std::make_unique<CAxialPtAr>();
    std::unique_ptr<CAxialEndPtAr> ends;
    if (GetEndPts())
        ends = std::make_unique<CAxialEndPtAr>();
    CSimplexDsg::InitPtArrays();
    std::vector<int32_t> levels, types;
    if (!ProcessVarData("CAxialDsg::InitPtArrays", &levels, &types))
        return;
    m_paVertexPoints->Initialize(GetNumMixVars(), levels, types);
    m_paAxialPoints->Initialize(GetNumMixVars(), levels, types);
    // The end points are initialized through their own type, whose call takes no blend order as
    // the centroid one does, and handed over afterwards. If the variable checks fail above, the
    // member stays empty.
    if (ends) {
        ends->Initialize(GetNumMixVars(), levels, types);
        m_paCentroidPoints = std::move(ends);
    }
}

// Adds end points to a design made without them, replicated like the other points if there are no
// process variables. The array is completed before it is handed over and the flag set, so an early
// return leaves the design unchanged.
void CAxialDsg::ExtAddEndPoints()
{
    if (!VCHECK(!GetEndPts(), "CAxialDsg::ExtAddEndPoints-1") ||
        !VCHECK(m_paCentroidPoints == nullptr, "CAxialDsg::ExtAddEndPoints-2"))
        return;
    std::vector<int32_t> levels, types;
    if (!ProcessVarData("CAxialDsg::ExtAddEndPoints", &levels, &types))
        return;
    auto ends = std::make_unique<CAxialEndPtAr>();
    ends->Initialize(GetNumMixVars(), levels, types);
    if (!HasProcessVars())
        ends->AddReplicates(std::max(GetNumReplicates(), 0));
    m_paCentroidPoints = std::move(ends);
    SetEndPts(true);
}
