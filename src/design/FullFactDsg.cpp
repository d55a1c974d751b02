/*
 * Runs the full factorial design and, on top of it, the central composite design. Each layer looks
 * after its own points (centre and reference points in the base class, then the cube, then the
 * star points) and passes the rest of a job to the class below, adding up counts on the way. Cube
 * and star points share one stored number of replicates, which is set before creation, raised by
 * ExtAddReplicates and read back from the cube after a variable is deleted. InitPtArrays must have
 * run before samples are allocated or the design is extended.
 */
#include "design/FullFactDsg.h"

#include "base/Assert.h"
#include "base/Codes.h"
#include "matrix/Matrix.h"
#include "sets/InteractionTermSet.h"

#include <algorithm>

namespace {

/// a x b saturating far above any design size.
int64_t Times(int64_t a, int64_t b)
{
    if (a < 0 || b < 0)
        return -1;
    // Dividing the limit by a tests the size without computing a product that could overflow: for
    // 2^40 x 2^20 the test is 2^20 > 2^10 and the result is 2^50. Once reached, the limit stays
    // for further factors of 1 or more.
    if (a != 0 && b > (int64_t(1) << 50) / a)
        return int64_t(1) << 50;
    return a * b;
}

} // namespace

// --- CFullCubePtAr ----------------------------------------------------------------------------------

void CFullCubePtAr::Initialize(const std::vector<int32_t>& anVarNumLevels,
                               const std::vector<int32_t>& anLevelIndType)
{
    if (!VCHECK(!m_bOwnInitialized, "CFullCubePtAr::Initialize()"))
        return;
    // The product is checked in 64 bits before it is narrowed to int32_t. Levels 2, 3 and 4 give
    // 24 points, an empty list gives 1.
    int64_t n = 1;
    for (int32_t k : anVarNumLevels)
        n = Times(n, k);
    if (!VCHECK(n <= MAX_DESIGN_SAMPLES, "CFullCubePtAr::Initialize()"))
        return;
    CDsgPointArray::Initialize(anVarNumLevels, anLevelIndType, int32_t(n));
    CreateCube();
    m_bOwnInitialized = true;
}

bool CFullCubePtAr::HasExpectedNumPoints() const
{
    int64_t n = 1;
    for (int32_t k : GetNumLevels())
        n = Times(n, k);
    return n == GetNumPoints();
}

void CFullCubePtAr::Reset()
{
    CCubePtAr::Reset();
    m_anPointNameNos.clear();
    m_bOwnInitialized = false;
}

// --- CFullFactDsg ------------------------------------------------------------------------------------

CFullFactDsg::CFullFactDsg() = default;
CFullFactDsg::~CFullFactDsg() = default;

bool CFullFactDsg::CreateFromScratch(const CVarPropsList& ArlVarProps,
                                     const std::vector<std::string>& AasVarNames,
                                     const CVarProps& rDefVarProps, const CSamProps& rDefSamProps,
                                     int32_t AnNumCenterSamples, CRefPointList& ArlRefPoints,
                                     int32_t AnNumReplicates)
{
    return CreateFactorial(ArlVarProps, AasVarNames, rDefVarProps, rDefSamProps, AnNumCenterSamples,
                           ArlRefPoints, AnNumReplicates);
}

bool CFullFactDsg::CreateFactorial(const CVarPropsList& ArlVarProps,
                                   const std::vector<std::string>& AasVarNames, const CVarProps& rDefVarProps,
                                   const CSamProps& rDefSamProps, int32_t AnNumCenterSamples,
                                   CRefPointList& ArlRefPoints, int32_t AnNumReplicates)
{
    if (!VCHECK(AnNumReplicates > 0, "CFullFactDsg::CreateFromScratch()"))
        return false;
    // SetPtReplicates and PlannedNumSamples take the count from the design, so it is stored before
    // creation starts.
    SetNumReplicates(AnNumReplicates);
    return CBaseDesign::CreateFromScratch(ArlVarProps, AasVarNames, rDefVarProps, rDefSamProps,
                                          AnNumCenterSamples, ArlRefPoints, true);
}

