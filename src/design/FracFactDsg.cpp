/*
 * Builds and maintains a two-level fraction of 2^(n-k) points, in which the levels of the k
 * generated variables are worked out from the generator words once the base cube exists. The
 * generators are held twice, as the working set inside the cube and as text records in the design.
 * Creation writes the records, InitPtArrays turns them into the cube's set, and
 * StoreFractionDescription writes them back with the values derived from them. That last step has
 * to follow a change of the cube's generators, or the records describe another fraction than the
 * points.
 */
#include "design/FracFactDsg.h"

#include "base/Assert.h"
#include "matrix/VarProps.h"
#include "sets/InteractionTermSet.h"

// --- CFracCubePtAr -----------------------------------------------------------------------------------

int64_t CFracCubePtAr::CalcNumPoints(int32_t AnNumVars, int32_t AnReduction)
{
    // The shift works in a signed 64-bit value, so an exponent above 62 gives 0. Five variables
    // with reduction 1 give 1 << 4 = 16 points.
    if (!VCHECK(AnNumVars >= 0, "CFracCubePtAr::CalcNumPoints(),1") ||
        !VCHECK(AnReduction >= 0, "CFracCubePtAr::CalcNumPoints(),2") ||
        !VCHECK(AnNumVars >= AnReduction, "CFracCubePtAr::CalcNumPoints(),3") || AnNumVars - AnReduction > 62)
        return 0;
    return int64_t(1) << (AnNumVars - AnReduction);
}

// The generators are stored before the cube is created because CreateCube reads them. The own flag
// is set last, so a refused first call leaves the array uninitialised; after a successful one,
// Reset must come before the next.
void CFracCubePtAr::Initialize(const std::vector<int32_t>& AanLevelIndType, const CGeneratorSet& generators)
{
    if (!VCHECK(!m_bOwnInitialized, "CFracCubePtAr::Initialize(),1"))
        return;
    const int32_t n = int32_t(AanLevelIndType.size());
    SetGenerators(generators);
    const int32_t k = m_Generators.GetCount();
    const int64_t nPoints = n >= k ? CalcNumPoints(n, k) : 0;
    if (!VCHECK(nPoints <= MAX_DESIGN_SAMPLES, "CFracCubePtAr::Initialize(),2"))
        return;
    CDsgPointArray::Initialize(std::vector<int32_t>(size_t(n), 2), AanLevelIndType, int32_t(nPoints));
    CreateCube();
    m_bOwnInitialized = true;
}

bool CFracCubePtAr::HasExpectedNumPoints() const
{
    return GetNumVars() >= m_Generators.GetCount() &&
           GetNumPoints() == CalcNumPoints(GetNumVars(), m_Generators.GetCount());
}

// A level can be added only while there are no points, because the product rule of the generators
// works on two levels.
void CFracCubePtAr::AddLevel(int32_t AnVarNo, int32_t AnLevel)
{
    if (!VCHECK(GetNumPoints() == 0, "CFracCubePtAr::AddLevel(),1"))
        return;
    CCubePtAr::AddLevel(AnVarNo, AnLevel);
}

void CFracCubePtAr::Reset()
{
    CHomogenousPtAr::Reset();
    m_anPointNameNos.clear();
    m_bOwnInitialized = false;
}

CVarWord CFracCubePtAr::GetFullyVariedVars() const
{
    if (GetNumVars() == 0)
        return CVarWord();
    CVarWord w = CVarWord(0, GetNumVars() - 1) - GetGeneratedVars();
    w.Sign = 1;
    return w;
}

// A negative start value begins at the first variable, and the end is reported by false with -1
// stored. With four variables of which number 3 is generated, successive calls from -1 yield 0, 1,
// 2 and then false.
bool CFracCubePtAr::GetNextFullyVariedVarNo(int32_t* pnVarNo) const
{
    const CVarWord full = GetFullyVariedVars();
    int32_t v = *pnVarNo < 0 ? -1 : *pnVarNo;
    if (full.GetNextVar(&v)) {
        *pnVarNo = v;
        return true;
    }
    *pnVarNo = -1;
    return false;
}

int32_t CFracCubePtAr::GetLastFullyVariedVarNo() const
{
    return GetFullyVariedVars().GetLastVarNo();
}

// The base levels have to be in place first, since ApplyGenerators derives the generated ones from
// the coordinates of each point.
void CFracCubePtAr::CreateCube()
{
    CCubePtAr::CreateCube();
    ApplyGenerators();
}