// Leaves the replicate count alone. CFracFactDsg inherits this, so a call there also drops the
// generator records from which its InitPtArrays builds the fraction.
void CFullFactDsg::ClearNRMembers()
{
    SetReduction(0);
    SetResolution(0);
    GetGenerators().clear();
    GetConfPattern().clear();
    SetNumMixVars(0);
    SetMixSum(0.0f, false);
    GetVarInteractions().RemoveAll();
    SetLatticeDegree(0);
    SetCentroidOrder(0);
    SetEndPts(false);
    SetAxialPts(false);
    SetMixValue(0.0f);
    SetMixOption(-1);
    GetMixConstraints().Empty();
}

bool CFullFactDsg::CanExtendFrom(const CBaseDesign& rExisting) const
{
    return rExisting.GetFileTypeCode() == FTC_DATA_DES_FRACFACTORIAL;
}

int32_t CFullFactDsg::GetNumDesignPoints() const
{
    return CBaseDesign::GetNumDesignPoints() + (m_paCubePoints ? m_paCubePoints->GetNumPoints() : 0);
}

bool CFullFactDsg::AssertValidDesign()
{
    CBaseDesign::AssertValidDesign();
    if (!VCHECK(m_paCubePoints != nullptr, "CFullFactDsg::AssertValidDesign()"))
        return false;
    return m_paCubePoints->IsValid();
}

void CFullFactDsg::GetAllowedInteractions(CInteractionTermSet* ApInteractions)
{
    if (!VCHECK(ApInteractions != nullptr, "CFullFactDsg::GetAllowedInteractions(),1") ||
        !VCHECK(ApInteractions->GetNumMainVars() == CountDesignVars(),
                "CFullFactDsg::GetAllowedInteractions(),2"))
        return;
    // A square term needs at least three levels, because two levels cannot show curvature. Of
    // variables with 2, 3 and 4 levels only the last two pass.
    AddCrossAndSquareTerms(*ApInteractions, [](const CVarProps& p) {
        return p.GetVarLevelType() == VL_N_LEVEL && p.GetNumLevels() >= 3;
    });
}

std::vector<int32_t> CFullFactDsg::CubeLevelCounts() const
{
    std::vector<int32_t> n;
    // A two-level variable counts as 2 whatever its level list holds: in a central composite
    // design the list has the star values as well, and counting those would enlarge the cube.
    for (const auto& p : m_plVarProps)
        if (p->GetVarType() == VAR_DESIGNED)
            n.push_back(p->GetVarLevelType() == VL_TWO_LEVEL ? 2 : p->GetNumLevels());
    return n;
}

// Centre and reference samples are not in this count. Levels 2 and 3 with 2 replicates give 2 * 3
// * 2 = 12; a replicate count below 1 gives -1.
int64_t CFullFactDsg::PlannedNumSamples() const
{
    int64_t n = 1;
    for (int32_t k : CubeLevelCounts())
        n = Times(n, k);
    return GetNumReplicates() < 1 ? -1 : Times(n, GetNumReplicates());
}

void CFullFactDsg::InitPtArrays()
{
    std::vector<int32_t> types;
    CFullCubePtAr* p = InstallCube<CFullCubePtAr>("CFullFactDsg::InitPtArrays()", types);
    if (!p)
        return;
    const std::vector<int32_t> levels = CubeLevelCounts();
    if (!VCHECK(int32_t(levels.size()) == CountDesignVars(), "CFullFactDsg::InitPtArrays(),2") ||
        !VCHECK(int32_t(types.size()) == CountDesignVars(), "CFullFactDsg::InitPtArrays(),3"))
        return;
    p->Initialize(levels, types);
}

void CFullFactDsg::SetPtReplicates()
{
    CBaseDesign::SetPtReplicates();
    // This adds the full count, while ExtAddReplicates adds only the increase, so it belongs on
    // points that have no replicates yet.
    if (m_paCubePoints)
        m_paCubePoints->AddReplicates(std::max(GetNumReplicates(), 0));
}

int64_t CFullFactDsg::GetNumUnallocSamples() const
{
    return CBaseDesign::GetNumUnallocSamples() +
           (m_paCubePoints ? m_paCubePoints->GetNumUnallocSamples() : 0);
}

void CFullFactDsg::UnallocAllSamples()
{
    VCHECK(false, "CFullFactDsg::UnallocAllSamples,1");
}

void CFullFactDsg::UpdateAllSampleData()
{
    CBaseDesign::UpdateAllSampleData();
    UpdatePtArSampleData(m_paCubePoints.get());
}

void CFullFactDsg::AllocSamples(int64_t AnNumNewSamples, int32_t AnFirstSamNo)
{
    if (!VCHECK(m_paCubePoints != nullptr, "CFullFactDsg::AllocSamples(),1") ||
        !VCHECK(AnNumNewSamples >= m_paCubePoints->GetNumUnallocSamples(), "CFullFactDsg::AllocSamples(),2"))
        return;
    m_paCubePoints->AssignPointNameNos();
    const int32_t next = AllocArraySamples(m_paCubePoints.get(), AnNumNewSamples, AnFirstSamNo);
    // Here next is the first number the cube left free. With 20 new samples from number 1 and 16
    // of them used by the cube, next is 17 and rest is 20 + 1 - 17 = 4, which go to the base
    // class's points.
    const int64_t rest = AnNumNewSamples + AnFirstSamNo - next;
    if (rest >= 1)
        CBaseDesign::AllocSamples(rest, next);
}

CDsgPointArray* CFullFactDsg::ArrayOfSampleType(int32_t nSampleType)
{
    return nSampleType == PTA_CUBE ? m_paCubePoints.get() : CBaseDesign::ArrayOfSampleType(nSampleType);
}

void CFullFactDsg::AfterMapMatrixSamples()
{
    if (m_paCubePoints)
        m_paCubePoints->AssignPointNameNos();
}

int32_t CFullFactDsg::RandomizeGroup(const CLevelArray& rLevels, std::vector<int32_t>* ApanPool,
                                     std::vector<int32_t>* ApanExpmSeq)
{
    int32_t n = CBaseDesign::RandomizeGroup(rLevels, ApanPool, ApanExpmSeq);
    if (m_paCubePoints)
        n += m_paCubePoints->MapGroupSamples(rLevels, ApanPool, ApanExpmSeq);
    return n;
}

void CFullFactDsg::ExtAddReplicates(int32_t AnNumNewReplicates)
{
    if (!VCHECK(AnNumNewReplicates >= 0, "CFullFactDsg::ExtAddReplicates(),1") ||
        !VCHECK(m_paCubePoints != nullptr, "CFullFactDsg::ExtAddReplicates(),2"))
        return;
    if (AnNumNewReplicates >= 1)
        m_paCubePoints->AddReplicates(AnNumNewReplicates);
    SetNumReplicates(GetNumReplicates() + AnNumNewReplicates);
}

void CFullFactDsg::AddLevelPtAr(int32_t AnVarNo, int32_t AnLevel)
{
    CBaseDesign::AddLevelPtAr(AnVarNo, AnLevel);
    if (!VCHECK(m_paCubePoints != nullptr, "CFullFactDsg::AddLevelPtAr(),1"))
        return;
    m_paCubePoints->AddLevel(AnVarNo, AnLevel);
}

void CFullFactDsg::DeleteVariablePtAr(int32_t AnVarNo)
{
    CBaseDesign::DeleteVariablePtAr(AnVarNo);
    if (!VCHECK(m_paCubePoints != nullptr, "CFullFactDsg::DeleteVariablePtAr(),1"))
        return;
    m_paCubePoints->DeleteVariable(AnVarNo);
    // Deleting a variable merges cube points that then coincide: a 2x2x2 cube with one replicate
    // becomes 4 points with 2 replicates each. The design takes the new count from point 0, which
    // stands for the whole cube.
    if (m_paCubePoints->GetNumPoints() > 0)
        SetNumReplicates(m_paCubePoints->GetNumReplicates(0));
}

// --- CCentCompDsg ------------------------------------------------------------------------------------

CCentCompDsg::CCentCompDsg() = default;
CCentCompDsg::~CCentCompDsg() = default;

// The star array is made here and filled in InitPtArrays, whereas the cube array is made in
// InitPtArrays itself, which refuses to run when there already is one.
void CCentCompDsg::Initialize()
{
    CFullFactDsg::Initialize();
    m_paStarPoints = std::make_unique<CStarPtAr>();
}