int32_t CFracCubePtAr::ApplyGenerators(int32_t AnPointNo, const CVarWord& g) const
{
    const CPtCoord* c = GetCoord(AnPointNo);
    if (!c)
        return LVL_2L_LOW;
    // HIGH is the neutral start, as +1 is for a product: a level equal to the running value gives
    // HIGH, a different one LOW. For the levels LOW, LOW, HIGH the value goes from HIGH to LOW,
    // HIGH, HIGH. A word without variables gives HIGH.
    int32_t value = LVL_2L_HIGH;
    for (int32_t b = -1; g.GetNextVar(&b);) {
        const int32_t lvl = b < c->GetNumVars() ? c->GetVarValue(b) : -1;
        if (!VCHECK(lvl == LVL_2L_LOW || lvl == LVL_2L_HIGH, "CFracCubePtAr::ApplyGenerators()"))
            continue;
        value = value == lvl ? LVL_2L_HIGH : LVL_2L_LOW;
    }
    return value;
}

void CFracCubePtAr::ApplyGenerators()
{
    const CVarWord gen = GetGeneratedVars();
    std::vector<CVarWord> generators;
    std::vector<int32_t> vars;
    for (int32_t v = -1; gen.GetNextVar(&v);) {
        vars.push_back(v);
        generators.push_back(m_Generators.GetGenerator(CVarWord(v)));
    }
    for (int32_t p = 0; p < GetNumPoints(); ++p)
        for (size_t i = 0; i < vars.size(); ++i)
            if (vars[i] < GetNumVars())
                m_paCoords[size_t(p)]->SetVarValue(vars[i], ApplyGenerators(p, generators[i]));
}

bool CFracCubePtAr::AssertGeneratorsApply() const
{
    const CVarWord gen = GetGeneratedVars();
    for (int32_t p = 0; p < GetNumPoints(); ++p) {
        const CPtCoord* c = GetCoord(p);
        if (!VCHECK(c != nullptr, "CFracCubePtAr::AssertGeneratorsApply(),2"))
            return false;
        for (int32_t v = -1; gen.GetNextVar(&v);)
            if (v >= c->GetNumVars() ||
                c->GetVarValue(v) != ApplyGenerators(p, m_Generators.GetGenerator(CVarWord(v))))
                return false;
    }
    return true;
}

std::unique_ptr<CConfPatt> CFracCubePtAr::CalcConfPattern() const
{
    auto rel = m_Generators.CreateDefRelationSet();
    // A shortest defining word of 3 or 4 variables limits the pattern to order 2; from 5 on it
    // goes to order 3.
    const int32_t nOrder = rel->GetMinLength() < 5 ? 2 : 3;
    CVarWord all = GetFullyVariedVars() | GetGeneratedVars();
    all.Sign = 1;
    return rel->CalcConfPattern(all, nOrder);
}

void CFracCubePtAr::DeleteVariable(int32_t AnVarNo)
{
    if (!VCHECK(AnVarNo >= 0, "CFracCubePtAr::DeleteVariable(),1") ||
        !VCHECK(AnVarNo < GetNumVars(), "CFracCubePtAr::DeleteVariable(),2"))
        return;
    // The old counts are taken now because both deletions below change them. Runs are to be kept,
    // so replicates times points must stay the same: 16 points of a 2^(5-1) fraction with one
    // replicate become 16 points again if the generator goes too, or 8 points with two replicates
    // if it stays.
    const int32_t nOrgNumPoints = GetNumPoints(), nOrgNumVars = GetNumVars(),
                  nOrgReduction = m_Generators.GetCount();
    VCHECK(nOrgNumPoints == CalcNumPoints(nOrgNumVars, nOrgReduction), "CFracCubePtAr::DeleteVariable(),3");
    const int64_t nOrgNumSamples = int64_t(GetCommonReplicates()) * nOrgNumPoints;
    CCubePtAr::DeleteVariable(AnVarNo);
    m_Generators.DeleteVariable(CVarWord(AnVarNo));
    VCHECK(GetNumPoints() == CalcNumPoints(GetNumVars(), m_Generators.GetCount()),
           "CFracCubePtAr::DeleteVariable(),4");
    VCHECK(int64_t(GetCommonReplicates()) * GetNumPoints() == nOrgNumSamples,
           "CFracCubePtAr::DeleteVariable(),5");
}

// --- CFracFactDsg ------------------------------------------------------------------------------------