bool CCentCompDsg::CreateFromScratch(const CVarPropsList& ArlVarProps,
                                     const std::vector<std::string>& AasVarNames,
                                     const CVarProps& rDefVarProps, const CSamProps& rDefSamProps,
                                     int32_t AnNumCenterSamples, CRefPointList& ArlRefPoints,
                                     int32_t AnNumReplicates)
{
    for (const auto& p : ArlVarProps) {
        if (p->GetVarType() != VAR_DESIGNED)
            continue;
        VCHECK(p->GetVarLevelType() == VL_TWO_LEVEL, "CCentCompDsg::CreateFromScratch,1");
        VCHECK(p->GetDataType() == DT_CONTINUOUS, "CCentCompDsg::CreateFromScratch,2");
        // The star values sit in the same level list as low and high, at the indices
        // LVL_2L_LOWSTAR and LVL_2L_HIGHSTAR, so the list must be long enough to reach both.
        VCHECK(p->GetNumLevels() >= LVL_2L_LOWSTAR + 1, "CCentCompDsg::CreateFromScratch,3");
        VCHECK(p->GetNumLevels() >= LVL_2L_HIGHSTAR + 1, "CCentCompDsg::CreateFromScratch,4");
    }
    return CreateFactorial(ArlVarProps, AasVarNames, rDefVarProps, rDefSamProps, AnNumCenterSamples,
                           ArlRefPoints, AnNumReplicates);
}

int32_t CCentCompDsg::CalcNumPoints(int32_t AnNumVars)
{
    if (!VCHECK(AnNumVars >= 2, "CCentCompDsg::CalcNumPoints,1") ||
        !VCHECK(AnNumVars <= 6, "CCentCompDsg::CalcNumPoints,2"))
        return 0;
    // Indexed from 2 variables up: 4 variables read n[2] = 7. The checks above keep the index
    // within 0 to 4.
    static const int32_t n[] = {5, 6, 7, 10, 15};
    return n[AnNumVars - 2];
}

// A full factorial can be extended here as well as a fraction, but star points need two-level
// variables that are not categories, so this design's own variables are tested too.
bool CCentCompDsg::CanExtendFrom(const CBaseDesign& rExisting) const
{
    const int32_t c = rExisting.GetFileTypeCode();
    return (c == FTC_DATA_DES_FRACFACTORIAL || c == FTC_DATA_DES_FULLFACTORIAL) && Is2LevelDesign() &&
           HasNoCategoryDesignVar();
}

int32_t CCentCompDsg::GetNumDesignPoints() const
{
    return CFullFactDsg::GetNumDesignPoints() + (m_paStarPoints ? m_paStarPoints->GetNumPoints() : 0);
}

bool CCentCompDsg::AssertValidDesign()
{
    CFullFactDsg::AssertValidDesign();
    if (!VCHECK(m_paStarPoints != nullptr, "CCentCompDsg::AssertValidDesign()"))
        return false;
    return m_paStarPoints->IsValid();
}

void CCentCompDsg::GetAllowedInteractions(CInteractionTermSet* ApInteractions)
{
    if (!VCHECK(ApInteractions != nullptr, "CCentCompDsg::GetAllowedInteractions()"))
        return;
    // The subset is kept in a local object before RemoveAll, because Initialize needs it to
    // rebuild the set.
    const CSet subset = ApInteractions->GetSubSet();
    ApInteractions->RemoveAll();
    ApInteractions->Initialize(subset, CountDesignVars());
    ApInteractions->AddAllCrossTerms();
    // Terms count variables from 1, not 0. Each variable gets a square although it is two-level,
    // as the star and centre points add the levels that curvature needs.
    for (int32_t i = 1; i <= CountDesignVars(); ++i)
        ApInteractions->AddSquareTerm(i);
}

int64_t CCentCompDsg::PlannedNumSamples() const
{
    const int32_t n = CountDesignVars();
    // The bound of 62 keeps the shift inside a signed 64-bit value. Three variables with 2
    // replicates give (8 + 6) * 2 = 28.
    if (n < 1 || n > 62 || GetNumReplicates() < 1)
        return -1;
    return Times((int64_t(1) << n) + 2 * n, GetNumReplicates());
}

void CCentCompDsg::InitPtArrays()
{
    CFullFactDsg::InitPtArrays();
    if (VCHECK(m_paStarPoints != nullptr, "CCentCompDsg::InitPtArrays()"))
        m_paStarPoints->Initialize(CountDesignVars());
}

void CCentCompDsg::SetPtReplicates()
{
    CFullFactDsg::SetPtReplicates();
    if (m_paStarPoints)
        m_paStarPoints->AddReplicates(std::max(GetNumReplicates(), 0));
}

int64_t CCentCompDsg::GetNumUnallocSamples() const
{
    return CFullFactDsg::GetNumUnallocSamples() +
           (m_paStarPoints ? m_paStarPoints->GetNumUnallocSamples() : 0);
}