bool CFracFactDsg::CreateFromScratch(const CVarPropsList& ArlVarProps,
                                     const std::vector<std::string>& AasVarNames,
                                     const CVarProps& rDefVarProps, const CSamProps& rDefSamProps,
                                     int32_t AnNumCenterSamples, CRefPointList& ArlRefPoints,
                                     int32_t AnNumReplicates, const CGeneratorSet& generators)
{
    for (const auto& p : ArlVarProps)
        if (p->GetVarType() == VAR_DESIGNED &&
            !VCHECK(p->GetVarLevelType() == VL_TWO_LEVEL, "CFracFactDsg::CreateFromScratch()"))
            return false;
    if (!VCHECK(GetGenerators().empty(), "CFracFactDsg::CreateFromScratch()"))
        return false;
    // InitPtArrays builds the cube's generator set from these text records, so they have to be
    // filled before CreateFactorial runs. Records already present would mix with the new ones,
    // hence the check above.
    for (const CVarWord& w : generators) {
        auto g = std::make_unique<CGenerator>();
        g->SetText(w.GetVarString());
        GetGenerators().push_back(std::move(g));
    }
    if (!CreateFactorial(ArlVarProps, AasVarNames, rDefVarProps, rDefSamProps, AnNumCenterSamples,
                         ArlRefPoints, AnNumReplicates))
        return false;
    StoreFractionDescription();
    return true;
}

void CFracFactDsg::StoreFractionDescription()
{
    auto* cube = dynamic_cast<CFracCubePtAr*>(m_paCubePoints.get());
    if (!cube)
        return;
    GetGenerators().clear();
    for (const CVarWord& w : cube->GetGenerators()) {
        auto g = std::make_unique<CGenerator>();
        g->SetText(w.GetVarString());
        GetGenerators().push_back(std::move(g));
    }
    SetReduction(cube->GetGenerators().GetCount());
    SetResolution(cube->CalcResolution());
    GetConfPattern().clear();
    auto patt = cube->CalcConfPattern();
    for (auto it = patt->begin(); it != patt->end(); ++it) {
        auto c = std::make_unique<CConfPattern>();
        c->SetText(patt->GetRelationString(it, 99));
        GetConfPattern().push_back(std::move(c));
    }
}

void CFracFactDsg::GetAllowedInteractions(CInteractionTermSet* ApInteractions)
{
    if (!VCHECK(ApInteractions != nullptr, "CFracFactDsg::GetAllowedInteractions(),1") ||
        !VCHECK(ApInteractions->GetNumMainVars() == CountDesignVars(),
                "CFracFactDsg::GetAllowedInteractions(),2"))
        return;
    // The pattern comes from the stored strings, not from the cube. If none can be made, no cross
    // terms are added.
    auto patt = CreateConfPattFromStrings(GetConfPattern());
    if (patt)
        ApInteractions->AddAllCrossTerms(patt.get());
}

int64_t CFracFactDsg::PlannedNumSamples() const
{
    // The stored generators must describe a fraction of these variables.
    const int32_t n = CountDesignVars();
    auto gens = CreateGeneratorSet(GetGenerators());
    const int32_t k = gens->GetCount();
    if (n < 1 || k < 0 || k >= n || GetNumReplicates() < 1)
        return -1;
    const CVarWord all(0, n - 1);
    for (auto it = gens->begin(); it != gens->end(); ++it)
        if (it->GetLength() < 2 || !all.HasVariables(*it) || gens->GetUniqueVars(it).GetLength() == 0)
            return -1;
    if (gens->GetGeneratedVars().GetLength() != k)
        return -1;
    const int64_t nPoints = int64_t(1) << (n - k);
    // A point count above the limit is returned without the replicates, as it is too large
    // already. With n = 5, k = 1 and 2 replicates the result is 16 * 2 = 32.
    return nPoints > MAX_DESIGN_SAMPLES ? nPoints : nPoints * GetNumReplicates();
}

void CFracFactDsg::InitPtArrays()
{
    std::vector<int32_t> types;
    CFracCubePtAr* p = InstallCube<CFracCubePtAr>("CFracFactDsg::InitPtArrays()", types);
    if (!p)
        return;
    // A fraction whose generated variables were all deleted keeps no generator: the full cube.
    auto gens = CreateGeneratorSet(GetGenerators());
    p->Initialize(types, *gens);
}

void CFracFactDsg::AddLevelPtAr(int32_t AnVarNo, int32_t AnLevel)
{
    VCHECK(false, "CFracFactDsg::AddLevelPtAr(),1");
    CFullFactDsg::AddLevelPtAr(AnVarNo, AnLevel);
}

// The cube must have adapted its generators before the records are rewritten from them, so the
// base call comes first.
void CFracFactDsg::DeleteVariablePtAr(int32_t AnVarNo)
{
    CFullFactDsg::DeleteVariablePtAr(AnVarNo);
    StoreFractionDescription();
}