void CCentCompDsg::UpdateAllSampleData()
{
    CFullFactDsg::UpdateAllSampleData();
    UpdatePtArSampleData(m_paStarPoints.get());
}

// Star points get their numbers first, then the cube, then the base class's points. Three
// variables, one replicate and 3 further samples make 17 from number 1: the stars take 1 to 6,
// CFullFactDsg receives 11 from number 7, the cube takes 7 to 14 and 3 remain.
void CCentCompDsg::AllocSamples(int64_t AnNumNewSamples, int32_t AnFirstSamNo)
{
    if (!VCHECK(m_paStarPoints && AnNumNewSamples >= m_paStarPoints->GetNumUnallocSamples(),
                "CCentCompDsg::AllocSamples()"))
        return;
    const int32_t next = AllocArraySamples(m_paStarPoints.get(), AnNumNewSamples, AnFirstSamNo);
    CFullFactDsg::AllocSamples(AnNumNewSamples + AnFirstSamNo - next, next);
}

CDsgPointArray* CCentCompDsg::ArrayOfSampleType(int32_t nSampleType)
{
    return nSampleType == PTA_STAR ? m_paStarPoints.get() : CFullFactDsg::ArrayOfSampleType(nSampleType);
}

int32_t CCentCompDsg::RandomizeGroup(const CLevelArray& rLevels, std::vector<int32_t>* ApanPool,
                                     std::vector<int32_t>* ApanExpmSeq)
{
    int32_t n = CFullFactDsg::RandomizeGroup(rLevels, ApanPool, ApanExpmSeq);
    if (m_paStarPoints)
        n += m_paStarPoints->MapGroupSamples(rLevels, ApanPool, ApanExpmSeq);
    return n;
}

void CCentCompDsg::ExtAddReplicates(int32_t AnNumNewReplicates)
{
    if (!VCHECK(AnNumNewReplicates >= 0, "CCentCompDsg::ExtAddReplicates(),1") ||
        !VCHECK(m_paStarPoints != nullptr, "CCentCompDsg::ExtAddReplicates(),2"))
        return;
    CFullFactDsg::ExtAddReplicates(AnNumNewReplicates);
    if (AnNumNewReplicates >= 1)
        m_paStarPoints->AddReplicates(AnNumNewReplicates);
}

void CCentCompDsg::AddLevelPtAr(int32_t AnVarNo, int32_t AnLevel)
{
    VCHECK(false, "CCentCompDsg::AddLevelPtAr(),1");
    CFullFactDsg::AddLevelPtAr(AnVarNo, AnLevel);
}

// Star points lie in pairs, 2v and 2v + 1 for variable v. The centre point takes over their runs
// before they are deleted; the base class then merges the cube and sets the new replicate count,
// which the remaining star points are compared with at the end.
void CCentCompDsg::DeleteVariablePtAr(int32_t AnVarNo)
{
    CDsgPoint* pCenter = GetCenterPoint();
    if (!VCHECK(m_paStarPoints != nullptr, "CCentCompDsg::DeleteVariablePtAr(),1") ||
        !VCHECK(pCenter != nullptr, "CCentCompDsg::DeleteVariablePtAr(),2") ||
        !VCHECK(2 * AnVarNo + 1 < m_paStarPoints->GetNumPoints(), "CCentCompDsg::DeleteVariablePtAr(),3"))
        return;
    // Without the variable its two star points lie at the centre.
    pCenter->AbsorbPoint(m_paStarPoints->GetPoint(2 * AnVarNo));
    pCenter->AbsorbPoint(m_paStarPoints->GetPoint(2 * AnVarNo + 1));
    m_paCenterPoints->SetCommonReplicates(pCenter->GetNumReplicates());
    // The higher index goes first, since deleting 2 * AnVarNo before it would shift its partner
    // down by one.
    m_paStarPoints->DeletePoint(2 * AnVarNo + 1);
    m_paStarPoints->DeletePoint(2 * AnVarNo);
    CFullFactDsg::DeleteVariablePtAr(AnVarNo);
    m_paStarPoints->DeleteVariable(AnVarNo);
    // The merged cube points carry more replicates now; the star points follow, so that the
    // design keeps one replicate count (its missing star runs become new rows).
    const int32_t nMore = GetNumReplicates() - m_paStarPoints->GetCommonReplicates();
    if (nMore > 0)
        m_paStarPoints->AddReplicates(nMore);
}
